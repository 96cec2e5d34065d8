/*
 * Pins down the conventions of the engine's value types and random source: rectangles that include
 * their edges, clockwise rotation with y up, and colour conversions that lose nothing. The random
 * tests seed the shared generator first, so their results do not depend on what ran before them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "engine/Types.h"

using namespace engine;

TEST(TypesTest, RectEdgesAreInside) {
    Rect r(10, 20, 30, 40);
    struct Case {
        Vec2 p;
        bool inside;
    };
    // The far corner is (10 + 30, 20 + 40) = (40, 60). The first three points lie on an edge or
    // corner, the others 0.01 outside.
    const Case cases[] = {{{10, 20}, true}, {{40, 60}, true}, {{25, 60}, true},
                          {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{25, 60.01f}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5))) << "touching corners intersect";
    EXPECT_FALSE(r.intersectsRect(Rect(41, 60, 5, 5)));
    EXPECT_EQ(r.unionWithRect(Rect(0, 0, 5, 5)), Rect(0, 0, 40, 60));
}

TEST(TypesTest, TransformInverseAndClockwiseRotation) {
    AffineTransform t = AffineTransform::IDENTITY.translate(5, 7).rotate(0.3f).scale(2, 3);
    Vec2 p(11, -4);
    Vec2 back = t.invert().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    Vec2 turned = AffineTransform::IDENTITY.rotate(3.14159265f / 2).apply(Vec2(1, 0));
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, -1, 1e-6) << "positive angles turn clockwise (y up)";
}

TEST(TypesTest, ColourConversionsRoundTrip) {
    Color4B c(10, 128, 255, 77);
    EXPECT_EQ(Color4B(Color4F(c)), c);
    EXPECT_EQ(Color3B(c), Color3B(10, 128, 255));
    EXPECT_EQ(Color4B(Color3B::ORANGE, 9), Color4B(255, 127, 0, 9));
}

TEST(RandomTest, SeededSequenceRepeatsAndScriptedValuesComeFirst) {
    Random::seed(42);
    std::vector<unsigned> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::uniform(1000));
    Random::seed(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::uniform(1000), first[static_cast<std::size_t>(i)]);

    Random::scriptNext({1, 0, 7});
    // Scripted values still pass through the range reduction, while nextU32 returns the raw one.
    // An empty range gives 0.
    EXPECT_EQ(Random::uniform(2), 1u);
    EXPECT_EQ(Random::uniform(2), 0u);
    EXPECT_EQ(Random::nextU32(), 7u);
    EXPECT_EQ(Random::uniform(0), 0u);
}

TEST(RandomTest, UniformRejectsTheBiasedTop) {
    // With n = 3, 0xFFFFFFFF sits in the partial top block and must be skipped.
    Random::seed(1);
    Random::scriptNext({0xFFFFFFFFu, 5});
    // 2^32 is 3 * 1431655765 + 1, so one value is left over at the top. It is skipped and 5 % 3
    // gives 2; accepting it would have given 0.
    EXPECT_EQ(Random::uniform(3), 2u);
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 30000; ++i) ++counts[Random::uniform(3)];
    // The standard deviation of each count is about 82, so 600 leaves ample room for chance.
    for (int c : counts) EXPECT_NEAR(c, 10000, 600);
}
