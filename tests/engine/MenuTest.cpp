/*
 * Drives a Menu of two sprite items with simulated touches and records who reacted. The fixture
 * puts the menu in a running scene and adds a second touch listener behind it, and both write to
 * the calls list. A test can therefore tell an activated item from a touch that the menu let
 * through, and an empty list means that the touch was swallowed without effect. Tests clear the
 * list between gestures.
 */
#include <string>
#include <vector>

#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"
#include "engine/EventDispatcher.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A bare node with a size is enough, since the tests look at visibility and boxes and not at drawn
// pixels.
Node* image(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        for (const char* name : {"left", "right"}) {
            // The lambda copies the name pointer, which refers to a string literal and so stays
            // valid after the loop ends.
            auto* item = MenuItemSprite::create(image(100, 50), image(100, 50), image(100, 50),
                                                [this, name](MenuItem*) { calls.push_back(std::string("activate:") + name); });
            item->setName(name);
            items.push_back(item);
        }
        menu = Menu::create(items);
        menu->alignItemsHorizontallyWithPadding(20);
        scene->addChild(menu);
        runScene(scene);
        // Behind the menu: sees only what the menu does not swallow.
        auto* back = TouchListener::create();
        // Returning false declines the touch, so one tap leaves a single "behind" entry.
        back->onTouchBegan = [this](Touch*, Event*) { calls.push_back("behind"); return false; };
        Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(back, 1);
    }
    // Derived from the world box, so the touch points follow the layout when sizes or padding
    // change.
    Vec2 centre(Node* n) {
        Rect b = worldBox(n);
        return Vec2(b.getMidX(), b.getMidY());
    }
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    std::vector<MenuItem*> items;
    std::vector<std::string> calls;
};

TEST_F(MenuTest, ItemsAreCentredOnTheMenuOrigin) {
    // Two items of 100 and a padding of 20 make a row 220 wide. Centred on (375, 667) it starts
    // 110 to the left, and the second item starts at -110 + 100 + 20 = +10.
    EXPECT_EQ(worldBox(items[0]), Rect(375 - 110, 667 - 25, 100, 50));
    EXPECT_EQ(worldBox(items[1]), Rect(375 + 10, 667 - 25, 100, 50));
}

TEST_F(MenuTest, SelectSlideActivateAndCancel) {
    auto* left = static_cast<MenuItemSprite*>(items[0]);
    touchDown(1, centre(left));
    EXPECT_TRUE(left->isSelected());
    EXPECT_TRUE(left->getSelectedImage()->isVisible());
    EXPECT_FALSE(left->getNormalImage()->isVisible());
    touchMove(1, centre(items[1]));  // slides onto the other item
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(items[1]->isSelected());
    // The item under the touch at release is activated, not the one where the touch began.
    touchUp(1, centre(items[1]));
    EXPECT_FALSE(items[1]->isSelected());
    EXPECT_EQ(calls, (std::vector<std::string>{"activate:right"}));

    calls.clear();
    touchDown(1, centre(left));
    touchMove(1, Vec2(10, 10));  // off every item: nothing selected
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touchUp(1, Vec2(10, 10));
    touchDown(2, centre(left));
    touchCancel(2, centre(left));
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(calls.empty());  // swallowed: the listener behind saw nothing either
}

TEST_F(MenuTest, WhatTheMenuDoesNotClaim) {
    struct Case {
        const char* title;
        std::function<void()> arrange;
        bool behindSees;
    };
    const std::vector<Case> cases = {
        {"a tap beside the items", [] {}, true},
        {"a disabled item", [&] { items[0]->setEnabled(false); }, true},
        {"a hidden item", [&] { items[0]->setVisible(false); }, true},
        {"a disabled menu", [&] { menu->setEnabled(false); }, true},
        {"a menu under a hidden parent", [&] { scene->setVisible(false); }, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].title);
        cases[i].arrange();
        calls.clear();
        // The first case needs a point outside both items; the others aim at the left item, which
        // would take the tap if the case had not switched something off.
        tapAt(i == 0 ? Vec2(5, 5) : centre(items[0]));
        EXPECT_EQ(calls, (std::vector<std::string>{"behind"}));
        // Undoes whatever arrange() changed, so that no case depends on an earlier one.
        items[0]->setEnabled(true);
        items[0]->setVisible(true);
        menu->setEnabled(true);
        scene->setVisible(true);
    }
    calls.clear();
    tap(items[0]);
    // With the flags restored the same tap activates the item, and the missing "behind" shows that
    // the menu swallows it again.
    EXPECT_EQ(calls, (std::vector<std::string>{"activate:left"}));
}

TEST_F(MenuTest, DisabledImageShowsAndActivateNeedsEnabled) {
    auto* left = static_cast<MenuItemSprite*>(items[0]);
    left->setEnabled(false);
    EXPECT_TRUE(left->getDisabledImage()->isVisible());
    EXPECT_FALSE(left->getNormalImage()->isVisible());
    left->activate();
    EXPECT_TRUE(calls.empty());
    left->setEnabled(true);
    EXPECT_TRUE(left->getNormalImage()->isVisible());
    EXPECT_EQ(left->getContentSize(), Size(100, 50));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Replaces the recording callback. The new one removes the menu, the parent of the item being
    // activated, while the touch is still being handled.
    items[0]->setCallback([this](MenuItem*) {
        calls.push_back("bye");
        menu->removeFromParent();
    });
    tap(items[0]);
    EXPECT_EQ(calls, (std::vector<std::string>{"bye"}));
    // Lets a frame end, so that references held until then are dropped before the next tap.
    stepFrame();
    calls.clear();
    tapAt(Vec2(375, 667));
    EXPECT_EQ(calls, (std::vector<std::string>{"behind"}));
}

}  // namespace
