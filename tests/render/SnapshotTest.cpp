/*
 * Compares a composed scene with a stored reference picture, and first tests the comparison itself
 * on small buffers. The scene combines gradients, slices, labels, sprites, clipping and line
 * drawing in a window of fixed size; it is run and then rendered once. Moving a node, changing a
 * colour or altering the add order where nodes overlap changes the picture and so calls for a new
 * reference.
 */
#include <gtest/gtest.h>

#include "engine/ClippingNode.h"
#include "engine/ColorLayer.h"
#include "engine/DrawNode.h"
#include "engine/GradientLayer.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/PictureSnapshot.h"

using namespace engine;

namespace {

TEST(PictureCompare, ToleranceCountsPixelsOffByMoreThanTheChannelLimit) {
    // Sixteen pixels of four bytes, with every channel at 100.
    const Bytes base(4 * 4 * 4, 100);
    struct Case {
        const char* name;
        int changedPixels;
        int delta;
        long expectDiffering;
    } cases[] = {
        {"identical", 0, 0, 0},
        {"within the channel limit", 16, 8, 0},
        {"one pixel off", 1, 40, 1},
        {"a block off", 6, 40, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes other = base;
        // Changes only the second byte, green, of pixel i, so one channel is enough to make a
        // pixel differ.
        for (int i = 0; i < c.changedPixels; ++i) other[i * 4 + 1] = static_cast<std::uint8_t>(100 + c.delta);
        PictureDifference d = comparePictures(base, 4, 4, other, 4, 4, 10);
        EXPECT_TRUE(d.sameSize);
        // The channel limit is 10: a change of 8 in all sixteen pixels counts none, while 40
        // counts each changed pixel once.
        EXPECT_EQ(d.differing, c.expectDiffering);
        EXPECT_EQ(d.total, 16);
    }
    // 8 x 2 has as many bytes as 4 x 4, so the sizes must be compared by width and height and not
    // by buffer length.
    EXPECT_FALSE(comparePictures(base, 4, 4, base, 8, 2, 10).sameSize);
    // Fully transparent pixels match whatever colour they carry.
    Bytes clear(16, 0), clearRed(16, 0);
    // Red differs by 255 with a limit of 0, yet alpha is 0 in both, so nothing may be counted.
    clearRed[0] = 255;
    EXPECT_EQ(comparePictures(clear, 2, 2, clearRed, 2, 2, 0).differing, 0);
}

class SnapshotTest : public EngineTest {
protected:
    engine::Size frameSize() const override { return engine::Size(320, 240); }
};

// One scene with every kind the renderer draws, from the project's own pictures and fonts.
TEST_F(SnapshotTest, EngineNodesScene) {
    Scene* scene = Scene::create();
    GradientLayer* band = GradientLayer::create(Color4B(20, 40, 90, 255), Color4B(5, 10, 30, 255));
    scene->addChild(band, -1);

    NineSliceSprite* frame = NineSliceSprite::create("whitepixel.9.png");
    ASSERT_NE(frame, nullptr);
    frame->setContentSize(Size(200, 90));
    frame->setPosition(160, 170);
    frame->setColor(Color3B(40, 70, 140));
    scene->addChild(frame);

    Label* title = Label::createWithTTF("Bracket Bucks BB$ 1,250", "fonts/ITCAvantGardeStd-Demi.otf", 20);
    title->setTextColor(Color4B(255, 220, 60, 255));
    title->setPosition(160, 185);
    scene->addChild(title);
    Label* wrapped = Label::createWithTTF("Pick the winner of every match in the round", "fonts/ITCAvantGardeStd-Bk.otf",
                                          13, Size(180, 0), TextHAlignment::Center);
    wrapped->setPosition(160, 150);
    scene->addChild(wrapped);

    Sprite* rotated = Sprite::create();
    rotated->setTextureRect(Rect(0, 0, 40, 20));
    rotated->setColor(Color3B(220, 60, 60));
    rotated->setRotation(30);
    rotated->setPosition(60, 60);
    scene->addChild(rotated);

    DrawNode* circle = DrawNode::create();
    circle->drawSolidCircle(Vec2(0, 0), 30, 0, 40, 1, 1, Color4F::WHITE);
    ClippingNode* avatar = ClippingNode::create(circle);
    avatar->setPosition(160, 60);
    avatar->setCascadeOpacityEnabled(true);
    GradientLayer* face = GradientLayer::create(Color4B(90, 200, 120, 255), Color4B(20, 80, 160, 255), Vec2(1, -1));
    face->setContentSize(Size(80, 80));
    // Centres the 80-point face on the clipping node's origin, where the stencil circle of radius
    // 30 is centred too, so the face overfills the circle on every side.
    face->setPosition(-40, -40);
    avatar->addChild(face);
    scene->addChild(avatar);

    Sprite* progress = Sprite::create("circular_progress.png");
    ASSERT_NE(progress, nullptr);
    progress->setPosition(270, 180);
    progress->setFlippedX(true);
    progress->setOpacity(180);
    progress->setScale(0.6f);
    scene->addChild(progress);

    DrawNode* lines = DrawNode::create();
    lines->drawSegment(Vec2(220, 30), Vec2(300, 90), 3, Color4F(1, 1, 1, 0.8f));
    // Shares its corners with the segment's ends, so the segment is the rectangle's diagonal.
    lines->drawRect(Vec2(220, 30), Vec2(300, 90), Color4F(1, 0.5f, 0, 1));
    scene->addChild(lines);

    ColorLayer* veil = ColorLayer::create(Color4B(0, 0, 0, 100), 320, 20);
    // Covers the full width and the lowest 20 points, darkening what is beneath by 100/255.
    scene->addChild(veil, 5);

    runScene(scene);
    EXPECT_TRUE(pictureMatches(Renderer::renderRunningScene(), "render/engine_nodes.png"));
}

}  // namespace
