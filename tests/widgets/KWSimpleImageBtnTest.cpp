/*
 * Plays touches against a plain picture button and a two-picture toggle and checks callbacks,
 * colour, click sound and which touches get past them. The fixture puts a listening node behind
 * everything, so belowBegan counts the touches that nothing in front has claimed. A table of
 * gestures drives the main test, with the counters reset for each row. Other tests cover the
 * button's edges, its destruction during a click, missing pictures and the toggle's state.
 */
#include <algorithm>
#include <fstream>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "support/TestImages.h"
#include "tests/support/EngineTest.h"
#include "widgets/KWSimpleImageBtn.h"
#include "widgets/KWSwichBtn.h"
#include "widgets/SoundManager.h"
#include "widgets/ZVBlockLayer.h"

using namespace engine;

namespace {

// The colour a button takes while pressed if setSelectedColor() has not been called.
const Color3B kSelected(200, 200, 200);
const Color3B kNormal(255, 255, 255);

// Counts plays since the log was last reset. Looped plays of the same file are left out.
int clickSounds() {
    const auto& log = AudioEngine::playLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const AudioEngine::PlayRecord& r) {
        return r.file == "click.mp3" && !r.loop;
    }));
}

class ButtonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        // Behind everything: sees a touch only when nothing in front claims it.
        Node* below = Node::create();
        // Added before any button, so it lies behind them in the scene graph order that decides
        // who gets a touch first.
        scene->addChild(below);
        auto* listener = TouchListener::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++belowBegan;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener, below);
        runScene(scene);
    }
    void TearDown() override {
        // Done before the base class takes the engine down.
        SoundManager::destroyInstance();
        EngineTest::TearDown();
    }

    std::string picture(const std::string& name, int w, int h, std::uint32_t rgba) {
        const std::string path = writablePath() + "/" + name;
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before a button loads it.
        std::ofstream(path, std::ios::binary) << testimages::asString(testimages::png(w, h, rgba));
        return path;
    }

    // 100 x 60 at the centre of the screen: world box (325, 637) to (425, 697).
    KWSimpleImageBtn* addButton() {
        KWSimpleImageBtn* button = KWSimpleImageBtn::create(picture("btn.png", 100, 60, 0x3366ccffu));
        button->setPosition(375, 667);
        scene->addChild(button);
        return button;
    }

    Scene* scene = nullptr;
    int belowBegan = 0;
    // The button covers x 325 to 425 and y 637 to 697. The first two points are within that box
    // and the third is well clear of it.
    const Vec2 inside{375, 667};
    const Vec2 insideToo{330, 690};
    const Vec2 outside{600, 200};
};

// What follows the touch down, which is made at inside for every gesture.
enum class Gesture { Tap, EndOutside, MoveInside, MoveOutside, Cancel };

// One row of the table: how the button is set up, what the finger does, and the counts expected
// afterwards. Rows are filled by position, so a new field has to be added to every row in the same
// place.
struct ButtonCase {
    const char* name;
    bool invisible;
    bool disabled;
    bool callbacks;   // onClick, onTouchDown and onTouchOut set
    bool moveCallback;
    bool blocker;     // a ZVBlockLayer over the screen
    bool priority;    // setWithPriority on the button
    Gesture gesture;
    // expected
    int below;
    // The click sound is counted apart from the clicks, because it plays even when no onClick is
    // set.
    int downs, clicks, outs, moves, sounds;
    Color3B afterMove;  // checked for the moving gestures
};

