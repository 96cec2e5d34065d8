/*
 * Tests a sprite that shows a placeholder, downloads its picture into a cache folder and later
 * reads it from there. A test sets routes on the fixture's local server, makes a sprite on the
 * running scene and steps frames until results holds the expected number of callbacks. Routes have
 * to be set before the sprite is made, because creating it starts the download. After the expected
 * callbacks, settle() gives surplus ones a chance to arrive before the counts are compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestImages.h"
#include "widgets/KWSDSprite.h"

using namespace engine;

namespace {

const char* kPlaceholder = "circular_progress.png";  // 96 x 96

class KWSDSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Some tests change this static limit, so each one starts again from 3, which means one
        // attempt and three retries.
        KWSDSprite::setRetryLimit(3);
        runScene(Scene::create());
    }

    // The base URL ends in a slash, so paths passed here have no leading slash, while the routes
    // on the server do: url("p.png") is served by the route "/p.png".
    std::string url(const std::string& path) { return server().baseUrl() + path; }
    std::string cached(const std::string& folder, const std::string& name) {
        return writablePath() + folder + "/" + name;
    }
    // The fault lets a reply with a good status and body still break during transfer.
    static FixtureServer::Reply reply(int status, std::string body,
                                      FixtureServer::Fault fault = FixtureServer::Fault::None) {
        FixtureServer::Reply r;
        r.status = status;
        r.body = std::move(body);
        r.fault = fault;
        return r;
    }
    static FixtureServer::Reply png(int w, int h) { return reply(200, testimages::asString(testimages::png(w, h))); }

    // A sprite kept on the scene, with its callback results recorded.
    KWSDSprite* make(const std::string& u, const std::string& folder = "descimgs") {
        // The callback captures the fixture, so results has to outlive the sprite's download.
        KWSDSprite* s = KWSDSprite::create(
            u, kPlaceholder, folder, [this](KWSDSprite*, bool ok) { results.push_back(ok); }, false);
        // The scene keeps the sprite alive after this returns. A null sprite is passed back for
        // the test to check.
        if (s) runningScene()->addChild(s);
        return s;
    }
    // Lets every transfer run out and the callbacks arrive.
    void settle() {
        for (int i = 0; i < 10; ++i) stepFrame();
    }

    std::vector<bool> results;
};

TEST_F(KWSDSpriteTest, FirstUseDownloadsAndCachesSecondUseReadsTheFile) {
    server().route("GET", "/img/Team A.png", png(20, 10));
    KWSDSprite* first = make(url("img/Team A.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTextureName(), kPlaceholder);
    EXPECT_EQ(first->getContentSize(), Size(96, 96));
    EXPECT_FALSE(first->isDownloaded());
    EXPECT_EQ(first->getCacheFilePath(), cached("descimgs", "Team A.png"));

    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(first->getContentSize(), Size(20, 10));
    // The texture rect has to change with the texture; a rect left at the placeholder's 96 x 96
    // would not match a 20 x 10 picture.
    EXPECT_EQ(first->getTextureRect(), Rect(0, 0, 20, 10));
    EXPECT_TRUE(first->isDownloaded());
    // The blank went out as %20 (the server decodes it back) and the file keeps the blank.
    ASSERT_EQ(server().requestCount(), 1u);
    EXPECT_EQ(server().requests()[0].path, "/img/Team A.png");
    Bytes onDisk;
    ASSERT_TRUE(FileUtils::getInstance()->getDataFromFile(cached("descimgs", "Team A.png"), onDisk));
    EXPECT_EQ(onDisk, testimages::png(20, 10));

    // A new sprite (after the texture cache forgot the picture) reads the file: no request, no callback.
    first->removeFromParent();
    // Without this the picture could come from memory, and the test would not show that the file
    // is read.
    TextureCache::getInstance()->removeAllTextures();
    results.clear();
    server().clearRequests();
    KWSDSprite* second = make(url("img/Team A.png"));
    ASSERT_NE(second, nullptr);
    // Checked before any frame has run, so the cached picture has to be loaded inside create().
    EXPECT_EQ(second->getContentSize(), Size(20, 10));
    EXPECT_TRUE(second->isDownloaded());
    EXPECT_FALSE(second->isDownloading());
    settle();
    EXPECT_EQ(server().requestCount(), 0u);
    EXPECT_TRUE(results.empty());
}

TEST_F(KWSDSpriteTest, FailedDownloadsKeepThePlaceholderAfterFourAttempts) {
    // One way for a download to fail. With deadServer set, the reply is not routed and its content
    // does not matter.
    struct Case {
        const char* name;
        FixtureServer::Reply reply;
        bool deadServer;
    };
    const std::vector<Case> cases = {
        {"not found", reply(404, "missing"), false},
        {"not a picture", reply(200, "<html>oops</html>"), false},
        {"two bytes", reply(200, std::string("\x89P", 2)), false},
        {"cut mid body", reply(200, testimages::asString(testimages::png(30, 30)), FixtureServer::Fault::CutMidBody), false},
        {"dead server", reply(0, ""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        server().clearRequests();
        // The index comes from the element's address, so c has to be a reference into cases and
        // not a copy. The fourth case, "cut mid body", gives fail_3.png. Separate names keep the
        // cases from sharing a cache file.
        const std::string name = std::string("fail_") + std::to_string(&c - cases.data()) + ".png";
        std::string u;
        if (c.deadServer) {
            u = "http://127.0.0.1:1/" + name;  // nothing listens on port 1
        } else {
            server().route("GET", "/" + name, c.reply);
            u = url(name);
        }
        KWSDSprite* s = make(u);
        ASSERT_NE(s, nullptr);
        // Waits for at least four callbacks; the exact count is compared after settle(), so a
        // fifth attempt would be caught.
        ASSERT_TRUE(runUntil([&] { return results.size() >= 4; }));
        settle();
        EXPECT_EQ(results, std::vector<bool>(4, false));
        // Requests to port 1 do not reach the fixture's server, so there is nothing to count for
        // that case.
        if (!c.deadServer) {
            EXPECT_EQ(server().requestCount(), 4u);
        }
        EXPECT_FALSE(s->isDownloading());
        EXPECT_EQ(s->getTextureName(), kPlaceholder);
        EXPECT_FALSE(s->isDownloaded());
        EXPECT_FALSE(FileUtils::getInstance()->isFileExist(s->getCacheFilePath()));
        // Nothing is left in the folder, not even a temporary file.
        std::vector<std::string> left;
        // The iterator throws if the folder does not exist, so this also relies on the folder
        // being there after failed downloads only.
        for (const auto& e : std::filesystem::directory_iterator(writablePath() + "descimgs"))
            left.push_back(e.path().filename().string());
        // The streamed front() is evaluated only when the check fails, and then left has at least
        // one entry.
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

TEST_F(KWSDSpriteTest, FailuresThenSuccessReportEachAttemptAndResetTheCounter) {
    // A server error and a 200 whose body is no picture both count as failures. The third attempt
    // is within the limit of four and succeeds.
    server().route("GET", "/p.png", {reply(500, "busy"), reply(200, "no"), png(8, 8)});
    KWSDSprite* s = make(url("p.png"));
    ASSERT_TRUE(runUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(s->getFailedAttempts(), 0);
    EXPECT_EQ(s->getContentSize(), Size(8, 8));

    // reDownload starts a fresh count.
    KWSDSprite::setRetryLimit(1);
    server().route("GET", "/p.png", reply(404, ""));
    results.clear();
    server().clearRequests();
    // The cache file from the first download exists, yet this goes to the server, as the two
    // requests counted below show.
    s->reDownload();
    ASSERT_TRUE(runUntil([&] { return results.size() == 2; }));
    settle();
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(server().requestCount(), 2u);
    EXPECT_EQ(s->getContentSize(), Size(8, 8));  // a failed refresh keeps the picture it has
}

TEST_F(KWSDSpriteTest, ReDownloadReplacesTheFileBehindTheSamePath) {
    // Both replies belong to one path, in order: the first download gets 10 x 10 and the refresh
    // gets 40 x 20.
    server().route("GET", "/avatar/7.png", {png(10, 10), png(40, 20)});
    KWSDSprite* s = make(url("avatar/7.png"), "avatar");
    ASSERT_TRUE(runUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(s->getContentSize(), Size(10, 10));

    s->reDownload();
    ASSERT_TRUE(runUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    // The size on disk is compared as well, because a new texture alone would not prove that the
    // old file was overwritten.
    EXPECT_EQ(FileUtils::getInstance()->getFileSize(cached("avatar", "7.png")),
              static_cast<long long>(testimages::png(40, 20).size()));
    // A sprite made now shows the new picture.
    KWSDSprite* again = make(url("avatar/7.png"), "avatar");
    // No frame runs before this check, so neither the placeholder nor the old 10 x 10 picture may
    // show up even briefly.
    EXPECT_EQ(again->getContentSize(), Size(40, 20));
}

TEST_F(KWSDSpriteTest, ACacheFileThatDoesNotLoadIsFetchedAgain) {
    // Nothing has been downloaded yet in this test, so the folder has to be made by hand before
    // the broken file is put in it.
    FileUtils::getInstance()->createDirectory(writablePath() + "categories");
    FileUtils::getInstance()->writeStringToFile("half a pic", cached("categories", "icon.png"));
    server().route("GET", "/icon.png", png(12, 12));
    KWSDSprite* s = make(url("icon.png"), "categories");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTextureName(), kPlaceholder);
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(s->getContentSize(), Size(12, 12));
    // The ten bytes of the broken file have to be replaced by the whole new picture.
    EXPECT_EQ(FileUtils::getInstance()->getFileSize(cached("categories", "icon.png")),
              static_cast<long long>(testimages::png(12, 12).size()));
}

TEST_F(KWSDSpriteTest, UnusableUrlsShowThePlaceholderAndFetchNothing) {
    const std::string base = server().baseUrl();
    // The NUL case passes its length, 7, because the literal would otherwise end at the NUL. The
    // control characters are split from "b.png" because b is a hex digit and would become part of
    // the escape. The long name is 252 + 4 = 256 bytes, one over the limit.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"upper-case extension", base + "a.PNG"},
        {"gif", base + "a.gif"},
        {"ends in a dot", base + "a."},
        {"query after the extension", base + "a.png?v=2"},
        {"empty", ""},
        {"no scheme", "a.png"},
        {"ftp", "ftp://127.0.0.1/a.png"},
        {"file", "file:///etc/a.png"},
        {"NUL in the name", base + std::string("a\0b.png", 7)},
        {"control character", base + "a\x01" "b.png"},
        {"delete character", base + "a\x7f" "b.png"},
        {"colon", base + "c:a.png"},
        {"256-byte name", base + std::string(252, 'n') + ".png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        results.clear();
        KWSDSprite* s = make(c.second);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTextureName(), kPlaceholder);
        // A refused URL is not stored, so both the URL and the cache path stay empty.
        EXPECT_EQ(s->getUrl(), "");
        EXPECT_EQ(s->getCacheFilePath(), "");
        EXPECT_FALSE(s->isDownloading());
        EXPECT_FALSE(s->isDownloaded());
        // Pointing it at the same URL later is refused too.
        s->reDownloadFromUrl(c.second);
        s->reDownload();
        EXPECT_FALSE(s->isDownloading());
    }
    settle();
    // Compared before the sprites below are made, since their URLs are usable and would add
    // requests.
    EXPECT_EQ(server().requestCount(), 0u);
    EXPECT_TRUE(results.empty());

    // A 255-byte name is still a file name.
    KWSDSprite* longest = make(base + std::string(251, 'n') + ".png");
    EXPECT_NE(longest->getCacheFilePath(), "");
    // Only the last segment names the file, so dot segments before it stay outside the name.
    EXPECT_EQ(make(base + "x/..\\..\\b.png")->getCacheFilePath(), cached("descimgs", "b.png"));
    // %2F is not decoded, so the dots stay part of one odd but single file name inside the folder.
    EXPECT_EQ(make(base + "x/..%2F..%2Fd.png")->getCacheFilePath(), cached("descimgs", "..%2F..%2Fd.png"));

    // A placeholder that does not load gives no sprite.
    EXPECT_EQ(KWSDSprite::create(base + "a.gif", "no_such_picture.png", "descimgs", false), nullptr);
    EXPECT_EQ(KWSDSprite::create(base + "a.png", "no_such_picture.png", "descimgs", false), nullptr);
}

TEST_F(KWSDSpriteTest, IsDownloadedAnswersByTheCacheFileNotTheUrl) {
    server().route("GET", "/k.png", png(5, 5));
    KWSDSprite* s = make(url("k.png"));
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_TRUE(s->isDownloaded());
    // The texture is cached under the path of the cache file, and the URL is not a key.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(url("k.png")), nullptr);
    // Only the texture entry is dropped and nothing here deletes the file, yet isDownloaded()
    // turns false. The answer depends on the texture cache, not on the disk.
    TextureCache::getInstance()->removeTextureForKey(s->getCacheFilePath());
    EXPECT_FALSE(s->isDownloaded());
}

TEST_F(KWSDSpriteTest, ASpriteDestroyedDuringItsDownloadHearsNothing) {
    FixtureServer::Reply held = png(6, 6);
    // The server keeps this reply back until release(), which leaves time to remove the sprite in
    // between.
    held.hold = true;
    server().route("GET", "/slow.png", held);
    {
        KWSDSprite* s = make(url("slow.png"));
        ASSERT_TRUE(s->isDownloading());
        stepFrame();
        s->removeFromParent();
    }
    stepFrame();
    server().release("GET", "/slow.png");
    settle();
    EXPECT_TRUE(results.empty());
    // The late reply must not stay queued for a sprite that no longer exists.
    EXPECT_EQ(HttpClient::getInstance()->undeliveredCount(), 0u);
}

TEST_F(KWSDSpriteTest, ACallbackMayRemoveItsSprite) {
    server().route("GET", "/bye.png", reply(404, ""));
    // No retries, so the single 404 gives exactly one callback.
    KWSDSprite::setRetryLimit(0);
    int calls = 0;
    KWSDSprite* s = KWSDSprite::create(url("bye.png"), kPlaceholder, "descimgs",
                                       [&](KWSDSprite* self, bool) {
                                           ++calls;
                                           // This may drop the last reference while the sprite is
                                           // still inside its own callback, so the sprite's code
                                           // has to cope with that once the call returns.
                                           self->removeFromParent();
                                       },
                                       false);
    runningScene()->addChild(s);
    ASSERT_TRUE(runUntil([&] { return calls == 1; }));
    // A retry or a second report after the removal would raise calls above 1 here.
    settle();
    EXPECT_EQ(calls, 1);
}

}  // namespace
