/*
 * Drives a popup through its entry flip, button taps, fading and a missing background picture. The
 * fixture writes two pictures to disk, builds three buttons from one of them and puts the popup on
 * a scene that has a touch listener of its own. Tests move time on with advance() and read the
 * outcome from chosen and touchesBelow.
 */
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/TouchListener.h"
#include "tests/support/EngineTest.h"
#include "tests/widgets/WidgetTestPictures.h"
#include "widgets/KWPopupLayer.h"

using namespace engine;

namespace {

class KWPopupLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::string bg = writeTestPicture(writablePath(), "panel.png", 500, 400);
        const std::string btn = writeTestPicture(writablePath(), "btn.png", 120, 60);
        std::vector<KWSimpleImageBtn*> buttons;
        for (int i = 0; i < 3; ++i) {
            KWSimpleImageBtn* b = KWSimpleImageBtn::create(btn);
            b->setPosition(Vec2(200.f + 150.f * i, 500));
            buttons.push_back(b);
        }
        scene = Scene::create();
        auto* below = TouchListener::create();
        // Returning true claims the touch, so a touch the popup lets through shows up as a count
        // above zero.
        below->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(below, scene);
        popup = KWPopupLayer::create(bg, buttons, [this](KWPopupLayer*, int index) { chosen.push_back(index); });
        // A fatal failure in SetUp keeps the test body from running, so the tests can use popup
        // without a null check.
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup);
        runScene(scene);
    }
    Scene* scene = nullptr;
    KWPopupLayer* popup = nullptr;
    std::vector<int> chosen;
    int touchesBelow = 0;
};

TEST_F(KWPopupLayerTest, FlipsInAndDimsOverHalfASecond) {
    // The flip starts as the popup enters the scene.
    EXPECT_EQ(popup->getRotation3D(), Vec3(-90, 0, 0));
    EXPECT_EQ(popup->getPosition3D(), Vec3(0, 0, -1000));
    advance(0.25);
    EXPECT_NEAR(popup->getRotation3D().x, -45, 0.01);
    EXPECT_NEAR(popup->getPositionZ(), -500, 0.1);
    EXPECT_NEAR(popup->getDimLayer()->getOpacity(), 75, 6);
    advance(0.25);
    EXPECT_EQ(popup->getRotation3D(), Vec3(0, 0, 0));
    EXPECT_EQ(popup->getPosition3D(), Vec3(0, 0, 0));
    advance(0.05);
    EXPECT_EQ(popup->getDimLayer()->getOpacity(), 150);
    EXPECT_EQ(popup->getDimLayer()->getContentSize(), Size(1500, 2668));
    EXPECT_EQ(popup->getDimLayer()->getPosition(), Vec2(-375, -667));
}

TEST_F(KWPopupLayerTest, ButtonReportsItsIndexAndNothingBelowIsReached) {
    advance(0.6);
    tap(popup->getButtons()[2]);
    EXPECT_EQ(chosen, std::vector<int>{2});
    // Neither point is on a button, since those stand at y 500 and are 60 high. The popup itself
    // has to swallow both touches.
    tapAt(Vec2(50, 50));
    tapAt(Vec2(375, 667));
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(touchesBelow, 0);
}

TEST_F(KWPopupLayerTest, OpacityShiftsChildrenAndClamps) {
    advance(0.6);
    KWSimpleImageBtn* a = popup->getButtons()[0];
    KWSimpleImageBtn* b = popup->getButtons()[1];
    a->setOpacity(200);
    b->setOpacity(30);
    // Going from 255 to 100 takes 155 off each child: 200 becomes 45, and 30 stops at 0 instead of
    // wrapping round.
    popup->setOpacity(100);
    EXPECT_EQ(a->getOpacity(), 45);
    EXPECT_EQ(b->getOpacity(), 0);
    EXPECT_EQ(popup->getDimLayer()->getOpacity(), 0);  // 150 - 155
    popup->setOpacity(255);
    // Full opacity brings the 200 back, so the child's own value has to survive the shift.
    EXPECT_EQ(a->getOpacity(), 200);
}

TEST_F(KWPopupLayerTest, MissingBackgroundFails) {
    EXPECT_EQ(KWPopupLayer::create(writablePath() + "/none.png", {}, nullptr), nullptr);
}

}  // namespace