// In the row "ended outside" the touch starts on the button and ends at (600, 200): one down, one
// out, no click and no sound. A move without onTouchMove puts the normal colour back, even inside
// the button, but lifting there still clicks. With onTouchMove set the selected colour stays, even
// outside. In the blocker rows below stays 0 even when the button gets nothing, because the
// blocker takes the touch.
const ButtonCase kButtonCases[] = {
    {"plain tap", false, false, true, false, false, false, Gesture::Tap, 0, 1, 1, 0, 0, 1, kNormal},
    {"invisible", true, false, true, false, false, false, Gesture::Tap, 1, 0, 0, 0, 0, 0, kNormal},
    {"touch disabled", false, true, true, false, false, false, Gesture::Tap, 1, 0, 0, 0, 0, 0, kNormal},
    {"ended outside", false, false, true, false, false, false, Gesture::EndOutside, 0, 1, 0, 1, 0, 0, kNormal},
    {"no callbacks", false, false, false, false, false, false, Gesture::Tap, 0, 0, 0, 0, 0, 1, kNormal},
    {"no move callback, moved inside", false, false, true, false, false, false, Gesture::MoveInside, 0, 1, 1, 0, 0,
     1, kNormal},
    {"no move callback, moved outside", false, false, true, false, false, false, Gesture::MoveOutside, 0, 1, 0, 1,
     0, 0, kNormal},
    {"move callback, moved inside", false, false, true, true, false, false, Gesture::MoveInside, 0, 1, 1, 0, 1, 1,
     kSelected},
    {"move callback, moved outside", false, false, true, true, false, false, Gesture::MoveOutside, 0, 1, 0, 1, 1,
     0, kSelected},
    {"cancelled", false, false, true, false, false, false, Gesture::Cancel, 0, 1, 0, 1, 0, 0, kNormal},
    {"under a blocker", false, false, true, false, true, false, Gesture::Tap, 0, 0, 0, 0, 0, 0, kNormal},
    {"above a blocker after setWithPriority", false, false, true, false, true, true, Gesture::Tap, 0, 1, 1, 0, 0, 1,
     kNormal},
    {"invisible above a blocker", true, false, true, false, true, true, Gesture::Tap, 0, 0, 0, 0, 0, 0, kNormal},
};

TEST_F(ButtonTest, EdgeCases) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        belowBegan = 0;
        // The sounds column holds the count for one row, so plays from earlier rows have to go.
        AudioEngine::reset();
        KWSimpleImageBtn* button = addButton();
        ZVBlockLayer* blocker = nullptr;
        if (c.blocker) {
            blocker = ZVBlockLayer::create();
            // Added after the button, so it is in front and gets the touch first unless the button
            // has been given priority.
            scene->addChild(blocker);
        }
        // Moves the button's listener ahead of the scene graph order, which lets it win over the
        // blocker drawn in front of it.
        if (c.priority) button->setWithPriority();
        button->setVisible(!c.invisible);
        button->setTouchEnable(!c.disabled);
        int downs = 0, clicks = 0, outs = 0, moves = 0;
        if (c.callbacks) {
            button->onTouchDown = [&](Touch*, Event*) { ++downs; };
            button->onClick = [&](Touch*, Event*) { ++clicks; };
            button->onTouchOut = [&](Touch*, Event*) { ++outs; };
        }
        if (c.moveCallback) button->onTouchMove = [&](Touch*, Event*) { ++moves; };

        touchDown(1, inside);
        // Rows without callbacks expect no downs, so the pressed colour is not checked for them.
        if (c.downs) {
            EXPECT_EQ(button->getColor(), kSelected);
        }
        switch (c.gesture) {
            case Gesture::Tap: touchUp(1, inside); break;
            case Gesture::EndOutside: touchUp(1, outside); break;
            case Gesture::MoveInside:
                touchMove(1, insideToo);
                EXPECT_EQ(button->getColor(), c.afterMove);
                touchUp(1, insideToo);
                break;
            case Gesture::MoveOutside:
                touchMove(1, outside);
                EXPECT_EQ(button->getColor(), c.afterMove);
                touchUp(1, outside);
                break;
            case Gesture::Cancel: touchCancel(1, inside); break;
        }
        EXPECT_EQ(belowBegan, c.below);
        EXPECT_EQ(downs, c.downs);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(outs, c.outs);
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(clickSounds(), c.sounds);
        // However the gesture ended, the button has to be back to normal and ready for the next
        // touch.
        EXPECT_EQ(button->getColor(), kNormal);
        EXPECT_FALSE(button->isPressed());

        // The callbacks refer to counters local to this pass, and the next row puts its button in
        // the same place, so this one has to go.
        button->removeFromParent();
        if (blocker) blocker->removeFromParent();
        stepFrame();
    }
}

