/*
 * Checks a button that shows a placeholder while a hidden sprite downloads its picture, then takes
 * over that sprite's texture and size. Replies come from the fixture's local server, and each
 * callback adds one entry to results, so the length of results tells how many attempts have ended.
 * The tests cover a retry that succeeds, a run of failures and a button removed while its reply is
 * held back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestImages.h"
#include "widgets/KWSDSimpleImageBtn.h"
#include "widgets/KWSDSprite.h"

using namespace engine;

namespace {

const char* kPlaceholder = "circular_progress.png";  // 96 x 96

class KWSDSimpleImageBtnTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The limit is static and outlives a test, so it is set afresh here. It counts retries: 3
        // means up to four attempts.
        KWSDSprite::setRetryLimit(3);
        runScene(Scene::create());
    }
    KWSDSimpleImageBtn* make(const std::string& path) {
        KWSDSimpleImageBtn* b = KWSDSimpleImageBtn::create(
            server().baseUrl() + path, kPlaceholder, "youricons",
            [this](KWSDSimpleImageBtn*, bool ok) { results.push_back(ok); }, false);
        if (b) {
            b->setPosition(375, 667);
            runningScene()->addChild(b);
        }
        return b;
    }
    static FixtureServer::Reply reply(int status, std::string body) {
        FixtureServer::Reply r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    std::vector<bool> results;
};

TEST_F(KWSDSimpleImageBtnTest, TakesTheDownloadedPictureAndStaysAButton) {
    // The replies are served in order, so the first attempt fails and the retry gets the picture.
    // That gives results false, then true.
    server().route("GET", "/g/7.png", {reply(503, ""), reply(200, testimages::asString(testimages::png(50, 40)))});
    KWSDSimpleImageBtn* b = make("g/7.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(96, 96));
    // The inner sprite only does the loading; the button draws the picture itself.
    EXPECT_FALSE(b->getSprite()->isVisible());
    EXPECT_EQ(b->getCacheFilePath(), writablePath() + "youricons/7.png");
    ASSERT_TRUE(runUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(b->getContentSize(), Size(50, 40));
    EXPECT_EQ(b->getTexture(), b->getSprite()->getTexture());

    int clicks = 0;
    b->onClick = [&](Touch*, Event*) { ++clicks; };
    tap(b);
    EXPECT_EQ(clicks, 1);

    // Cached now: a new button shows the picture at once and never calls back.
    results.clear();
    // Clearing both records makes the checks below count only what the second button causes.
    server().clearRequests();
    KWSDSimpleImageBtn* again = make("g/7.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getContentSize(), Size(50, 40));
    advance(0.5);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(server().requestCount(), 0u);
}

TEST_F(KWSDSimpleImageBtnTest, EveryFailedAttemptIsReportedAndThePlaceholderStays) {
    KWSDSimpleImageBtn* b = make("missing.png");
    ASSERT_TRUE(runUntil([&] { return results.size() == 4; }));
    // Extra time after the fourth failure, in which a fifth attempt would show up.
    advance(0.5);
    EXPECT_EQ(results, std::vector<bool>(4, false));
    EXPECT_EQ(b->getTexture(), TextureCache::getInstance()->getTextureForKey(kPlaceholder));
    EXPECT_EQ(KWSDSimpleImageBtn::create("http://127.0.0.1:1/a.png", "no_such_picture.png", "youricons", nullptr,
                                         false),
              nullptr);
}

TEST_F(KWSDSimpleImageBtnTest, AButtonRemovedDuringItsDownloadHearsNothing) {
    FixtureServer::Reply held = reply(200, testimages::asString(testimages::png(5, 5)));
    held.hold = true;
    server().route("GET", "/slow.png", held);
    // The button may be gone after this statement, so its pointer is not kept. The reply is
    // released only after a frame has passed, to make it arrive too late.
    make("slow.png")->removeFromParent();
    stepFrame();
    server().release("GET", "/slow.png");
    advance(0.5);
    EXPECT_TRUE(results.empty());
}

}  // namespace
