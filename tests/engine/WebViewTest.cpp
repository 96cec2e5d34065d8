/*
 * Drives a WebView through its callbacks and checks which loads start, which are refused and when
 * their notices arrive. Each callback appends a line to one shared log, so a single comparison
 * covers both which callbacks ran and their order. A URL load asks for permission inside the call
 * and reports its end in a later frame step, so tests step frames before they expect a "finished"
 * line.
 */
#include <string>
#include <vector>

#include "engine/WebView.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class WebViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = Scene::create();
        view = WebView::create();
        view->setContentSize(Size(700, 1000));
        // The answer is read from allow at the time of the call, so a test can change its mind
        // between two loads.
        view->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            log.push_back("should " + url);
            return allow;
        });
        view->setOnDidFinishLoading([this](WebView*, const std::string& url) { log.push_back("finished " + url); });
        view->setOnDidFailLoading([this](WebView*, const std::string& url) { log.push_back("failed " + url); });
        view->setOnLinkActivated([this](const std::string& url) { log.push_back("link " + url); });
        scene->addChild(view);
        runScene(scene);
    }

    WebView* view = nullptr;
    std::vector<std::string> log;
    bool allow = true;
};

using Log = std::vector<std::string>;

TEST_F(WebViewTest, UrlLoadsRunScriptsAndFinishInTheNextStep) {
    view->loadURL("https://zarvel.example/terms");
    // Permission is asked inside loadURL itself; the finish notice has to wait for the step.
    EXPECT_EQ(log, (Log{"should https://zarvel.example/terms"}));
    EXPECT_TRUE(view->isLoading());
    const WebViewLoad& load = view->lastLoad();
    EXPECT_EQ(load.kind, WebViewLoad::Kind::Url);
    EXPECT_EQ(load.url, "https://zarvel.example/terms");
    EXPECT_TRUE(load.javaScriptEnabled);
    EXPECT_FALSE(load.fileAccessEnabled);
    stepFrame();
    EXPECT_EQ(log, (Log{"should https://zarvel.example/terms", "finished https://zarvel.example/terms"}));
    EXPECT_FALSE(view->isLoading());
    // Further frames must not repeat the notice.
    stepFrames(5);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WebViewTest, HtmlStringsLoadWithScriptsAndFilesOffAndHandLinksOn) {
    view->loadHTMLString("<p>See <a href=\"https://x.example\">this</a></p>", "https://zarvel.example/");
    const WebViewLoad& load = view->lastLoad();
    EXPECT_EQ(load.kind, WebViewLoad::Kind::Html);
    EXPECT_EQ(load.html, "<p>See <a href=\"https://x.example\">this</a></p>");
    EXPECT_EQ(load.baseUrl, "https://zarvel.example/");
    EXPECT_FALSE(load.javaScriptEnabled);
    EXPECT_FALSE(load.fileAccessEnabled);
    stepFrame();
    // In a page made from a string, a tap goes to the link callback whatever its scheme. There is
    // no "should" line, so the receiver has to decide what to do with the address.
    view->simulateLinkTap("https://x.example");
    view->simulateLinkTap("javascript:alert(1)");
    stepFrame();
    // Links never navigate the page: it still shows the string.
    EXPECT_EQ(log, (Log{"finished https://zarvel.example/", "link https://x.example", "link javascript:alert(1)"}));
    EXPECT_EQ(view->lastLoad().kind, WebViewLoad::Kind::Html);
}

TEST_F(WebViewTest, OnlyHttpAndHttpsUrlsWithAHostLoad) {
    struct Case {
        const char* url;
        bool loads;
    };
    // The scheme is matched without regard to case. The refused entries have another scheme, no
    // host, or a space in front or inside.
    const Case cases[] = {
        {"https://zarvel.example", true},  {"HTTP://zarvel.example/a?b=c", true},
        {"javascript:alert(1)", false},    {"file:///etc/passwd", false},
        {"intent://scan/#Intent", false},  {"https://", false},
        {"https:///path", false},          {" https://zarvel.example", false},
        {"ftp://zarvel.example", false},   {"https://zar vel.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Starting from a string page makes a refusal visible: the last load stays Html, where an
        // accepted URL turns it into Url.
        view->loadHTMLString("<p>before</p>");
        stepFrame();
        // Drops the "finished" line of the string page, so what follows belongs to the URL alone.
        log.clear();
        view->loadURL(c.url);
        stepFrame();
        EXPECT_EQ(view->lastLoad().kind, c.loads ? WebViewLoad::Kind::Url : WebViewLoad::Kind::Html);
        // Only the last line is compared, so the table leaves open whether permission was asked
        // first.
        EXPECT_EQ(log.back(), std::string(c.loads ? "finished " : "failed ") + c.url);
    }
}

TEST_F(WebViewTest, RefusedStartLoadsNothing) {
    allow = false;
    view->loadURL("https://zarvel.example");
    stepFrame();
    // A refusal by the callback is silent: no load is recorded and neither "finished" nor "failed"
    // follows.
    EXPECT_EQ(view->lastLoad().kind, WebViewLoad::Kind::None);
    EXPECT_EQ(log, (Log{"should https://zarvel.example"}));
}

TEST_F(WebViewTest, LinksInAUrlPageAskBeforeNavigating) {
    view->loadURL("https://zarvel.example/faq");
    stepFrame();
    log.clear();
    allow = false;
    view->simulateLinkTap("https://elsewhere.example");
    // The refused tap leaves the current page as the last load.
    EXPECT_EQ(view->lastLoad().url, "https://zarvel.example/faq");
    allow = true;
    // In a page loaded from a URL, taps go through the permission callback and no "link" line
    // appears, unlike in a string page.
    view->simulateLinkTap("https://zarvel.example/faq/2");
    stepFrame();
    EXPECT_EQ(view->lastLoad().url, "https://zarvel.example/faq/2");
    EXPECT_EQ(log, (Log{"should https://elsewhere.example", "should https://zarvel.example/faq/2",
                        "finished https://zarvel.example/faq/2"}));
}

TEST_F(WebViewTest, StopLoadingDropsTheNoticeAndReloadRepeatsTheLoad) {
    view->loadURL("https://zarvel.example");
    // Stopping before the first step cancels the pending notice, yet the load stays remembered,
    // which is what reload works from.
    view->stopLoading();
    stepFrames(3);
    EXPECT_EQ(log, (Log{"should https://zarvel.example"}));
    view->reload();
    stepFrame();
    // The second "should" line shows that reload asks for permission again.
    EXPECT_EQ(log, (Log{"should https://zarvel.example", "should https://zarvel.example",
                        "finished https://zarvel.example"}));
    EXPECT_EQ(view->lastLoad().url, "https://zarvel.example");
}

}  // namespace
