/*
 * Drags one widget with simulated touches and checks which callbacks fire, in what order, and
 * where the item comes to rest. The callbacks and a listener behind the item append a word to one
 * shared list, so a single comparison shows both what the item reported and whether it let the
 * touch through. The item sits at (200, 200) in a layer moved by (10, 20): touch points are in
 * screen space, item positions in the layer's. The glide back takes time, so its end shows only
 * after advance calls.
 */
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TouchListener.h"
#include "tests/support/EngineTest.h"
#include "widgets/KWDragItem.h"
#include "tests/widgets/WidgetTestPictures.h"

using namespace engine;

namespace {

class KWDragItemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        picture = writeTestPicture(writablePath(), "tile.png", 80, 60);
        item = KWDragItem::createSpriteItem(picture);
        // A fatal failure here also makes googletest skip the test body, so a null item is not
        // used there.
        ASSERT_NE(item, nullptr);
        item->setPosition(Vec2(200, 200));
        item->setInitialPos(Vec2(200, 200));
        item->setTargetZone(Rect(500, 500, 100, 100));
        item->onDragStart = [this](KWDragItem*) { calls.push_back("start"); };
        item->onDragMove = [this](KWDragItem*) { calls.push_back("move"); };
        item->onDropInTarget = [this](KWDragItem*) { calls.push_back("in"); };
        item->onDropOutside = [this](KWDragItem*) { calls.push_back("outside"); };
        item->onBackToInitialPos = [this](KWDragItem*) { calls.push_back("back"); };
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        layer->setPosition(Vec2(10, 20));  // the item follows the finger in its parent's space
        layer->addChild(item);
        scene->addChild(layer);
        runScene(scene);
        auto* behind = TouchListener::create();
        behind->onTouchBegan = [this](Touch*, Event*) {
            calls.push_back("behind");
            return false;
        };
        // Priority 1 comes after the item's own listener, so "behind" is logged only when the item
        // has not swallowed the touch.
        Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(behind, 1);
    }
    std::string picture;
    KWDragItem* item = nullptr;
    std::vector<std::string> calls;
};

TEST_F(KWDragItemTest, DropInsideTheTargetStaysThere) {
    // (210, 220) on screen is the item's (200, 200) plus the layer's (10, 20).
    touchDown(1, Vec2(210, 220));
    touchMove(1, Vec2(550, 600));  // the zone's top edge counts as inside
    // 550 - 10 = 540 and 600 - 20 = 580 in the layer's space.
    EXPECT_EQ(item->getPosition(), Vec2(540, 580));
    touchUp(1, Vec2(550, 600));
    advance(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "move", "in"}));
    EXPECT_EQ(item->getPosition(), Vec2(540, 580));
}

TEST_F(KWDragItemTest, DropOutsideGlidesBack) {
    touchDown(1, Vec2(210, 220));
    touchMove(1, Vec2(400, 400));
    touchUp(1, Vec2(400, 400));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "move", "outside"}));
    // The glide is still running at 0.38 s and over at 0.43 s; "outside" comes at release, "back"
    // on arrival.
    advance(0.38);
    EXPECT_EQ(calls.size(), 3u);
    advance(0.05);
    EXPECT_EQ(calls.back(), "back");
    EXPECT_EQ(item->getPosition(), Vec2(200, 200));
}

TEST_F(KWDragItemTest, CancelledDragGlidesBackLikeADropOutside) {
    touchDown(1, Vec2(210, 220));
    touchMove(1, Vec2(300, 300));
    touchCancel(1, Vec2(300, 300));
    advance(0.45);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "move", "outside", "back"}));
    EXPECT_EQ(item->getPosition(), Vec2(200, 200));
}

TEST_F(KWDragItemTest, InitialPositionNeverSetGlidesToMinusOne) {
    RefPtr<KWDragItem> fresh(KWDragItem::createSpriteItem(picture));
    EXPECT_EQ(fresh->getInitialPos(), Vec2(-1, -1));
    EXPECT_EQ(fresh->getFileImage(), picture);
    EXPECT_EQ(KWDragItem::createSpriteItem(writablePath() + "/missing.png"), nullptr);
}

TEST_F(KWDragItemTest, DisabledHiddenOrMissedItemLetsTheTouchThrough) {
    struct Case {
        const char* what;
        bool enabled, visible;
        Vec2 at;
    };
    // The "beside" touch is 90 to the right of the item's 210 on screen, more than the picture's
    // whole width of 80.
    for (const Case& c : {Case{"disabled", false, true, {210, 220}}, Case{"hidden", true, false, {210, 220}},
                          Case{"beside", true, true, {300, 220}}}) {
        calls.clear();
        item->setTouchEnable(c.enabled);
        item->setVisible(c.visible);
        tapAt(c.at);
        EXPECT_EQ(calls, std::vector<std::string>{"behind"}) << c.what;
    }
    item->setTouchEnable(true);
    item->setVisible(true);
    calls.clear();
    tapAt(Vec2(210, 220));
    // A tap has no move, so no "move" entry; "back" is absent because the glide has not finished
    // yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "outside"}));  // swallowed
}

TEST_F(KWDragItemTest, LabelItemCarriesItsTextAndTint) {
    RefPtr<KWDragItem> lettered(
        KWDragItem::createLabelItem(picture, "fonts/ITCAvantGardeStd-Bold.otf", "AB", 30));
    ASSERT_TRUE(lettered);
    EXPECT_EQ(lettered->getKind(), 0);
    EXPECT_EQ(lettered->getLetters(), "AB");
    EXPECT_EQ(lettered->getFileImage(), "");
    ASSERT_NE(lettered->getLabel(), nullptr);
    // Half of 80 by 60: the label sits in the middle of the picture.
    EXPECT_EQ(lettered->getLabel()->getPosition(), Vec2(40, 30));
    lettered->setColor(Color3B(10, 20, 30));
    EXPECT_EQ(lettered->getLabel()->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(item->getKind(), 1);
}

}  // namespace
