/*
 * Follows notification banners from a queue onto the running scene and off again. The manager
 * looks at its queue once a second: it shows the next banner if none is up, and stops looking when
 * the queue is empty. A banner can also be shown directly, past the queue. Tests step the engine
 * frame by frame and compare the times at which the text on screen changes, all in scheduler time.
 * The manager is a singleton, so the fixture destroys it after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"
#include "tests/support/EngineTest.h"
#include "widgets/KWNotificationsManager.h"
#include "widgets/NotificationLayerColor.h"

using namespace engine;

namespace {

// The arguments cover what most tests vary; the last is the text that a tap on the banner sends
// out.
ZVNotifData record(const std::string& message, float seconds, const std::string& extra = "") {
    return ZVNotifData{message, "info_btn2.png", seconds, -1, extra};
}

class BannerQueueTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runScene(Scene::create());
        manager = KWNotificationsManager::getInstance();
    }
    void TearDown() override {
        // Destroyed before the base class cleans up, so that no queued record or running check
        // carries over into the next test.
        KWNotificationsManager::destroyInstance();
        EngineTest::TearDown();
    }

    double now() const { return Director::getInstance()->getScheduler()->elapsedTime(); }
    NotificationLayerColor* banner() const {
        // Looks in the running scene only, so a banner left in a replaced or covered scene counts
        // as gone. The cast turns a missing child into null.
        return dynamic_cast<NotificationLayerColor*>(runningScene()->getChildByName("layerMsgNotif"));
    }
    std::string bannerText() const {
        NotificationLayerColor* b = banner();
        if (!b) return "";
        for (Node* child : b->getChildren())
            if (auto* label = dynamic_cast<Label*>(child)) return label->getString();
        // A banner without a label gives "?" rather than the empty string, so it cannot be
        // mistaken for no banner.
        return "?";
    }
    // Steps frame by frame for `seconds`, noting each time the banner on screen changes.
    std::vector<std::pair<double, std::string>> watch(double seconds) {
        std::vector<std::pair<double, std::string>> seen;
        // Starting from the text already on screen keeps a banner that is up from being noted as a
        // change. Two banners with the same text and no empty frame between them would count as
        // one.
        std::string last = bannerText();
        const double end = now() + seconds;
        while (now() < end) {
            stepFrame();
            const std::string text = bannerText();
            if (text != last) seen.emplace_back(now(), text);
            last = text;
        }
        return seen;
    }
    void expectNear(const std::vector<std::pair<double, std::string>>& seen,
                    const std::vector<std::pair<double, std::string>>& expected) {
        // Stops here when the counts differ, so the loop cannot read past the end of the shorter
        // list.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].second, expected[i].second) << "change " << i;
            EXPECT_NEAR(seen[i].first, expected[i].first, 0.05) << "change " << i << " (" << seen[i].second << ")";
        }
    }
    std::vector<EngineTest::DispatchedEvent> taps() const {
        std::vector<EngineTest::DispatchedEvent> out;
        for (const auto& e : dispatchedEvents())
            if (e.name == "NotificationLayerColorTouch") out.push_back(e);
        return out;
    }

    KWNotificationsManager* manager = nullptr;
};

TEST_F(BannerQueueTest, QueuedBannersShowOneAfterAnotherAtTheChecks) {
    const double t0 = now();
    manager->addNotification(record("one", 2.f));
    manager->addNotification(record("", 5.f));  // shows nothing and is dropped
    manager->addNotification(record("two", 1.f));
    EXPECT_TRUE(manager->isChecking());
    // "one" appears at 1 s and ends 0.3 + 2 + 0.2 = 2.5 s later, at 3.5 s. The check at 4 s is
    // used up by the empty record, so "two" waits for 5 s and is gone at 6.5 s.
    auto seen = watch(9.0);
    // A banner lasts 0.3 s in, its seconds, 0.2 s out; the next waits for the first check after it.
    expectNear(seen, {{t0 + 1.0, "one"}, {t0 + 3.5, ""}, {t0 + 5.0, "two"}, {t0 + 6.5, ""}});
    EXPECT_FALSE(manager->isChecking());  // stopped by the check at 7 s that found the queue empty
    EXPECT_FALSE(manager->isShowing());

    // Later additions start the check again.
    const double t1 = now();
    // The second starts over from this addition: the banner comes 1 s after it, whatever the
    // rhythm of the earlier checks was.
    manager->addNotification(record("three", 1.f));
    seen = watch(3.0);
    expectNear(seen, {{t1 + 1.0, "three"}, {t1 + 2.5, ""}});
}

TEST_F(BannerQueueTest, BannerSlidesDownFromTheTopAndBackUp) {
    // Shown at once, without the queue or the wait for a check.
    manager->showMsg(record("Hello", 1.f));
    NotificationLayerColor* b = banner();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(750, 102));
    // The banner starts just above the screen, its lower edge at the top, 1334. Sliding down by
    // its own height brings it to 1334 - 102 = 1232.
    EXPECT_EQ(b->getPosition(), Vec2(0, 1334));
    EXPECT_EQ(b->getColor4B(), Color4B(30, 30, 30, 200));
    advance(0.3);
    EXPECT_NEAR(b->getPositionY(), 1232, 0.01);
    advance(1.0);
    EXPECT_NEAR(b->getPositionY(), 1232, 0.01);
    advance(0.2);
    // One more frame for the removal, which follows the end of the slide.
    stepFrame();
    EXPECT_EQ(banner(), nullptr);
    EXPECT_FALSE(manager->isShowing());
}

class LargeFrameBannerTest : public BannerQueueTest {
protected:
    Size frameSize() const override { return Size(1080, 1920); }
};

TEST_F(LargeFrameBannerTest, LayoutFollowsTheSmallerDesignFactor) {
    // The design is 750 by 1334, so the factors are 1080 / 750 = 1.44 and 1920 / 1334 = about
    // 1.4393; the smaller one scales the layout.
    const float g = 1920.f / 1334.f;
    manager->showMsg(record("A long message that needs more than one line on this banner to be read in full", 1.f));
    NotificationLayerColor* b = banner();
    ASSERT_NE(b, nullptr);
    // 102 times the factor is about 146.8, cut down to 146. The icon's y of 73 is half of that.
    EXPECT_EQ(b->getContentSize(), Size(1080, 146));
    Sprite* icon = nullptr;
    Label* label = nullptr;
    for (Node* child : b->getChildren()) {
        if (auto* l = dynamic_cast<Label*>(child)) label = l;
        else if (auto* s = dynamic_cast<Sprite*>(child)) icon = s;
    }
    ASSERT_TRUE(icon && label);
    EXPECT_EQ(icon->getTextureName(), "info_btn2.png");
    EXPECT_FLOAT_EQ(icon->getScale(), g);
    EXPECT_EQ(icon->getPosition(), Vec2(10 * g, 73));
    const Rect box = icon->getBoundingBox();
    // The gap and the icon's right edge are added first and the sum is then cut to a whole number,
    // so the casts must stay around the whole expression.
    EXPECT_EQ(label->getPositionX(), static_cast<float>(static_cast<int>(10 * g + box.getMaxX())));
    EXPECT_FLOAT_EQ(label->getPositionY(), box.getMidY());
    EXPECT_FLOAT_EQ(label->getFontSize(), 24 * g);
    EXPECT_EQ(label->getFontFile(), "fonts/ITCAvantGardeStd-Demi.otf");
    // What is left of the width after the icon and two gaps of 10 design units.
    EXPECT_FLOAT_EQ(label->getDimensions().width, 1080 - box.size.width - 20 * g);
    EXPECT_GT(label->getLayout().lines.size(), 1u);
    EXPECT_EQ(label->getTextColor(), Color4B(230, 230, 230, 255));
}

TEST_F(BannerQueueTest, TapSendsTheExtraTextAndClosesTheBanner) {
    const std::string payload = R"({"_cmd_type":1000,"_msg":"Game starts","_id":"42"})";
    manager->addNotification(ZVNotifData{"Game starts", "info_btn2.png", 6.f, 42, payload});
    manager->addNotification(record("next", 1.f));
    advance(1.0);
    // The first second brings the check that shows the banner, and these 0.3 s let it slide fully
    // in before the tap.
    advance(0.3);
    ASSERT_EQ(bannerText(), "Game starts");
    const double tapped = now();
    tap(banner());
    ASSERT_EQ(taps().size(), 1u);
    EXPECT_EQ(taps()[0].text, payload);
    // Already false while the banner is still sliding away, which leaves the next check free to
    // show another one.
    EXPECT_FALSE(manager->isShowing());
    // Slides up in 0.2 s and goes; the next banner comes at the next check, not 6 s later.
    auto seen = watch(1.5);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, "");
    EXPECT_NEAR(seen[0].first, tapped + 0.2, 0.05);
    EXPECT_EQ(seen[1].second, "next");
    // Checks are 1 s apart, so the next one is at most that far from the tap, plus 0.05 for frame
    // steps. Here the tap is at about 1.3 s and the check at 2 s.
    EXPECT_LE(seen[1].first, tapped + 1.05);
}

TEST_F(BannerQueueTest, TouchThatLeavesTheBannerDoesNothingAndReachesNothingBelow) {
    int below = 0;
    Layer* under = Layer::create();
    runningScene()->addChild(under);
    auto* listener = TouchListener::create();
    // Claims what it gets, but lies under the banner, so it counts only touches the banner did not
    // take.
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener, under);

    manager->showMsg(record("stay", 3.f, "extra"));
    advance(0.3);
    // The touch starts on the banner, which covers y 1232 to 1334, and ends far below it. Only a
    // release on the banner counts as a tap.
    touchDown(1, Vec2(375, 1280));
    touchMove(1, Vec2(375, 600));
    touchUp(1, Vec2(375, 600));
    EXPECT_TRUE(taps().empty());
    EXPECT_EQ(below, 0);
    ASSERT_NE(banner(), nullptr);
    EXPECT_TRUE(manager->isShowing());
    EXPECT_NEAR(banner()->getPositionY(), 1232, 0.01);
    // A touch outside the banner goes to what lies below.
    tapAt(Vec2(375, 600));
    EXPECT_EQ(below, 1);
    // An invisible banner takes nothing.
    banner()->setVisible(false);
    tapAt(Vec2(375, 1280));
    EXPECT_EQ(below, 2);
    EXPECT_TRUE(taps().empty());
}

TEST_F(BannerQueueTest, DirectShowReplacesTheQueuedBannerAndTheQueueResumesAfterIt) {
    const double t0 = now();
    manager->addNotification(record("queued", 3.f));
    manager->addNotification(record("after", 1.f));
    advance(1.5);
    ASSERT_EQ(bannerText(), "queued");
    manager->showMsg(record("direct", 1.f));
    // The old banner is gone at once, without sliding out, so two never overlap.
    EXPECT_EQ(runningScene()->getChildrenCount(), 1u);
    auto seen = watch(5.0);
    // direct runs 1.5 s (until 3.0); "after" comes at the 4 s check.
    EXPECT_EQ(bannerText(), "");
    // The watch starts with "direct" already up, so the replacement itself is not among the
    // changes.
    expectNear(seen, {{t0 + 3.0, ""}, {t0 + 4.0, "after"}, {t0 + 5.5, ""}});
}

TEST_F(BannerQueueTest, SceneChangesDuringABannerDoNotStallTheQueue) {
    manager->addNotification(record("first", 3.f));
    manager->addNotification(record("second", 1.f));
    manager->addNotification(record("third", 1.f));
    advance(1.5);
    ASSERT_EQ(bannerText(), "first");
    Scene* old = runningScene();
    // Keeps the old scene's memory in use until the comparison below; otherwise the new scene
    // could get the same address and the check would mean nothing.
    old->retain();
    Director::getInstance()->replaceScene(Scene::create());
    // The switch takes effect with the next frame, not inside the call.
    stepFrame();
    ASSERT_NE(runningScene(), old);
    old->release();
    // "first" would have run until 4.5 s. Waiting at most 2 s from about 1.5 s shows that the
    // queue does not sit out a banner whose scene is gone.
    ASSERT_TRUE(runUntil([&] { return bannerText() == "second"; }, 2.0));

    // A scene pushed over the banner's: the banner left below is dropped, the next shows on top.
    Scene* under = runningScene();
    runScene(Scene::create());
    ASSERT_TRUE(runUntil([&] { return bannerText() == "third"; }, 2.0));
    EXPECT_EQ(under->getChildByName("layerMsgNotif"), nullptr);
    ASSERT_TRUE(runUntil([&] { return !manager->isChecking(); }, 5.0));
}

TEST_F(BannerQueueTest, SignOutStopsTheCheckAndEmptiesTheQueue) {
    manager->addNotification(record("a", 1.f));
    manager->addNotification(record("b", 1.f));
    advance(1.0);
    ASSERT_EQ(bannerText(), "a");
    // Both calls are needed: stopping ends the checks but leaves "b" waiting, and a later addition
    // would start them again and show it.
    manager->stopCheck();
    manager->clearQueue();
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled("__KWNotificationsManager", manager));
    const double stopped = now();
    auto seen = watch(4.0);
    // "a" came up at 1 s and lasts 0.3 + 1 + 0.2 = 1.5 s.
    expectNear(seen, {{stopped + 1.5, ""}});  // "a" finishes its own run, nothing follows
    EXPECT_TRUE(manager->getQueue().empty());
    manager->addNotification(record("c", 1.f));
    EXPECT_TRUE(Director::getInstance()->getScheduler()->isScheduled("__KWNotificationsManager", manager));
}

}  // namespace
