/*
 * Drives a swipe stack of three sprites with simulated touches and checks which item is current,
 * shown and reported. The fixture is its own delegate and collects the reported indexes in a list.
 * The tests cover paging, the threshold, the ends of the stack, the disabled state and indexes out
 * of range.
 */
#include <vector>

#include "engine/Scene.h"
#include "tests/support/EngineTest.h"
#include "widgets/ZVSwipeStack.h"

using namespace engine;

namespace {

class ZVSwipeStackTest : public EngineTest, public ZVSwipeStackProtocol {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            Sprite* s = Sprite::create();
            s->setContentSize(Size(50, 50));
            sprites.push_back(s);
        }
        stack = new ZVSwipeStack();
        ASSERT_TRUE(stack->init(sprites[0], 301.5f, 201.9f));
        stack->autorelease();
        stack->addItem(sprites[1]);
        stack->addItem(sprites[2]);
        stack->setSwipeThreshold(40);
        stack->setDelegate(this);
        stack->setPosition(Vec2(100, 100));
        Scene* scene = Scene::create();
        scene->addChild(stack);
        runScene(scene);
    }
    // Moves half of dx and lifts at the full distance, so dx is the whole travel from touch down
    // to touch up.
    void swipe(float dx) {
        touchDown(1, Vec2(250, 200));
        touchMove(1, Vec2(250 + dx / 2, 200));
        touchUp(1, Vec2(250 + dx, 200));
    }
    void onSwipeStackItemChanged(int index) override { reported.push_back(index); }

    std::vector<Sprite*> sprites;
    ZVSwipeStack* stack = nullptr;
    std::vector<int> reported;
};

TEST_F(ZVSwipeStackTest, SwipesPageWithinTheItems) {
    EXPECT_EQ(stack->getCurrentIndex(), 0);
    EXPECT_TRUE(sprites[0]->isVisible());
    EXPECT_EQ(sprites[0]->getPosition(), Vec2(150, 100));  // integer halves of 301 x 201
    EXPECT_FALSE(sprites[1]->isVisible());

    // A jump by gotoItem adds nothing to the reported list, which is why only the swipe's 2 is
    // expected below.
    stack->gotoItem(1);
    swipe(-41);  // to the left, past the threshold
    EXPECT_EQ(stack->getCurrentIndex(), 2);
    EXPECT_EQ(reported, std::vector<int>{2});
    EXPECT_FALSE(sprites[1]->isVisible());
    EXPECT_EQ(sprites[1]->getPosition(), Vec2(20000, 20000));
    swipe(-100);  // no item after the last
    swipe(40);    // exactly the threshold
    EXPECT_EQ(stack->getCurrentIndex(), 2);
    swipe(41);
    EXPECT_EQ(stack->getCurrentIndex(), 1);
    EXPECT_EQ(reported, (std::vector<int>{2, 1}));

    stack->setSwipeEnabled(false);
    swipe(100);
    EXPECT_EQ(stack->getCurrentIndex(), 1);
}

TEST_F(ZVSwipeStackTest, ItemOutOfRangeIsIgnored) {
    // With three items the valid indexes are 0 to 2, so 3 is the first one past the end.
    for (int bad : {-1, 3, 99}) {
        stack->gotoItem(bad);
        EXPECT_EQ(stack->getCurrentIndex(), 0) << bad;
        EXPECT_TRUE(sprites[0]->isVisible());
    }
}

}  // namespace
