/*
 * Exercises the picture downloaders against a local fixture server, with the test fixture itself
 * acting as the delegate of both downloader classes. A test routes replies, starts a download and
 * then moves the engine on with runUntil, advance or stepFrame. The callbacks meanwhile store
 * counts, URLs and times in the fixture's fields, which the checks read afterwards. A route has to
 * be set, or a texture cached, before the download starts. The last test uses a separate delegate
 * that deletes its downloader from inside a callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestImages.h"
#include "widgets/ContentSetDownloader.h"
#include "widgets/ContentSetDownloaderProtocol.h"
#include "widgets/KWRemoteSprite.h"
#include "widgets/OnlineResource.h"
#include "widgets/OnlineResourceProtocol.h"

using namespace engine;

namespace {

const char* kPlaceholder = "circular_progress.png";  // 96 x 96

FixtureServer::Reply reply(int status, std::string body) {
    FixtureServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}
FixtureServer::Reply png(int w, int h) { return reply(200, testimages::asString(testimages::png(w, h))); }

class OtherDownloadersTest : public EngineTest, public ContentSetDownloaderProtocol, public OnlineResourceProtocol {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Three retries follow the first try, so a picture that keeps failing is requested 1 + 3 =
        // 4 times. The request counts of 4 in the tests below depend on this.
        KWRemoteSprite::setRetryLimit(3);
        OnlineResource::setRetryLimit(3);
        runScene(Scene::create());
    }

    // Reads the scheduler's clock, so the gaps between notices are measured in the engine's own
    // time.
    double now() const { return Director::getInstance()->getScheduler()->elapsedTime(); }
    std::string url(const std::string& path) { return server().baseUrl() + path; }
    // Caches a generated picture under the key given. With a full URL as key, a downloader finds
    // it as if it had been fetched before. A failed ASSERT here leaves only this helper; the
    // calling test runs on.
    void putInTextureCache(const std::string& key, int w, int h) {
        Bytes data = testimages::png(w, h);
        Image image;
        ASSERT_TRUE(image.initWithImageData(data.data(), data.size()));
        ASSERT_NE(TextureCache::getInstance()->addImage(&image, key), nullptr);
    }

    void onContentSetDownloadFailed(ContentSetDownloader*) override { ++setFailed; }
    void onContentSetDownloadCompleted(ContentSetDownloader*) override { ++setCompleted; }
    // Stored with its arrival time, so a test can check both the order of the percentages and the
    // delay before each one.
    void onContentSetDownloadProgress(int percent) override { progress.emplace_back(percent, now()); }
    void onResourceDownloaded(std::string u) override { downloaded.emplace_back(u, now()); }
    void onResourceDownloadFailed(std::string u) override { failedUrls.push_back(u); }

    int setFailed = 0;
    int setCompleted = 0;
    std::vector<std::pair<int, double>> progress;
    std::vector<std::pair<std::string, double>> downloaded;
    std::vector<std::string> failedUrls;

    std::vector<int> percents() const {
        std::vector<int> p;
        for (const auto& e : progress) p.push_back(e.first);
        return p;
    }
};

TEST_F(OtherDownloadersTest, EmptySetCompletesAtOnce) {
    ContentSetDownloader set;
    set.setDelegate(this);
    set.startDownload();
    // Nothing has run a frame yet, so both the 100 and the completion must have come from within
    // startDownload.
    EXPECT_EQ(percents(), std::vector<int>{100});
    EXPECT_EQ(setCompleted, 1);
}

TEST_F(OtherDownloadersTest, SetReportsProgressHalfASecondAfterEachPicture) {
    server().route("GET", "/a.png", png(4, 4));
    server().route("GET", "/c.png", png(6, 6));
    // With b.png in the cache, only a.png and c.png need the server.
    putInTextureCache(url("b.png"), 2, 2);
    ContentSetDownloader set({url("a.png"), url("b.png"), url("c.png")});
    set.setDelegate(this);
    const double start = now();
    set.startDownload();
    ASSERT_TRUE(runUntil([&] { return setCompleted == 1; }));
    // Runs on past the completion, so that a second completion or a surplus progress notice would
    // show up in the counts.
    advance(1.0);
    // The 0 comes at the start, then one value per finished picture with the fraction cut off: 1
    // of 3 gives 33, 2 of 3 gives 66, 3 of 3 gives 100.
    EXPECT_EQ(percents(), (std::vector<int>{0, 33, 66, 100}));
    EXPECT_EQ(setCompleted, 1);
    EXPECT_EQ(setFailed, 0);
    EXPECT_EQ(server().requestCount(), 2u);  // the cached one is not fetched
    // Every notice waits half a second; the cached picture's counts from the start.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].second - start, 0.49);
    // Entry 0 is the report of 0 percent at the start, so entry 1 belongs to the cached picture.
    // Its half second runs from the start, which puts it between 0.49 and 0.55; the fetched ones
    // have no upper limit here.
    EXPECT_LE(progress[1].second - start, 0.55);
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey(url("a.png")), nullptr);
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey(url("c.png")), nullptr);
}

TEST_F(OtherDownloadersTest, AFailingPictureStopsTheProgressAndIsReportedOncePerUrl) {
    server().route("GET", "/ok.png", png(4, 4));
    // No route exists for bad1.png, so its tries fail while ok.png succeeds.
    ContentSetDownloader one({url("bad1.png"), url("ok.png")});
    one.setDelegate(this);
    one.startDownload();
    ASSERT_TRUE(runUntil([&] { return setFailed == 1; }));
    // Leaves time for ok.png's notice and for a wrongly repeated failure.
    advance(2.0);
    EXPECT_EQ(setFailed, 1);
    EXPECT_EQ(percents(), std::vector<int>{0});  // ok.png's later notice reports nothing
    EXPECT_EQ(setCompleted, 0);
    std::size_t bad = 0;
    for (const auto& r : server().requests()) bad += r.path == "/bad1.png";
    // The first try and three retries, though the delegate heard of only one failure.
    EXPECT_EQ(bad, 4u);

    // The counter is shared by all downloaders that report to this fixture, so it starts again
    // from zero for the second set.
    setFailed = 0;
    ContentSetDownloader two({url("bad2.png"), url("bad3.png"), "ftp://127.0.0.1/x.png"});
    two.setDelegate(this);
    two.startDownload();
    EXPECT_EQ(setFailed, 1);  // the ftp URL is never fetched and fails at once
    // The two unrouted http pictures fail later, after their retries: 1 + 2 = 3 reports, one for
    // each URL.
    ASSERT_TRUE(runUntil([&] { return setFailed == 3; }));
}

TEST_F(OtherDownloadersTest, NoticesBelongToTheResourceNotTheScene) {
    putInTextureCache(url("x.png"), 2, 2);
    // Both resources ask for the same cached URL, so neither depends on the server and each has
    // just its delayed notice to send.
    auto survivor = std::make_unique<OnlineResource>(url("x.png"));
    auto dropped = std::make_unique<OnlineResource>(url("x.png"));
    survivor->setDelegate(this);
    dropped->setDelegate(this);
    survivor->start();
    dropped->start();
    // The screen changes at once; the notice still comes. A resource deleted before it sends none.
    Director::getInstance()->replaceScene(Scene::create());
    stepFrame();
    dropped.reset();
    advance(1.0);
    // The URLs are equal, so it is the count that shows the deleted resource stayed silent.
    ASSERT_EQ(downloaded.size(), 1u);
    EXPECT_EQ(downloaded[0].first, url("x.png"));
    EXPECT_TRUE(failedUrls.empty());
}

TEST_F(OtherDownloadersTest, ResourceDeletedDuringItsDownloadHearsNothing) {
    FixtureServer::Reply held = png(3, 3);
    // The server keeps this reply back until release, which holds the download open for as long as
    // the test needs.
    held.hold = true;
    server().route("GET", "/held.png", held);
    auto r = std::make_unique<OnlineResource>(url("held.png"));
    r->setDelegate(this);
    r->start();
    stepFrame();
    EXPECT_TRUE(r->isDownloading());
    r.reset();
    // Released only after the resource is gone, so the reply arrives with no object left to
    // receive it.
    server().release("GET", "/held.png");
    advance(1.0);
    EXPECT_TRUE(downloaded.empty());
    EXPECT_TRUE(failedUrls.empty());
}

TEST_F(OtherDownloadersTest, RemoteSpriteDownloadsIntoTheTextureCache) {
    // The name contains a space: the request must still reach this route, and the same URL must
    // work later as the cache key.
    server().route("GET", "/team pic.png", png(30, 20));
    std::vector<bool> results;
    KWRemoteSprite* s = KWRemoteSprite::create(url("team pic.png"), kPlaceholder,
                                               [&](bool ok, KWRemoteSprite*) { results.push_back(ok); });
    ASSERT_NE(s, nullptr);
    runningScene()->addChild(s);
    // Until the download ends the sprite has the placeholder's size; afterwards it takes that of
    // the picture, 30 x 20.
    EXPECT_EQ(s->getContentSize(), Size(96, 96));
    EXPECT_FALSE(s->isDownloaded());
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_TRUE(s->isDownloaded());

    // Known by URL now: a second sprite shows it at once without a request or callback.
    server().clearRequests();
    KWRemoteSprite* again = KWRemoteSprite::create(url("team pic.png"), kPlaceholder,
                                                   [&](bool ok, KWRemoteSprite*) { results.push_back(ok); });
    ASSERT_NE(again, nullptr);
    // Checked straight after create, before any frame and without adding the sprite to a scene.
    EXPECT_EQ(again->getContentSize(), Size(30, 20));
    EXPECT_FALSE(again->isDownloading());
    advance(0.5);
    EXPECT_EQ(server().requestCount(), 0u);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(OtherDownloadersTest, RemoteSpriteReportsOnlyTheFinalFailure) {
    // Both replies make a try fail: the second has status 200, but its body is no picture.
    server().route("GET", "/gone.png", {reply(404, ""), reply(200, "<html/>")});
    std::vector<bool> results;
    KWRemoteSprite* s = KWRemoteSprite::create(url("gone.png"), kPlaceholder,
                                               [&](bool ok, KWRemoteSprite*) { results.push_back(ok); });
    runningScene()->addChild(s);
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    advance(0.5);
    // A single false for four failed requests: the tries before the last are not passed on to the
    // callback.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(server().requestCount(), 4u);
    EXPECT_EQ(s->getTextureName(), kPlaceholder);

    // Only http and https are fetched.
    KWRemoteSprite* local = KWRemoteSprite::create("file:///etc/passwd", kPlaceholder, nullptr);
    ASSERT_NE(local, nullptr);
    EXPECT_FALSE(local->isDownloading());
    // A refused URL still yields a sprite, but a placeholder that cannot be loaded makes create
    // return null.
    EXPECT_EQ(KWRemoteSprite::create(url("x.png"), "no_such_picture.png", nullptr), nullptr);
}

// A delegate that drops the downloader as soon as it hears a failure or a given percent.
struct DroppingDelegate : ContentSetDownloaderProtocol {
    // Owning raw pointer. It is null once drop has run, which is how the test sees that the
    // deletion happened; a second drop would then do nothing.
    ContentSetDownloader* owned = nullptr;
    // The default of -1 matches no reported percentage, so a delegate left at it drops only on a
    // failure.
    int dropAtPercent = -1;
    int failed = 0;
    int completed = 0;
    std::vector<int> percents;
    void drop() {
        // Runs while the downloader is still inside the call that led here, so after the callback
        // returns it must not touch its own members.
        delete owned;
        owned = nullptr;
    }
    void onContentSetDownloadFailed(ContentSetDownloader*) override {
        ++failed;
        drop();
    }
    void onContentSetDownloadCompleted(ContentSetDownloader*) override { ++completed; }
    void onContentSetDownloadProgress(int percent) override {
        // Recorded before the drop, so the percentage that triggers the deletion is still in the
        // list.
        percents.push_back(percent);
        if (percent == dropAtPercent) drop();
    }
};

TEST_F(OtherDownloadersTest, ADelegateMayDeleteTheDownloaderFromItsHandlers) {
    // A URL that is never fetched fails inside startDownload; the rest of the start must not run
    // on the deleted downloader.
    server().route("GET", "/ok.png", png(4, 4));
    DroppingDelegate onFailure;
    // The ftp URL stands first, so the deletion comes while two more URLs are waiting to be
    // started.
    onFailure.owned = new ContentSetDownloader({"ftp://127.0.0.1/x.png", url("ok.png"), url("ok.png")});
    onFailure.owned->setDelegate(&onFailure);
    onFailure.owned->startDownload();
    EXPECT_EQ(onFailure.owned, nullptr);
    EXPECT_EQ(onFailure.failed, 1);
    // Time enough for a late notice from ok.png to arrive if its download had been started after
    // all.
    advance(1.0);
    EXPECT_EQ(onFailure.failed, 1);
    // Not even the 0 percent of a normal start is reported.
    EXPECT_TRUE(onFailure.percents.empty());

    // Deleted from the last progress report: a deleted downloader reports no completion.
    DroppingDelegate onDone;
    onDone.dropAtPercent = 100;
    // An empty set reports 100 inside startDownload and would complete right after it, so the
    // deletion falls exactly between the two.
    onDone.owned = new ContentSetDownloader();
    onDone.owned->setDelegate(&onDone);
    onDone.owned->startDownload();
    EXPECT_EQ(onDone.owned, nullptr);
    EXPECT_EQ(onDone.percents, std::vector<int>{100});
    EXPECT_EQ(onDone.completed, 0);
}

}  // namespace
