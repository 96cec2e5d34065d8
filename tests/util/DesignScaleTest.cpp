/*
 * Resizes the director's view through several frame sizes and checks that getDesignScale returns
 * frame size over design size on each axis.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/View.h"
#include "tests/support/EngineTest.h"
#include "util/DesignScale.h"

namespace {

using DesignScaleTest = EngineTest;

TEST_F(DesignScaleTest, FollowsTheFrameAndTurnsTheDesignSizeForLandscape) {
    const struct {
        float width, height;
        float x, y;
    } cases[] = {
        {750, 1334, 1, 1},
        {1080, 1920, 1.44f, 1920.f / 1334.f},
        {1920, 1080, 1920.f / 1334.f, 1.44f},
        {1334, 750, 1, 1},
        {1000, 1000, 1000.f / 750.f, 1000.f / 1334.f},  // square counts as portrait
        {375, 667, 0.5f, 0.5f},
    };
    engine::View* view = engine::Director::getInstance()->getView();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The scale is read again after each resize. A 1920 x 1080 frame is measured against 1334
        // x 750, so x is 1920 / 1334 and y is 1080 / 750 = 1.44.
        view->setFrameSize(engine::Size(c.width, c.height));
        const engine::Size scale = getDesignScale();
        EXPECT_FLOAT_EQ(scale.width, c.x);
        EXPECT_FLOAT_EQ(scale.height, c.y);
    }
}

}  // namespace
