/*
 * Renders small node trees off screen and checks chosen pixels of the result. A test hangs its
 * nodes under root(), draw() turns that tree into a picture on a black background, and
 * EXPECT_PIXEL compares world points, with y up, against expected colours. Probes sit just inside
 * and just outside a computed edge, so a shift of a few points shows up as the wrong colour. Tests
 * that loop over cases empty the root first, because the fixture keeps the same root for the whole
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/ColorLayer.h"
#include "engine/DrawNode.h"
#include "engine/GradientLayer.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Ref.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "tests/render/RenderTestScenes.h"

using namespace engine;
using rendertest::near;
using rendertest::text;

namespace {

// This is also the background draw() uses, so expecting black at a point means that nothing was
// drawn there.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

::testing::AssertionResult pixelIs(const RenderImage& image, float x, float y, const Color4B& want) {
    // Reads by world coordinates, y up, unlike pixel(), whose rows run from the top. near() is
    // called with its default tolerance of 3 per channel, which absorbs rounding in blending.
    const Color4B got = image.pixelAtWorld(x, y);
    if (near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << "," << y << ") got " << text(got) << ", want " << text(want);
}
// A macro rather than a plain call, so that a failure is reported at the line of the probe and not
// inside a helper.
#define EXPECT_PIXEL(image, x, y, colour) EXPECT_TRUE(pixelIs((image), (x), (y), (colour)))

class RendererTest : public EngineTest {
protected:
    // A root that holds the test's nodes; drawn at 200 x 200 on black.
    Node* root() {
        // Created on first use and then held by root_, so every call within a test returns the
        // same node and several draws can share one tree.
        if (!root_) root_ = Node::create();
        return root_.get();
    }
    RenderImage draw(int w = 200, int h = 200) { return Renderer::render(root(), w, h, kBlack); }

    RefPtr<Node> root_;
};

TEST_F(RendererTest, ColourLayerFillsItsBoxWithYUp) {
    // At (20, 10) with size 50 x 20 the layer spans x 20..70 and y 10..30. The points (21, 11) and
    // (69, 29) are one inside opposite corners, while 19, 71 and 31 fall just past the left, right
    // and top edges.
    ColorLayer* layer = ColorLayer::create(Color4B(10, 200, 30, 255), 50, 20);
    layer->setPosition(20, 10);  // placed by its lower-left corner
    root()->addChild(layer);
    RenderImage image = draw();
    ASSERT_TRUE(image.isValid());
    EXPECT_PIXEL(image, 21, 11, Color4B(10, 200, 30, 255));
    EXPECT_PIXEL(image, 69, 29, Color4B(10, 200, 30, 255));
    EXPECT_PIXEL(image, 19, 11, kBlack);
    EXPECT_PIXEL(image, 71, 11, kBlack);
    EXPECT_PIXEL(image, 21, 31, kBlack);
    // World y up: the layer sits at the bottom rows of the picture.
    EXPECT_TRUE(near(image.pixel(21, 199 - 11), Color4B(10, 200, 30, 255)));
    // Row 11 from the top is world y 188, far above the layer, so a picture drawn upside down
    // would fail here.
    EXPECT_TRUE(near(image.pixel(21, 11), kBlack));
}

TEST_F(RendererTest, SpriteCornersFollowRotationFlipsAndScale) {
    // Four different colours make each turn and flip distinguishable. Centred on (100, 100), the
    // 40-point sprite spans 80..120, so the probes at 85 and 115 are well within their quadrants
    // and those at 78 and 122 are 2 points outside.
    Texture* tex = rendertest::quadrantTexture("test:quadrants", 40, 40, kRed, kGreen, kBlue, kYellow);
    ASSERT_NE(tex, nullptr);
    struct Case {
        const char* name;
        float rotation;
        bool flipX, flipY;
        float scaleX;
        Color4B tl, tr, bl, br;  // seen at the world quadrants around the sprite's centre
    } cases[] = {
        {"plain", 0, false, false, 1, kRed, kGreen, kBlue, kYellow},
        {"90 clockwise", 90, false, false, 1, kBlue, kRed, kYellow, kGreen},
        {"180", 180, false, false, 1, kYellow, kBlue, kGreen, kRed},
        {"-90", -90, false, false, 1, kGreen, kYellow, kRed, kBlue},
        {"flipped x", 0, true, false, 1, kGreen, kRed, kYellow, kBlue},
        {"flipped y", 0, false, true, 1, kBlue, kYellow, kRed, kGreen},
        {"negative x scale", 0, false, false, -1, kGreen, kRed, kYellow, kBlue},
        {"45 degrees", 45, false, false, 1, kBlue, kGreen, kYellow, kRed},  // points left/top/right/bottom below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's sprite; otherwise it would still be drawn beneath the new one
        // and could colour the points expected to be black.
        root()->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(tex);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(100, 100);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setScaleX(c.scaleX);
        root()->addChild(sprite);
        RenderImage image = draw();
        // The quadrants now lie on the axes, so this case has its own probes and leaves the four
        // colours of its row unread. The half diagonal is 20 x 1.414 = 28.3, which puts a point 18
        // from the centre inside a quadrant.
        if (c.rotation == 45) {
            // Turned 45 degrees clockwise, the top-left quadrant points up, top-right right, and so on.
            EXPECT_PIXEL(image, 100, 118, kRed);
            EXPECT_PIXEL(image, 118, 100, kGreen);
            EXPECT_PIXEL(image, 82, 100, kBlue);
            EXPECT_PIXEL(image, 100, 82, kYellow);
            EXPECT_PIXEL(image, 121, 121, kBlack);  // the old corner is now outside
            continue;
        }
        EXPECT_PIXEL(image, 85, 115, c.tl);
        EXPECT_PIXEL(image, 115, 115, c.tr);
        EXPECT_PIXEL(image, 85, 85, c.bl);
        EXPECT_PIXEL(image, 115, 85, c.br);
        EXPECT_PIXEL(image, 78, 100, kBlack);
        EXPECT_PIXEL(image, 100, 122, kBlack);
    }
}

TEST_F(RendererTest, TextureRectIsStretchedToTheContentSize) {
    Texture* tex = rendertest::quadrantTexture("test:quadrants", 40, 40, kRed, kGreen, kBlue, kYellow);
    Sprite* sprite = Sprite::createWithTexture(tex, Rect(20, 0, 20, 20));  // the top-right quadrant
    // Set after creation, so the 20 x 20 source area is stretched to 100 x 30 instead of setting
    // the size itself. With the anchor at zero the sprite covers x 10..110 and y 10..40.
    sprite->setContentSize(Size(100, 30));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(10, 10);
    root()->addChild(sprite);
    RenderImage image = draw();
    // Two opposite corners and a point near the middle must all be green; a neighbouring quadrant
    // leaking into the stretched area would show red, blue or yellow.
    for (Vec2 p : {Vec2(11, 11), Vec2(109, 39), Vec2(60, 25)}) EXPECT_PIXEL(image, p.x, p.y, kGreen);
    EXPECT_PIXEL(image, 111, 25, kBlack);
}

TEST_F(RendererTest, TintMultipliesTheTextureAndASpriteWithoutOneIsItsColour) {
    // White above and yellow below: white shows the tint itself, and yellow shows that the
    // channels are multiplied.
    Texture* tex = rendertest::quadrantTexture("test:white", 20, 20, kWhite, kWhite, kYellow, kYellow);
    Sprite* tinted = Sprite::createWithTexture(tex);
    tinted->setPosition(50, 50);
    tinted->setColor(Color3B(255, 128, 0));
    root()->addChild(tinted);
    Sprite* plain = Sprite::create();
    // Without a texture the rectangle supplies the sprite's size, 20 x 10 here. Centred on y 150
    // it ends at 155, so the probe at 157 is black.
    plain->setTextureRect(Rect(0, 0, 20, 10));
    plain->setColor(Color3B(0, 0, 200));
    plain->setPosition(150, 150);
    root()->addChild(plain);
    RenderImage image = draw();
    EXPECT_PIXEL(image, 45, 55, Color4B(255, 128, 0, 255));
    // Per channel: 255 x 255, 255 x 128 and 0 x 0, each over 255, give (255, 128, 0). The tint has
    // no blue, so the result equals the one over white.
    EXPECT_PIXEL(image, 45, 45, Color4B(255, 128, 0, 255));  // yellow x orange
    EXPECT_PIXEL(image, 150, 150, Color4B(0, 0, 200, 255));
    EXPECT_PIXEL(image, 150, 157, kBlack);
}

TEST_F(RendererTest, ZOrderDrawsNegativeChildrenUnderTheNodeAndLaterSiblingsOnTop) {
    // All three overlap at (100, 100).
    ColorLayer* parent = ColorLayer::create(kBlue, 60, 60);
    // The parent spans 70..130. Child positions are relative to its lower-left corner, so the red
    // layer spans 60..140 and the green one 90..110.
    parent->setPosition(70, 70);
    ColorLayer* under = ColorLayer::create(kRed, 80, 80);  // larger: shows around the parent
    under->setPosition(-10, -10);
    ColorLayer* over = ColorLayer::create(kGreen, 20, 20);
    over->setPosition(20, 20);
    // The top layer is added first, so that the z values and not the order of adding must decide
    // what is drawn last.
    parent->addChild(over, 1);
    parent->addChild(under, -1);
    root()->addChild(parent);
    RenderImage image = draw();
    EXPECT_PIXEL(image, 100, 100, kGreen);
    EXPECT_PIXEL(image, 75, 75, kBlue);
    EXPECT_PIXEL(image, 65, 65, kRed);

    // Same z: the later sibling covers the earlier; a raised z puts the earlier one on top.
    root()->removeAllChildren();
    ColorLayer* first = ColorLayer::create(kRed, 50, 50);
    ColorLayer* second = ColorLayer::create(kYellow, 50, 50);
    first->setPosition(80, 80);
    second->setPosition(90, 90);
    root()->addChild(first);
    root()->addChild(second);
    EXPECT_PIXEL(draw(), 100, 100, kYellow);
    // The z order changes after a picture has already been drawn, so the next draw has to sort the
    // children again. The layers span 80..130 and 90..140, and (100, 100) is in both.
    first->setLocalZOrder(2);
    EXPECT_PIXEL(draw(), 100, 100, kRed);
}

TEST_F(RendererTest, HiddenNodesAndTheirSubtreesAreSkipped) {
    ColorLayer* hidden = ColorLayer::create(kRed, 100, 100);
    ColorLayer* child = ColorLayer::create(kGreen, 10, 10);
    child->setPosition(5, 5);
    hidden->addChild(child);
    hidden->setVisible(false);
    root()->addChild(hidden);
    RenderImage image = draw();
    EXPECT_PIXEL(image, 50, 50, kBlack);
    // The child spans 5..15 and is itself visible; it must vanish because its parent is hidden.
    EXPECT_PIXEL(image, 8, 8, kBlack);
}

TEST_F(RendererTest, OpacityCascadesOnlyWhereEnabled) {
    struct Case {
        bool parentCascades;
        std::uint8_t parentOpacity, childOpacity;
        int expectedGrey;
    } cases[] = {
        {true, 128, 255, 128},
        {true, 200, 100, 200 * 100 / 255},  // the busy overlay's 78
        {false, 128, 255, 255},
        {true, 0, 255, 0},
    };
    // An untextured sprite with its colour left alone is white, so on black its grey level equals
    // its effective opacity. For 200 over 100 that is 200 x 100 / 255 = 78; without cascading the
    // parent's 128 has no effect and the child stays at 255.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.parentOpacity) + (c.parentCascades ? " cascading" : " not cascading"));
        root()->removeAllChildren();
        Node* parent = Node::create();
        parent->setCascadeOpacityEnabled(c.parentCascades);
        parent->setOpacity(c.parentOpacity);
        Sprite* child = Sprite::create();
        child->setTextureRect(Rect(0, 0, 40, 40));
        child->setOpacity(c.childOpacity);
        child->setPosition(100, 100);
        parent->addChild(child);
        root()->addChild(parent);
        const Color4B got = draw().pixelAtWorld(100, 100);
        // Two levels of slack allow for rounding when opacities are multiplied and then blended.
        EXPECT_NEAR(got.r, c.expectedGrey, 2);
        // Blending over an opaque background leaves the picture opaque, even where the sprite is
        // half transparent or has opacity 0.
        EXPECT_EQ(got.a, 255);
    }
}

TEST_F(RendererTest, ClippingKeepsTheStencilAreaAndFollowsTheClippingNode) {
    struct Case {
        const char* name;
        bool circle;
        bool inverted;
        Vec2 inside, outside;  // world points that must show the content / the background
    } cases[] = {
        // The clipping node sits at (50, 50) scaled by 2, so the stencil (0..20 local, or a circle
        // of radius 10 about (10, 10)) covers 50..90 in world space.
        {"rect", false, false, Vec2(52, 88), Vec2(92, 70)},
        {"rect inverted", false, true, Vec2(100, 120), Vec2(70, 70)},
        {"circle", true, false, Vec2(70, 70), Vec2(53, 53)},  // the corner of its box is outside the circle
        {"circle inverted", true, true, Vec2(53, 53), Vec2(70, 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->removeAllChildren();
        // The stencil is given in the clipping node's local space and does not get a position of
        // its own, so it must follow the node's move and scale to land at 50..90.
        DrawNode* stencil = DrawNode::create();
        if (c.circle) stencil->drawSolidCircle(Vec2(10, 10), 10, 0, 32, 1, 1, Color4F::WHITE);
        else stencil->drawSolidRect(Vec2(0, 0), Vec2(20, 20), Color4F::WHITE);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->setPosition(50, 50);
        clip->setScale(2);
        // Content covering the whole picture in the clipping node's space.
        ColorLayer* content = ColorLayer::create(kGreen, 200, 200);
        // In world space the content starts at 50 - 25 x 2 = 0 and is 400 wide, so it covers the
        // whole picture. Any black pixel is therefore due to the clipping and not to missing
        // content.
        content->setPosition(-25, -25);
        clip->addChild(content);
        root()->addChild(clip);
        RenderImage image = draw();
        // The scaled circle has its centre at (70, 70) and radius 20. The point (53, 53) is 17 x
        // 1.414 = 24 away, so it is outside the circle yet inside its 50..90 box, which tells a
        // true circle from a rectangular clip.
        EXPECT_PIXEL(image, c.inside.x, c.inside.y, kGreen);
        EXPECT_PIXEL(image, c.outside.x, c.outside.y, kBlack);
    }
}

TEST_F(RendererTest, ClippingDoesNotReachSiblingsDrawnAfterIt) {
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F::WHITE);
    ClippingNode* clip = ClippingNode::create(stencil);
    // The red content is far larger than its 10 x 10 stencil, so red at (50, 50) would mean it was
    // not clipped.
    clip->addChild(ColorLayer::create(kRed, 200, 200));
    root()->addChild(clip);
    ColorLayer* after = ColorLayer::create(kBlue, 50, 50);
    // Placed wholly outside the stencil: if the clip were still in force after its node, this
    // layer would not appear at all.
    after->setPosition(100, 100);
    root()->addChild(after);
    RenderImage image = draw();
    EXPECT_PIXEL(image, 5, 5, kRed);
    EXPECT_PIXEL(image, 50, 50, kBlack);
    EXPECT_PIXEL(image, 120, 120, kBlue);
}

TEST_F(RendererTest, ScrollViewShowsItsContainerOnlyInsideTheViewWhenClipping) {
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        root()->removeAllChildren();
        ScrollView* view = ScrollView::create(Size(60, 60));
        view->setPosition(70, 70);
        view->setClippingToBounds(clipping);
        // The point (100, 140) lies above the view but within the 200-high content, so it is the
        // clipping flag alone that decides between black and green there.
        view->addChild(ColorLayer::create(kGreen, 60, 200));  // taller than the view
        root()->addChild(view);
        RenderImage image = draw();
        EXPECT_PIXEL(image, 100, 100, kGreen);
        EXPECT_PIXEL(image, 100, 140, clipping ? kBlack : kGreen);
    }
}

TEST_F(RendererTest, NineSliceKeepsItsCornersAndStretchesTheCentre) {
    // A 30-pixel square with a 10-pixel red frame, so the centre rectangle passed below matches
    // the green area exactly. Going through a file also means the slices come from a decoded
    // picture.
    ASSERT_TRUE(rendertest::framedPicture(30, 10, kRed, kGreen).writePng(writablePath() + "frame.png"));
    NineSliceSprite* frame = NineSliceSprite::create(writablePath() + "frame.png", Rect(10, 10, 10, 10));
    ASSERT_NE(frame, nullptr);
    frame->setContentSize(Size(120, 60));
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(40, 40);
    root()->addChild(frame);
    RenderImage image = draw();
    // Corners and edges stay 10 points wide; plain stretching would make them 40 and 20.
    EXPECT_PIXEL(image, 45, 45, kRed);
    EXPECT_PIXEL(image, 155, 95, kRed);
    EXPECT_PIXEL(image, 100, 45, kRed);
    // The sprite spans x 40..160 and y 40..100. This point is 15 in from the left, past a 10-point
    // edge, whereas a plain fourfold stretch would carry red as far as x 80.
    EXPECT_PIXEL(image, 55, 70, kGreen);
    // Checks the same from the other side: 15 in from both the right and the bottom edge.
    EXPECT_PIXEL(image, 145, 55, kGreen);
    EXPECT_PIXEL(image, 100, 70, kGreen);
    EXPECT_PIXEL(image, 161, 70, kBlack);
}

// Thirds of a 10-pixel picture fall between pixels; each slice still shows its own part of it.
TEST_F(RendererTest, NineSliceAtFractionalThirdsStretchesTheWholeCentre) {
    // Columns: 0-2 red, 3-4 blue, 5-6 yellow, 7-9 red; the centre third is 3.33..6.67.
    RefPtr<Node> picture(Node::create());
    // The red layer is added first and so lies below the two narrow columns, leaving red at 0-2
    // and 7-9.
    picture->addChild(ColorLayer::create(kRed, 10, 10));
    ColorLayer* left = ColorLayer::create(kBlue, 2, 10);
    left->setPosition(3, 0);
    picture->addChild(left);
    ColorLayer* right = ColorLayer::create(kYellow, 2, 10);
    right->setPosition(5, 0);
    picture->addChild(right);
    // Rendered at one pixel per point, so the column edges fall on whole pixels and the file holds
    // unmixed colours.
    ASSERT_TRUE(Renderer::render(picture.get(), 10, 10).writePng(writablePath() + "columns.png"));

    NineSliceSprite* frame = NineSliceSprite::create(writablePath() + "columns.png", Rect::ZERO);
    ASSERT_NE(frame, nullptr);
    // The corners keep their 3.33 points, so the centre grows from 3.33 to 93.33, which is the
    // factor 28.
    frame->setContentSize(Size(100, 100));
    frame->setAnchorPoint(Vec2::ZERO);
    root()->addChild(frame);
    RenderImage image = draw(100, 100);
    // The centre's pixel 5 starts at 3.33 + (5 - 3.33) x 28 = 50.
    EXPECT_PIXEL(image, 1, 50, kRed);
    // Going back to the source, 3.33 + (35 - 3.33) / 28 = 4.46 is in the blue columns, and x 65
    // maps to 5.54 in the yellow ones. Rounding the slices to whole pixels would move the boundary
    // away from 50.
    EXPECT_PIXEL(image, 35, 50, kBlue);
    EXPECT_PIXEL(image, 65, 50, kYellow);
    EXPECT_PIXEL(image, 98, 50, kRed);
}

TEST_F(RendererTest, GradientRunsFromStartAtTheTopToEndAtTheBottom) {
    GradientLayer* g = GradientLayer::create(kRed, kBlue);
    g->setContentSize(Size(200, 200));
    root()->addChild(g);
    RenderImage image = draw();
    // World y 199 is the top row. A pixel is sampled half a step in from the edge, so the colour
    // is already slightly mixed and not pure red.
    EXPECT_PIXEL(image, 100, 199, Color4B(254, 0, 1, 255));
    EXPECT_PIXEL(image, 100, 0, Color4B(1, 0, 254, 255));
    const Color4B mid = image.pixelAtWorld(100, 100);
    EXPECT_NEAR(mid.r, 128, 3);
    EXPECT_NEAR(mid.b, 128, 3);

    // Changes the direction on a layer that has already been drawn; the second picture must use
    // the new vector and not the earlier one.
    g->setVector(Vec2(1, 0));  // start at the left
    RenderImage sideways = draw();
    EXPECT_PIXEL(sideways, 0, 100, Color4B(254, 0, 1, 255));
    EXPECT_PIXEL(sideways, 199, 100, Color4B(1, 0, 254, 255));
}

TEST_F(RendererTest, DrawNodePrimitivesLandWhereRecorded) {
    DrawNode* d = DrawNode::create();
    // The node's own position shifts everything recorded in it by 10, so the red rectangle lands
    // at 10..30 and the dot's centre at (110, 110).
    d->setPosition(10, 10);
    d->drawSolidRect(Vec2(0, 0), Vec2(20, 20), Color4F(1, 0, 0, 1));
    d->drawDot(Vec2(100, 100), 10, Color4F(0, 1, 0, 1));
    d->drawSegment(Vec2(0, 150), Vec2(150, 150), 3, Color4F(0, 0, 1, 1));
    d->drawPolygon({Vec2(150, 0), Vec2(180, 0), Vec2(180, 30)}, Color4F(1, 1, 0, 1), 0, Color4F::WHITE);
    root()->addChild(d);
    RenderImage image = draw();
    EXPECT_PIXEL(image, 20, 20, kRed);
    EXPECT_PIXEL(image, 110, 110, kGreen);
    // The dot has radius 10 and this point is 11 above its centre.
    EXPECT_PIXEL(image, 110, 121, kBlack);
    EXPECT_PIXEL(image, 80, 160, kBlue);
    // The segment runs along y 160, and 164 is beyond its 3 points on either side.
    EXPECT_PIXEL(image, 80, 164, kBlack);
    // The triangle's corners land at (160, 10), (190, 10) and (190, 40). Its slanted side joins
    // the first and last, so (185, 15) is below that side and inside, while (165, 35) is above it
    // and outside.
    EXPECT_PIXEL(image, 185, 15, kYellow);
    EXPECT_PIXEL(image, 165, 35, kBlack);
}

TEST_F(RendererTest, BrokenNodesDoNotStopTheRestOfTheDrawing) {
    // A zero scale has no inverse and invalid UTF-8 is refused by Cairo; neither may end the frame.
    ColorLayer* flat = ColorLayer::create(kRed, 50, 50);
    flat->setScale(0);
    root()->addChild(flat);
    // The bytes ff and fe do not occur in UTF-8, and c3 opens a two-byte character that the string
    // ends without completing.
    Label* bad = Label::createWithTTF("ok \xff\xfe bytes\xc3", "fonts/ITCAvantGardeStd-Bk.otf", 20);
    bad->setPosition(100, 150);
    root()->addChild(bad);
    ColorLayer* after = ColorLayer::create(kBlue, 20, 20);
    after->setPosition(100, 50);
    root()->addChild(after);
    RenderImage image = draw();
    // This layer is added last, so its colour shows that drawing went on past both of the earlier
    // nodes.
    EXPECT_PIXEL(image, 110, 60, kBlue);
    EXPECT_PIXEL(image, 10, 10, kBlack);
    rendertest::Ink ink = rendertest::inkBox(image, kBlack);
    // The blue layer fills image rows 130..149, so ink starting above row 60 can only come from
    // the label, which is centred near row 50.
    EXPECT_LT(ink.minY, 60) << "the label drew nothing";
}

// The label's ink stays inside its box, and the widest line's ink spans about the measured width.
TEST_F(RendererTest, LabelInkStaysInsideItsLaidOutBox) {
    struct Case {
        const char* font;
        float size;
        std::string text;
        Size dimensions;
        TextHAlignment h;
    } cases[] = {
        {"fonts/ITCAvantGardeStd-Demi.otf", 30, "Bracket Bucks", Size::ZERO, TextHAlignment::Left},
        {"fonts/ITCAvantGardeStd-Bk.otf", 24, "eight in a row, all correct", Size(150, 0), TextHAlignment::Center},
        {"fonts/EurostileLTStd-DemiOblique.otf", 22, "Right\nand wrapped words", Size(160, 0), TextHAlignment::Right},
        {"fonts/ITC_Avant_Garde_Gothic_Std_30.fnt", 0, "Bitmap name", Size::ZERO, TextHAlignment::Left},
        {"fonts/ITCAvantGardeStd-Md.otf", 20, "centred in a box", Size(180, 120), TextHAlignment::Center},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        root()->removeAllChildren();
        // A size of 0 marks the bitmap-font case, whose factory takes neither a size nor
        // dimensions.
        Label* label = c.size > 0 ? Label::createWithTTF(c.text, c.font, c.size, c.dimensions, c.h,
                                                         TextVAlignment::Center)
                                  : Label::createWithBMFont(c.font, c.text, c.h);
        ASSERT_NE(label, nullptr);
        label->setTextColor(kWhite);
        label->setPosition(100, 100);
        root()->addChild(label);
        RenderImage image = draw();
        rendertest::Ink ink = rendertest::inkBox(image, kBlack);
        ASSERT_FALSE(ink.empty());
        // The box is in the parent's space, which equals world space because the root is left at
        // the origin.
        const Rect box = label->getBoundingBox();
        // Image rows are top-down; allow a pixel for anti-aliasing and a little for glyph overhang.
        const float slack = 2.f;
        EXPECT_GE(ink.minX, box.getMinX() - slack);
        // maxX is the index of the last inked pixel, so adding 1 gives its right edge, comparable
        // with the box. The vertical checks also subtract the box from the picture height of 200
        // to turn y up into rows from the top.
        EXPECT_LE(ink.maxX + 1, box.getMaxX() + slack);
        EXPECT_GE(ink.minY, 200 - box.getMaxY() - slack);
        EXPECT_LE(ink.maxY + 1, 200 - box.getMinY() + slack);
        // Drawing and layout agree: the ink is about as wide as the widest measured line.
        EXPECT_NEAR(ink.maxX + 1 - ink.minX, label->getLayout().width, 0.12f * c.size + 4.f);
        // Only half the height is required, since glyphs do not fill their lines from top to
        // bottom.
        EXPECT_GE(ink.maxY + 1 - ink.minY, 0.5f * label->getLayout().height);
    }
}

TEST_F(RendererTest, PngRoundTripKeepsThePixels) {
    ColorLayer* layer = ColorLayer::create(Color4B(12, 34, 56, 255), 30, 30);
    root()->addChild(layer);
    ColorLayer* glass = ColorLayer::create(Color4B(200, 100, 0, 128), 30, 30);
    glass->setPosition(15, 15);
    root()->addChild(glass);
    // On a transparent background the picture holds opaque, half-transparent, overlapping and
    // empty pixels, so alpha has to survive the file as well as colour.
    RenderImage image = Renderer::render(root(), 64, 48, Color4B(0, 0, 0, 0));
    const std::string path = writablePath() + "shot.png";
    ASSERT_TRUE(image.writePng(path));
    RefPtr<Image> back(new Image());
    back->release();
    ASSERT_TRUE(back->initWithFile(path));
    EXPECT_EQ(back->getWidth(), 64);
    EXPECT_EQ(back->getHeight(), 48);
    // Compared byte for byte with no tolerance, because PNG is lossless.
    EXPECT_EQ(back->getPixels(), image.rgba());
    // writePng does not create missing folders; it reports the failure through its result.
    EXPECT_FALSE(image.writePng(writablePath() + "no/such/folder/shot.png"));
}

}  // namespace
