/*
 * Checks that the texture cache gives one texture per resolved file path, drops and reloads
 * entries on request, and records the loads that fail. Each test works on a scratch resource root
 * holding two generated PNGs and one file that is no image, while a log sink collects the engine's
 * lines. The cache and FileUtils are singletons, so both are destroyed after each test and the
 * next one starts without leftover entries.
 */
#include <gtest/gtest.h>

#include "support/ScratchDir.h"
#include "support/TestImages.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

using engine::FileUtils;
using engine::Image;
using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setResourceRoot(root.path());
        // With this search path the short name "a.png" resolves to the root plus "res/a.png",
        // which is the key the tests expect.
        FileUtils::getInstance()->setSearchPaths({"res/"});
        root.write("res/a.png", testimages::asString(testimages::png(10, 20)));
        root.write("res/b.png", testimages::asString(testimages::png(3, 3)));
        root.write("res/broken.png", "<html>oops</html>");
        // The sink captures the fixture, so TearDown has to unset it before logLines goes away.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        cache = TextureCache::getInstance();
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        engine::setLogSink(nullptr);
        engine::ReleasePool::drain();
    }

    ScratchDir root;
    TextureCache* cache = nullptr;
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(TextureCacheTest, OneTexturePerResolvedPath) {
    Texture* a = cache->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 10);
    EXPECT_EQ(a->getPixelsHigh(), 20);
    EXPECT_EQ(a->getKey(), root.path() + "res/a.png");
    EXPECT_EQ(cache->addImage("a.png"), a);
    EXPECT_EQ(cache->addImage(root.path() + "res/a.png"), a);
    EXPECT_EQ(cache->getTextureForKey("a.png"), a);
    EXPECT_EQ(cache->getTextureForKey(root.path() + "res/a.png"), a);
    EXPECT_NE(cache->addImage("b.png"), a);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsRetainedTextures) {
    // Only this texture gets a reference of its own. The raw pointer below holds none, and that
    // difference is what the sweep acts on.
    RefPtr<Texture> kept(cache->addImage("a.png"));
    Texture* dropped = cache->addImage("b.png");
    ASSERT_TRUE(kept && dropped);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("a.png"), kept.get());
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    // Once the last user lets go, the next sweep drops it.
    kept.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
}

TEST_F(TextureCacheTest, RemovedKeyReloadsARewrittenFile) {
    RefPtr<Texture> old(cache->addImage("a.png"));
    root.write("res/a.png", testimages::asString(testimages::png(7, 7)));
    // The file on disk is already 7x7 here, but a cached key is answered without looking at the
    // file again.
    EXPECT_EQ(cache->addImage("a.png"), old.get());  // still cached
    // Removal takes the full path although the texture was added by its short name, since both
    // lead to the same key.
    cache->removeTextureForKey(root.path() + "res/a.png");
    Texture* fresh = cache->addImage("a.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPixelsWide(), 7);
    EXPECT_EQ(old->getPixelsWide(), 10);  // a sprite still showing the old one keeps it intact
}

TEST_F(TextureCacheTest, ImagesAddedUnderTheCallersKey) {
    const auto bytes = testimages::jpeg(5, 4);
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    const std::string url = "https://example.com/images/users/7.png";
    // The key here is a URL and no file stands behind it. Lookup has to find it exactly as given.
    Texture* t = cache->addImage(&image, url);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache->getTextureForKey(url), t);
    EXPECT_EQ(t->getPixelsWide(), 5);
    cache->removeTexture(t);
    EXPECT_EQ(cache->getTextureForKey(url), nullptr);
}

TEST_F(TextureCacheTest, FailedLoadsAreRecordedWithTheirReason) {
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    Image empty;
    // This image was never initialised, so adding it fails. Its key carries a token in the query,
    // which the loop below looks for in the log.
    EXPECT_EQ(cache->addImage(&empty, "https://example.com/p.png?access_token=SECRET"), nullptr);
    const auto& failed = cache->failedLoads();
    // The failures are listed in call order, one record for each of the three calls.
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0].name, "missing.png");
    EXPECT_EQ(failed[0].reason, "file not found");
    EXPECT_EQ(failed[1].name, "broken.png");
    EXPECT_NE(failed[1].reason.find("not a PNG or JPEG"), std::string::npos);
    EXPECT_EQ(cache->getTextureForKey("broken.png"), nullptr);
    for (const auto& line : logLines) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    EXPECT_EQ(logLines.size(), 3u);
}
