/*
 * Drives a pan and zoom layer with simulated fingers and checks its position, scale and number of
 * held touches. SetUp puts a new layer with a touch rectangle of 750 x 1334 into a running scene,
 * so each test starts at position (0, 0) and scale 1. The tests cover the limits on scale and
 * position, one-finger panning, pinching, the glide after a release and the switch that ignores
 * touches. Each finger has its own id, and its touchDown has to come before its moves and its
 * release.
 */
#include "engine/Scene.h"
#include "tests/support/EngineTest.h"
#include "widgets/PanZoomLayer.h"

using namespace engine;

namespace {

class PanZoomLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = PanZoomLayer::create();
        layer->settouchRect(Rect(0, 0, 750, 1334));
        Scene* scene = Scene::create();
        scene->addChild(layer);
        runScene(scene);
    }
    PanZoomLayer* layer = nullptr;
};

TEST_F(PanZoomLayerTest, ScaleStaysWithinItsLimits) {
    struct Case {
        float min, max, requested, expected;
    };
    // The last case has its limits crossed. A request of 1 is raised to the minimum of 3 and then
    // cut to the maximum of 2, so the maximum has the final word.
    for (const Case& c : {Case{0.1f, 8.f, 20.f, 8.f}, Case{0.1f, 8.f, 0.01f, 0.1f}, Case{0.1f, 8.f, 2.5f, 2.5f},
                          Case{3.f, 2.f, 1.f, 2.f}}) {
        layer->setMinScale(c.min);
        layer->setMaxScale(c.max);
        layer->setScale(c.requested);
        EXPECT_FLOAT_EQ(layer->getScale(), c.expected) << c.requested << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST_F(PanZoomLayerTest, OneFingerPansAnywhereWithoutBounds) {
    touchDown(1, Vec2(100, 100));
    touchMove(1, Vec2(150, 120));
    EXPECT_EQ(layer->getPosition(), Vec2(50, 20));
    touchMove(1, Vec2(-600, -900));  // outside the touch rectangle: this move counts for nothing
    EXPECT_EQ(layer->getPosition(), Vec2(50, 20));
    touchUp(1, Vec2(-600, -900));

    // This finger's moves and its release all lie outside the rectangle. It must be let go all the
    // same, or a later single finger would be taken for the second one of a pinch.
    touchDown(2, Vec2(700, 1300));
    touchMove(2, Vec2(-1300, 1300));
    touchMove(2, Vec2(-1200, 1300));
    touchUp(2, Vec2(-1200, 1300));
    EXPECT_EQ(layer->heldTouchCount(), 0u);
}

TEST_F(PanZoomLayerTest, TouchBegunOutsideTheRectangleMovesNothing) {
    layer->settouchRect(Rect(0, 0, 300, 300));
    touchDown(1, Vec2(500, 500));
    // Both moves are inside the rectangle, but a touch that began outside is not picked up on its
    // way in.
    touchMove(1, Vec2(200, 200));
    touchMove(1, Vec2(100, 100));
    touchUp(1, Vec2(100, 100));
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    EXPECT_EQ(layer->heldTouchCount(), 0u);
}

TEST_F(PanZoomLayerTest, PanBoundsClampThePosition) {
    // Keeps x within [-750, 0] and y within [-1334, 0] at scale 1.
    layer->SetPanBoundsRect(Rect(-1500, -2668, 1500, 2668));
    // The limits follow from the 750 x 1334 window: -1500 + 750 = -750 and -2668 + 1334 = -1334,
    // with 0 at the other end.
    layer->setPosition(Vec2(100, 50));
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    layer->setPosition(Vec2(-2000, -2000));
    EXPECT_EQ(layer->getPosition(), Vec2(-750, -1334));
    layer->setPosition(Vec2(-300, -400));
    EXPECT_EQ(layer->getPosition(), Vec2(-300, -400));
    touchDown(1, Vec2(100, 100));
    touchMove(1, Vec2(700, 100));
    // The drag of 600 points would take x from -300 to 300, so it stops at 0. The y value was
    // within bounds and stays.
    EXPECT_EQ(layer->getPosition(), Vec2(0, -400));
    touchUp(1, Vec2(700, 100));
}

TEST_F(PanZoomLayerTest, PinchZoomsAroundTheFingersAndStopsAtTheMaximum) {
    touchDown(1, Vec2(300, 600));
    touchDown(2, Vec2(400, 600));
    // The distance grows from 100 to 200 points, which doubles the scale.
    touchMove(2, Vec2(500, 600));  // the fingers twice as far apart
    EXPECT_FLOAT_EQ(layer->getScale(), 2.f);
    // The point under the fingers' former middle is still under it.
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(350, 600)).fuzzyEquals(Vec2(350, 600), 0.01f));
    // At scale 2 the point (350, 600) lies at (700, 1200) from the layer's origin, so the origin
    // has to move to (-350, -600) to keep it in place.
    EXPECT_EQ(layer->getPosition(), Vec2(-350, -600));
    layer->setMaxScale(3.f);
    // The distance goes from 200 to 490 points, which would make the scale 2 x 2.45 = 4.9; the
    // maximum of 3 cuts it off.
    touchMove(1, Vec2(10, 600));
    touchMove(2, Vec2(740, 600));
    EXPECT_FLOAT_EQ(layer->getScale(), 3.f);
    touchUp(1, Vec2(10, 600));
    touchUp(2, Vec2(740, 600));
    EXPECT_EQ(layer->heldTouchCount(), 0u);
}

