/*
 * Loads pictures from a fixture server into a framed layer and checks that what is shown fits the
 * frame: the placeholder first, then the download, then a replacement. The frame is the given size
 * times the scale, the picture's box is 23 points smaller both ways, and the picture is scaled by
 * the smaller of the two box-to-picture ratios. Downloads finish later, so a route is set up
 * before the layer asks for it, and the test then runs until the sprite reports success or
 * failure.
 */
#include <string>

#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestImages.h"
#include "widgets/KWSDSprite.h"
#include "widgets/ZVImageInLayer.h"

using namespace engine;

namespace {

const char* kPlaceholder = "circular_progress.png";  // 96 x 96

class ZVImageInLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runScene(Scene::create());
    }
    void TearDown() override {
        // The retry limit is static and outlives a test, so a change made by one test is undone
        // here for the next.
        KWSDSprite::setRetryLimit(3);
        EngineTest::TearDown();
    }
    static FixtureServer::Reply png(int w, int h) {
        FixtureServer::Reply r;
        r.body = testimages::asString(testimages::png(w, h));
        return r;
    }
    static FixtureServer::Reply notFound() {
        FixtureServer::Reply r;
        r.status = 404;
        r.body = "no";
        return r;
    }
    // Paths are passed without a leading slash, while the routes are registered with one.
    std::string url(const std::string& path) { return server().baseUrl() + path; }
    // The picture's drawn size.
    static Size shown(const Node* n) {
        return Size(n->getContentSize().width * n->getScaleX(), n->getContentSize().height * n->getScaleY());
    }
};

TEST_F(ZVImageInLayerTest, FrameAndPictureFitAtEveryStep) {
    server().route("GET", "/items/wide.png", png(154, 26));
    ZVImageInLayer* layer = ZVImageInLayer::create(200, 150, url("items/wide.png"), 0.5f, kPlaceholder);
    ASSERT_NE(layer, nullptr);
    runningScene()->addChild(layer);
    EXPECT_EQ(layer->background->getContentSize(), Size(100, 75));
    EXPECT_EQ(layer->border->getContentSize(), Size(100, 75));
    EXPECT_EQ(layer->background->getColor(), Color3B(200, 200, 250));
    // The high order keeps the border in front of a picture that is added later.
    EXPECT_EQ(layer->border->getLocalZOrder(), 100);
    EXPECT_TRUE(layer->isCascadeOpacityEnabled());
    // The placeholder fits a box of 77 x 52 at once.
    ASSERT_NE(layer->picture, nullptr);
    // 200 x 150 at 0.5 gives a frame of 100 x 75, and for a square picture the lower side of the
    // box decides.
    EXPECT_FLOAT_EQ(layer->picture->getScale(), 52.f / 96.f);

    ASSERT_TRUE(runUntil([&] { return layer->picture->isDownloaded(); }));
    EXPECT_EQ(layer->picture->getContentSize(), Size(154, 26));
    // min(77 / 154, 52 / 26) = 0.5: this time the width decides.
    EXPECT_FLOAT_EQ(layer->picture->getScale(), 0.5f);
    EXPECT_NEAR(shown(layer->picture).width, 77, 1e-3);

    // A new picture in a bigger frame: the old one goes, the new one fits the new box.
    server().route("GET", "/items/tall.png", png(40, 200));
    layer->updateWithData(200, 150, url("items/tall.png"), 1.f, kPlaceholder);
    EXPECT_EQ(layer->background->getContentSize(), Size(200, 150));
    EXPECT_EQ(layer->border->getContentSize(), Size(200, 150));
    // Counted before waiting for the new download, so the update itself must have removed the old
    // sprite.
    EXPECT_EQ(findAll<KWSDSprite>().size(), 1u);
    ASSERT_TRUE(runUntil([&] { return layer->picture->isDownloaded(); }));
    // The box is now 177 x 127, and min(177 / 40, 127 / 200) = 0.635.
    EXPECT_FLOAT_EQ(layer->picture->getScale(), 127.f / 200.f);
}

TEST_F(ZVImageInLayerTest, FailedDownloadKeepsThePlaceholderFitted) {
    KWSDSprite::setRetryLimit(0);
    server().route("GET", "/items/gone.png", notFound());
    ZVImageInLayer* layer = ZVImageInLayer::create(101.9f, 80.f, url("items/gone.png"), 1.f, kPlaceholder);
    runningScene()->addChild(layer);
    ASSERT_TRUE(runUntil([&] { return layer->picture->getFailedAttempts() > 0; }));
    advance(0.2);
    // Box cut to whole points: 78 x 57.
    EXPECT_EQ(layer->picture->getTextureName(), kPlaceholder);
    // 101.9 - 23 = 78.9 is cut to 78 and 80 - 23 is 57; the smaller side decides.
    EXPECT_FLOAT_EQ(layer->picture->getScale(), 57.f / 96.f);
}

TEST_F(ZVImageInLayerTest, MissingPlaceholderLeavesTheFrameEmpty) {
    ZVImageInLayer* layer = ZVImageInLayer::create(100, 100, "not a picture url", 1.f, "no_such_placeholder.png");
    ASSERT_NE(layer, nullptr);
    // Users of the layer must expect a null picture: creation still succeeds, with just the
    // background and border as children.
    EXPECT_EQ(layer->picture, nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
}

}  // namespace