TEST_F(ButtonTest, ColoursSetLaterShowAtTheNextTouch) {
    KWSimpleImageBtn* button = addButton();
    button->setSelectedColor(Color3B(10, 20, 30));
    button->setNormalColor(Color3B(40, 50, 60));
    // The setters only store the colours; the button keeps the one it has until a touch begins or
    // ends.
    EXPECT_EQ(button->getColor(), kNormal);
    touchDown(1, inside);
    EXPECT_EQ(button->getColor(), Color3B(10, 20, 30));
    touchUp(1, inside);
    EXPECT_EQ(button->getColor(), Color3B(40, 50, 60));
}

TEST_F(ButtonTest, EdgesOfThePictureCount) {
    KWSimpleImageBtn* button = addButton();
    int clicks = 0;
    button->onClick = [&](Touch*, Event*) { ++clicks; };
    // The lower left and upper right corners of the box belong to the button.
    tapAt(Vec2(325, 637));
    tapAt(Vec2(425, 697));
    EXPECT_EQ(clicks, 2);
    // One unit left of the box and one above it. Both touches miss the button and reach the node
    // below.
    tapAt(Vec2(324, 667));
    tapAt(Vec2(375, 698));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(belowBegan, 2);
}

// A click that closes what holds the button must not touch the dead button afterwards (ASan).
TEST_F(ButtonTest, ClickMayDestroyTheButton) {
    // The two ways of listening are removed differently, so the click is tried with each.
    for (bool priority : {false, true}) {
        SCOPED_TRACE(priority ? "fixed priority" : "scene graph");
        AudioEngine::reset();
        Node* popup = Node::create();
        scene->addChild(popup);
        KWSimpleImageBtn* button = KWSimpleImageBtn::create(picture("btn.png", 100, 60, 0x3366ccffu));
        button->setPosition(375, 667);
        popup->addChild(button);
        if (priority) button->setWithPriority();
        // Removing the popup takes the button with it while the button's own click handler is
        // still running.
        button->onClick = [popup](Touch*, Event*) { popup->removeFromParent(); };
        tapAt(inside);
        stepFrame();
        // The sound plays once even though the click destroys the button.
        EXPECT_EQ(clickSounds(), 1);
        EXPECT_TRUE(scene->getChildren().size() == 1);  // only the node below is left
        // The fixed-priority listener went with the button: the touch reaches the node below.
        belowBegan = 0;
        tapAt(inside);
        EXPECT_EQ(belowBegan, 1);
    }
}

TEST_F(ButtonTest, MissingPictureGivesNull) {
    EXPECT_EQ(KWSimpleImageBtn::create("no_such_button.png"), nullptr);
    // The first picture alone is enough to make the toggle fail.
    EXPECT_EQ(KWSwichBtn::create("no_such_button.png", "pixel.png"), nullptr);
}

TEST_F(ButtonTest, ToggleFlipsOnEachTap) {
    const std::string off = picture("bb_50_off.png", 120, 80, 0x444444ffu);
    const std::string on = picture("bb_50_on.png", 120, 80, 0x00b537ffu);
    KWSwichBtn* toggle = KWSwichBtn::create(off, on);
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(375, 667);
    scene->addChild(toggle);
    std::vector<bool> switched;
    toggle->onSwitch = [&](bool state) { switched.push_back(state); };
    EXPECT_EQ(toggle->getTextureName(), off);
    EXPECT_EQ(toggle->state, 0);

    tap(toggle);
    // The state changes together with the picture, and onSwitch gets the new state.
    EXPECT_EQ(toggle->state, 1);
    EXPECT_EQ(toggle->getTextureName(), on);
    EXPECT_EQ(switched, std::vector<bool>({true}));

    tap(toggle);
    EXPECT_EQ(toggle->state, 0);
    EXPECT_EQ(toggle->getTextureName(), off);
    EXPECT_EQ(switched, std::vector<bool>({true, false}));
    // One sound for each tap. The log is not reset in this test, so it has to be empty at the
    // start.
    EXPECT_EQ(clickSounds(), 2);

    // The bet popup turns a choice on from outside: no onSwitch.
    toggle->state = 1;
    toggle->setTexture(toggle->secondFile);
    EXPECT_EQ(switched.size(), 2u);
    // The tap starts from the state set by hand, so it switches off and adds a second false.
    tap(toggle);
    EXPECT_EQ(toggle->state, 0);
    EXPECT_EQ(switched, std::vector<bool>({true, false, false}));
}

}  // namespace
