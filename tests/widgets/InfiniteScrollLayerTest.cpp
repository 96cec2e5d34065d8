/*
 * Drives a band made of two picture halves that scroll left and take turns wrapping round to the
 * right. Most checks call scrollBk by hand, so that speed, position and texture are known after an
 * exact number of steps, while one lets frames run the band. The fixture doubles as the band's
 * delegate and logs the callbacks as text, which lets a test compare their order as well as their
 * values.
 */
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/IntervalActions.h"
#include "engine/Scene.h"
#include "tests/support/EngineTest.h"
#include "tests/widgets/WidgetTestPictures.h"
#include "widgets/InfiniteScrollLayer.h"

using namespace engine;

namespace {

class InfiniteScrollLayerTest : public EngineTest, public InfiniteScrollProtocol {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The width of 100 underlies the positions expected in the tests below, such as 97 for the
        // second half.
        for (const char* n : {"a.png", "b.png", "c.png"}) files.push_back(writeTestPicture(writablePath(), n, 100, 50));
    }
    InfiniteScrollLayer* make(const std::vector<std::string>& list, int speed, float acceleration) {
        // The last argument is the suffix of the events this band obeys, as in "stop_band".
        InfiniteScrollLayer* l = InfiniteScrollLayer::createWithFiles(list, speed, acceleration, "band");
        if (l) {
            Scene* scene = Scene::create();
            scene->addChild(l);
            runScene(scene);
        }
        return l;
    }
    void send(const std::string& event) { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

    void onInfiniteScrollPrepareFrame(int index, Sprite* sprite) override {
        calls.push_back("frame " + std::to_string(index));
    }
    void onInfiniteScrollCycleEnd(int cycle) override { calls.push_back("cycle " + std::to_string(cycle)); }

    std::vector<std::string> files;
    std::vector<std::string> calls;
};

TEST_F(InfiniteScrollLayerTest, FewerThanTwoPicturesFailToInitialise) {
    EXPECT_EQ(InfiniteScrollLayer::createWithFiles({}, 4, 0.5f, "band"), nullptr);
    EXPECT_EQ(InfiniteScrollLayer::createWithFiles({files[0]}, 4, 0.5f, "band"), nullptr);
    // The list has two names, but a picture that can't be loaded doesn't count towards the minimum
    // of two.
    EXPECT_EQ(InfiniteScrollLayer::createWithFiles({files[0], writablePath() + "/none.png"}, 4, 0.5f, "band"),
              nullptr);
}

TEST_F(InfiniteScrollLayerTest, EventsChangeTheSpeedStepByStep) {
    InfiniteScrollLayer* band = make(files, 4, 0.5f);
    ASSERT_NE(band, nullptr);
    band->unscheduleAllCallbacks();  // steps by hand; a paused band would not hear the events
    EXPECT_EQ(band->getSecondSprite()->getPositionX(), 97);  // the halves overlap by 3 points
    send("stop_band");
    for (int i = 1; i <= 8; ++i) {
        band->scrollBk();
        EXPECT_FLOAT_EQ(band->getSpeed(), 4 - 0.5f * i);
    }
    band->scrollBk();
    EXPECT_FLOAT_EQ(band->getSpeed(), 0);
    send("start_band");
    // Eight steps of 0.5 bring the speed from 0 back to 4; the two extra ones show that it is
    // capped at the starting speed.
    for (int i = 0; i < 10; ++i) band->scrollBk();
    EXPECT_FLOAT_EQ(band->getSpeed(), 4);
    send("slow_band");
    band->scrollBk();
    // Slowing takes half the acceleration per step: 4 - 0.25 = 3.75.
    EXPECT_FLOAT_EQ(band->getSpeed(), 3.75f);
    // An event with another suffix is ignored, so the slowing already under way goes on to 3.5.
    send("stop_other");
    band->scrollBk();
    EXPECT_FLOAT_EQ(band->getSpeed(), 3.5f);
}

TEST_F(InfiniteScrollLayerTest, HalvesWrapThroughTheFilesAndCountCycles) {
    InfiniteScrollLayer* band = make(files, 10, 0.5f);
    ASSERT_NE(band, nullptr);
    band->setIScrollDelegate(this);
    // No events are sent here, so pausing is enough to leave the steps to the loops below.
    band->pause();
    for (int i = 0; i < 11; ++i) band->scrollBk();  // the first half passes -100
    EXPECT_EQ(band->getFirstSprite()->getTextureName(), files[2]);
    EXPECT_FLOAT_EQ(band->getFirstSprite()->getPositionX(),
                    band->getSecondSprite()->getPositionX() + 100 - 3);
    // The second half started at 97, so by step 20 it has reached 97 - 200 = -103 and wrapped too.
    for (int i = 0; i < 10; ++i) band->scrollBk();
    EXPECT_EQ(band->getSecondSprite()->getTextureName(), files[0]);
    // Index 2 is the last of three files, so showing it ends cycle 1, and the next wrap starts
    // again from index 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"frame 2", "cycle 1", "frame 0"}));
    EXPECT_EQ(band->getCiclo(), 2);
}

TEST_F(InfiniteScrollLayerTest, RunsByItselfAndPauseStopsBandAndTheHalvesChildren) {
    InfiniteScrollLayer* band = make(files, 1, 0.5f);
    ASSERT_NE(band, nullptr);
    Node* rider = Node::create();
    band->getFirstSprite()->addChild(rider);
    rider->runAction(MoveBy::create(10, Vec2(100, 0)));
    stepFrames(6);
    const float x = band->getFirstSprite()->getPositionX();
    EXPECT_LT(x, 0);
    band->pause();
    // Read after the pause, so the exact comparison below shows that the rider's own action has
    // stopped too.
    const float riderX = rider->getPositionX();
    stepFrames(6);
    EXPECT_EQ(band->getFirstSprite()->getPositionX(), x);
    EXPECT_EQ(rider->getPositionX(), riderX);
    band->resume();
    stepFrames(6);
    EXPECT_LT(band->getFirstSprite()->getPositionX(), x);
    EXPECT_GT(rider->getPositionX(), riderX);
}

TEST_F(InfiniteScrollLayerTest, ObjectInRect) {
    InfiniteScrollLayer* band = make(files, 1, 0.5f);
    ASSERT_NE(band, nullptr);
    band->pause();
    Node* coin = Node::create();
    coin->setContentSize(Size(10, 10));
    coin->setPosition(Vec2(20, 20));
    band->getSecondSprite()->addChild(coin);
    // The coin sits at 20 inside the second half, which puts it at 97 + 20 = 117 along the band.
    // The rectangle is therefore not given in the half's own coordinates.
    EXPECT_EQ(band->getObjectInRect(Rect(120, 20, 5, 5)), coin);  // second half starts at 97
    EXPECT_EQ(band->getObjectInRect(Rect(300, 20, 5, 5)), nullptr);
}

}  // namespace
