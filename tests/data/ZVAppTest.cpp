/*
 * Exercises the loading overlay, the tutorial switch and the FAQ list of the app object against
 * scripted server replies and hand-stepped time. The fixture routes the FAQ reply before it asks
 * for the app object, because creating that object already sends the request. The overlay tests
 * compare two views of one state: the pointer remembered in loadingLayer and the overlays found by
 * findAll, which must agree after fades, scene changes and the removal of a parent. The FAQ test
 * swaps the routed reply before a reload and waits with settle before it looks at the list.
 */
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/TouchListener.h"
#include "engine/Transition.h"
#include "screens/common/ZVWaitingLayer.h"
#include "tests/data/SessionTestFixture.h"

namespace {

class ZVAppTest : public SessionTestFixture {
protected:
    void SetUp() override {
        SessionTestFixture::SetUp();
        server().route("GET", api("faq"), reply(200, R"([{"id":"1","question":"Q1","answer":"A1"}])"));
        app = ZVApp::getInstance();
        // Lets the request sent on creation finish, so a test starts with one FAQ loaded and no
        // leftover reply can land in the middle of it.
        ASSERT_TRUE(settle());
    }
    std::vector<ZVWaitingLayer*> overlays() { return findAll<ZVWaitingLayer>(); }
    ZVApp* app = nullptr;
};

TEST_F(ZVAppTest, ShowPutsOneOverlayOnTheRunningSceneAndFadesItIn) {
    app->showLoadingScreen(true);
    // A second show while the overlay is up must reuse it; a second layer would later need a hide
    // of its own.
    app->showLoadingScreen(true);
    ASSERT_EQ(overlays().size(), 1u);
    ZVWaitingLayer* overlay = overlays()[0];
    EXPECT_EQ(app->loadingLayer, overlay);
    EXPECT_EQ(overlay->getParent(), runningScene());
    EXPECT_EQ(overlay->getLocalZOrder(), 10000);
    EXPECT_EQ(overlay->getOpacity(), 0);
    // Halfway through the 0.3 second fade the opacity must lie strictly between 0 and 200, which
    // rules out a jump straight to the end value.
    advance(0.15);
    EXPECT_GT(overlay->getOpacity(), 0);
    EXPECT_LT(overlay->getOpacity(), 200);
    advance(0.15);
    EXPECT_EQ(overlay->getOpacity(), 200);
    engine::Node* bg = overlay->getChildByName("bg");
    ASSERT_NE(bg, nullptr);
    // The displayed value is the child's own opacity scaled by its parent's: 100 * 200 / 255 =
    // 78.4, cut to 78.
    EXPECT_EQ(bg->getDisplayedOpacity(), 78);  // 100 under a cascading 200
}

TEST_F(ZVAppTest, HideFadesOutAndRemovesAndAHideWithoutOverlayDoesNothing) {
    app->showLoadingScreen(false);
    EXPECT_TRUE(overlays().empty());
    app->showLoadingScreen(true);
    advance(0.3);
    app->showLoadingScreen(false);
    advance(0.2);
    // After 0.2 seconds the layer is still attached and only dimmer; removal comes at the end of
    // the fade, before 0.35 seconds have passed.
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_LT(overlays()[0]->getOpacity(), 200);
    advance(0.15);
    EXPECT_TRUE(overlays().empty());
    EXPECT_EQ(app->loadingLayer, nullptr);
}

TEST_F(ZVAppTest, AShowDuringTheFadeOutFadesTheOverlayBackIn) {
    app->showLoadingScreen(true);
    advance(0.3);
    app->showLoadingScreen(false);
    advance(0.1);
    ZVWaitingLayer* overlay = app->loadingLayer;
    ASSERT_NE(overlay, nullptr);
    app->showLoadingScreen(true);
    // One second is far longer than the fade-out had left, so a removal still pending from the
    // interrupted hide would have run by now and taken the overlay away.
    advance(1.0);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(overlays()[0], overlay);
    EXPECT_EQ(app->loadingLayer, overlay);
    EXPECT_EQ(overlay->getOpacity(), 200);
    // And it still hides normally afterwards.
    app->showLoadingScreen(false);
    advance(0.35);
    EXPECT_TRUE(overlays().empty());
}

TEST_F(ZVAppTest, TheOverlaySwallowsTouchesExceptForListenersAboveIt) {
    engine::Node* target = engine::Node::create();
    target->setContentSize(engine::Size(750, 1334));
    runningScene()->addChild(target);
    int below = 0, above = 0;
    auto* screenListener = engine::TouchListener::create();
    screenListener->onTouchBegan = [&](engine::Touch*, engine::Event*) { ++below; return true; };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addListenerWithSceneGraphPriority(screenListener, target);
    auto* button = engine::TouchListener::create();
    // Returning false leaves the touch unclaimed, so it travels on past the button. That makes the
    // overlay, not the button, the reason why below stays 0.
    button->onTouchBegan = [&](engine::Touch*, engine::Event*) { ++above; return false; };
    // The negative fixed priority puts this listener ahead of those ordered by the scene graph, so
    // it hears the tap before the overlay swallows it.
    dispatcher->addListenerWithFixedPriority(button, -2, target);

    app->showLoadingScreen(true);
    tapAt(engine::Vec2(300, 600));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    app->showLoadingScreen(false);
    advance(0.35);
    // The same tap now reaches the screen listener, which shows that the blocking ends together
    // with the overlay.
    tapAt(engine::Vec2(300, 600));
    EXPECT_EQ(below, 1);
}

TEST_F(ZVAppTest, AnOverlayGoneWithItsSceneIsForgottenAndTheNextShowBuildsOne) {
    app->showLoadingScreen(true);
    ASSERT_NE(app->loadingLayer, nullptr);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The old scene takes its overlay down with it without any hide call, so the remembered
    // pointer has to be reset by that removal; otherwise the next show would work on a dead layer.
    stepFrames(2);
    EXPECT_EQ(app->loadingLayer, nullptr);
    app->showLoadingScreen(true);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(overlays()[0]->getParent(), runningScene());
}

// The list hides its overlay and pushes the play screen in the same frame; the play screen then
// charges the bet behind an overlay of its own. A covered scene's actions are paused, so the old
// overlay must not be the one that is remembered.
TEST_F(ZVAppTest, AfterAPushTheNextShowCoversTheNewSceneAndTheCoveredOneIsFreedOnItsReturn) {
    struct Case {
        const char* name;
        bool hideFirst;
        engine::Transition transition;
    };
    const Case cases[] = {
        {"hidden, then pushed", true, engine::Transition::none()},
        {"hidden, then pushed with a slide", true, engine::Transition::slideInFromRight(0.3f)},
        {"still shown when pushed", false, engine::Transition::none()},
        {"still shown when pushed with a slide", false, engine::Transition::slideInFromRight(0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for each case. The pop at the end of the loop brings this scene back, so the
        // next case starts from the same place.
        engine::Scene* list = runningScene();
        app->showLoadingScreen(true);
        advance(0.3);
        ZVWaitingLayer* first = app->loadingLayer;
        ASSERT_NE(first, nullptr);
        // No time passes between this hide and the push, so the fade-out has barely begun when the
        // scene gets covered.
        if (c.hideFirst) app->showLoadingScreen(false);
        engine::Scene* play = engine::Scene::create();
        engine::Director::getInstance()->pushScene(play, c.transition);
        stepFrame();
        app->showLoadingScreen(true);
        // Outlasts both the 0.3 second slide and the fade-in, so the checks see a finished
        // transition.
        advance(0.5);
        ASSERT_NE(app->loadingLayer, nullptr);
        EXPECT_EQ(app->loadingLayer->getParent(), play);
        EXPECT_EQ(findAll<ZVWaitingLayer>().size(), 1u);
        app->showLoadingScreen(false);
        advance(0.35);
        EXPECT_EQ(app->loadingLayer, nullptr);

        engine::Director::getInstance()->popScene();
        stepFrame();
        // Gives the returning scene time to finish a fade that stood still while it was covered.
        // In the cases without a hide, the old overlay must be gone by now as well.
        advance(0.35);
        ASSERT_EQ(runningScene(), list);
        EXPECT_TRUE(findAll<ZVWaitingLayer>().empty()) << "the list stays blocked";
        EXPECT_EQ(app->loadingLayer, nullptr);
    }
}

TEST_F(ZVAppTest, AGivenParentHoldsTheOverlay) {
    engine::Node* holder = engine::Node::create();
    runningScene()->addChild(holder);
    app->showLoadingScreen(true, holder);
    ASSERT_NE(app->loadingLayer, nullptr);
    EXPECT_EQ(app->loadingLayer->getParent(), holder);
    // Taking away the holder removes the overlay indirectly, and the app must forget it just as it
    // does when a whole scene goes.
    holder->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(app->loadingLayer, nullptr);
}

TEST_F(ZVAppTest, TheFirstQuestionTurnsTutorialsOnAndTheSwitchPersists) {
    EXPECT_TRUE(app->isTutorialEnabled());
    // The fallback passed here is false, so a true result proves that the first question stored
    // the value.
    EXPECT_TRUE(settings().getBool("__appFirstTime___", false));
    EXPECT_TRUE(settings().getBool("__ZVTutorialEnabled__", false));
    app->setTutorialEnable(false);
    restartStore();
    // The first-time mark has to survive the restart too: without it this question would count as
    // the first again and turn tutorials back on.
    EXPECT_FALSE(app->isTutorialEnabled());
}

TEST_F(ZVAppTest, FaqListLoadsOnCreationAndReloadsOnlyOnSuccess) {
    EXPECT_EQ(requestsTo("faq").size(), 1u);
    EXPECT_EQ(requestsTo("faq")[0].method, "GET");
    ASSERT_EQ(app->faqs.size(), 1u);
    EXPECT_EQ(app->faqs[0].question, "Q1");

    std::vector<bool> got;
    server().route("GET", api("faq"), reply(500, "[]"));
    app->reloadFaqs([&](bool ok) { got.push_back(ok); });
    ASSERT_TRUE(settle());
    // A failed reload keeps the list loaded earlier, so one entry remains although the reply body
    // was an empty list.
    EXPECT_EQ(app->faqs.size(), 1u);

    // A 200 that is not a list (a proxy's error page, a cut reply) is no FAQ list either.
    for (const char* body : {"<html>Service unavailable</html>", R"([{"id":"1","question")", R"({"code":"ERR"})"}) {
        server().route("GET", api("faq"), reply(200, body));
        app->reloadFaqs([&](bool ok) { got.push_back(ok); });
        ASSERT_TRUE(settle());
        EXPECT_EQ(app->faqs.size(), 1u) << body;
    }

    server().route("GET", api("faq"), reply(200, "[]"));
    app->reloadFaqs([&](bool ok) { got.push_back(ok); });
    ASSERT_TRUE(settle());
    // An empty list in a 200 reply is a valid answer and replaces the old entry, unlike the
    // failures above.
    EXPECT_TRUE(app->faqs.empty());
    // One callback per reload, in order: the 500, the three unusable bodies, then the success.
    EXPECT_EQ(got, (std::vector<bool>{false, false, false, false, true}));
}

}  // namespace
