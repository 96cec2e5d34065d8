/*
 * Tests plain and nine-slice sprites against real PNG files, which the helpers paint in memory and
 * write to the writable folder. Each test creates sprites from those paths and compares the sizes,
 * rectangles and insets that result, including what comes back for missing or unreadable pictures.
 * The texture cache is shared, so the fixture destroys it after each test.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {
using Pixels = std::vector<std::uint8_t>;  // RGBA8, rows top to bottom

// Fills all four channels with 200, a translucent grey that cannot pass for a black border marker.
Pixels blank(int w, int h) { return Pixels(static_cast<std::size_t>(w * h * 4), 200); }

// Four bytes per pixel, row by row from the top: in a picture 12 wide, pixel (0, 3) starts at byte
// 144. There is no bounds check, so x and y must lie inside the picture.
void setBlack(Pixels& px, int w, int x, int y) {
    std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
    px[i] = px[i + 1] = px[i + 2] = 0;
    px[i + 3] = 255;
}

// A row stride of 0 lets libpng work it out from the width. Returns the path, so a call can stand
// where a file name is wanted.
std::string writePng(const std::string& path, int w, int h, const Pixels& px) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr)) << path;
    return path;
}
}  // namespace

class SpriteTest : public EngineTest {
protected:
    // The cache goes first, while the engine that the base class tears down is still up.
    void TearDown() override {
        TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(SpriteTest, TakesThePictureSizeAndFailsOnBadFiles) {
    std::string file = writePng(writablePath() + "pic.png", 40, 30, blank(40, 30));
    Sprite* s = Sprite::create(file);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 30));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getTextureName(), file);
    // Setting the texture rectangle also resets the content size to match. The reverse does not
    // hold: a new content size only stretches the picture and leaves the rectangle alone.
    s->setTextureRect(Rect(5, 5, 10, 8));
    EXPECT_EQ(s->getContentSize(), Size(10, 8));
    s->setContentSize(Size(400, 8));  // stretches
    EXPECT_EQ(s->getTextureRect().size, Size(10, 8));

    EXPECT_EQ(Sprite::create(writablePath() + "missing.png"), nullptr);
    // The name ends in .png but the content is HTML, so the failure has to come from decoding, not
    // from the extension or a missing file.
    std::string text = writablePath() + "page.png";
    FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("<html>not found</html>", f);
    std::fclose(f);
    EXPECT_EQ(Sprite::create(text), nullptr);
    EXPECT_FALSE(s->setTexture(text));
    EXPECT_EQ(s->getTextureName(), file) << "a failed load changes nothing";
}

TEST_F(SpriteTest, NineSliceInsetsFromThe9PatchBorder) {
    // 12 x 10 with a 1-pixel border: the picture is 10 x 8; stretch markers at x 4..6, y 3..4.
    Pixels px = blank(12, 10);
    for (int x = 4; x <= 6; ++x) setBlack(px, 12, x, 0);
    for (int y = 3; y <= 4; ++y) setBlack(px, 12, 0, y);
    std::string file = writePng(writablePath() + "frame.9.png", 12, 10, px);
    NineSliceSprite* n = NineSliceSprite::create(file);
    ASSERT_NE(n, nullptr);
    // Marker positions lose the 1-pixel border: x 4..6 becomes 3 with width 3, and y 3..4, counted
    // from the top, becomes 2 with height 2.
    EXPECT_EQ(n->getCapInsets(), Rect(3, 2, 3, 2));
    EXPECT_EQ(n->getContentSize(), Size(10, 8)) << "the border is stripped";
    n->setContentSize(Size(300, 80));
    EXPECT_EQ(n->getOriginalSize(), Size(10, 8));

    std::string plain = writePng(writablePath() + "plain.9.png", 12, 10, blank(12, 10));
    NineSliceSprite* thirds = NineSliceSprite::create(plain);
    ASSERT_NE(thirds, nullptr);
    // The thirds are taken from the 10 x 8 picture left after stripping, not from the 12 x 10
    // file.
    EXPECT_EQ(thirds->getCapInsets(), Rect(10.f / 3, 8.f / 3, 10.f / 3, 8.f / 3)) << "no markers: thirds";

    std::string marco = writePng(writablePath() + "marco.png", 60, 60, blank(60, 60));
    NineSliceSprite* given = NineSliceSprite::create(marco, Rect(10, 10, 40, 40));
    ASSERT_NE(given, nullptr);
    RefPtr<NineSliceSprite> keep(given);  // survives the frame runScene steps
    EXPECT_EQ(given->getCapInsets(), Rect(10, 10, 40, 40));
    EXPECT_EQ(given->getContentSize(), Size(60, 60));
    // A zero rectangle means no insets given and falls back to thirds, 60 / 3 = 20. Without .9 in
    // the name, the picture keeps its full 60 x 60.
    EXPECT_EQ(NineSliceSprite::create(marco, Rect::ZERO)->getCapInsets(), Rect(20, 20, 20, 20));
    EXPECT_EQ(NineSliceSprite::create(writablePath() + "none.9.png"), nullptr);

    Scene* scene = Scene::create();
    runScene(scene);
    scene->addChild(given);
    EXPECT_NE(scene->dump().find("NineSliceSprite pos=(0,0) size=(60,60) texture=\"" + marco + "\" insets=(10,10,40,40)"),
              std::string::npos);
}