TEST_F(PanZoomLayerTest, CancelledTouchIsLetGo) {
    touchDown(1, Vec2(300, 600));
    touchCancel(1, Vec2(300, 600));
    EXPECT_EQ(layer->heldTouchCount(), 0u);
    // A new single finger pans instead of zooming against the lost one.
    touchDown(2, Vec2(400, 600));
    touchMove(2, Vec2(450, 600));
    EXPECT_FLOAT_EQ(layer->getScale(), 1.f);
    EXPECT_EQ(layer->getPosition(), Vec2(50, 0));
    touchUp(2, Vec2(450, 600));
}

TEST_F(PanZoomLayerTest, GlideRunsAndFadesAtSixtyFramesOnly) {
    touchDown(1, Vec2(100, 600));
    // Five quick moves of 20 points to the right give the layer the speed that it keeps after the
    // release.
    for (int i = 1; i <= 5; ++i) touchMove(1, Vec2(100.f + 20.f * i, 600));
    touchUp(1, Vec2(200, 600));
    const Vec2 released = layer->getPosition();
    ASSERT_GT(layer->getGlideSpeed(), 0.0);

    // Frames too long (30 a second): no glide and no decay.
    const double speed = layer->getGlideSpeed();
    // Called directly because the length of this frame matters: 1/30 second is too long for the
    // glide.
    layer->update(1.f / 30.f);
    EXPECT_EQ(layer->getPosition(), released);
    EXPECT_EQ(layer->getGlideSpeed(), speed);

    stepFrame();
    const float firstStep = layer->getPositionX() - released.x;
    EXPECT_GT(firstStep, 0.f);  // glides on in the direction of the drag
    EXPECT_FLOAT_EQ(layer->getPositionY(), released.y);
    advance(5);
    // The speed must reach exactly zero, not just a small value, so that the layer comes to rest.
    EXPECT_EQ(layer->getGlideSpeed(), 0.0);
    const Vec2 rest = layer->getPosition();
    stepFrames(10);
    EXPECT_EQ(layer->getPosition(), rest);
}

TEST_F(PanZoomLayerTest, HoldingIgnoresTouches) {
    layer->Holding();
    touchDown(1, Vec2(100, 100));
    touchMove(1, Vec2(200, 200));
    touchUp(1, Vec2(200, 200));
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    layer->UnHolding();
    // A new touch is needed here, since the one made while holding was ignored from its beginning.
    touchDown(1, Vec2(100, 100));
    touchMove(1, Vec2(200, 200));
    EXPECT_EQ(layer->getPosition(), Vec2(100, 100));
    touchUp(1, Vec2(200, 200));
}

}  // namespace
