/*
 * Runs the helper's actions on a node in a live scene and samples the result at chosen moments of
 * simulated time. The float and rock tests read position and rotation against a start height of
 * 100. The frame test writes numbered pictures, builds an animation from them and watches a sprite
 * change texture.
 */
#include <string>

#include "engine/Animation.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "tests/support/EngineTest.h"
#include "tests/widgets/WidgetTestPictures.h"
#include "widgets/AnimationHelper.h"

using namespace engine;

namespace {

class AnimationHelperTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        node = Node::create();
        node->setPosition(Vec2(100, 100));
        scene->addChild(node);
        runScene(scene);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(AnimationHelperTest, FlyFloatsAndRocksOnItsTimings) {
    struct Sample {
        double at;
        float y, rotation;
    };
    // n = 0: each half of the float lasts 1 s; the rock is -5 over 0.5 s, +10 over 1 s, -5 over 0.5 s.
    node->runAction(AnimationHelper::getFlyAnimation(0));
    double now = 0;
    // Samples hold absolute times while advance takes a step, hence the subtraction. The last one,
    // at 2.5 s, repeats the values of 0.5 s and so shows that the motion loops.
    for (const Sample& s : {Sample{0.5, 110, -5}, Sample{1.0, 120, 0}, Sample{1.5, 110, 5}, Sample{2.0, 100, 0},
                            Sample{2.5, 110, -5}}) {
        advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(node->getPositionY(), s.y, 0.05) << "at " << s.at;
        EXPECT_NEAR(node->getRotation(), s.rotation, 0.05) << "at " << s.at;
    }
}

TEST_F(AnimationHelperTest, LargerNFloatsSlowerAndApplySwaysLess) {
    // n = 2: halves of 2 s.
    AnimationHelper::applyFlyAnimation(node, 2);
    // Halfway through a 2 s rise the node has gained 10 of its 20 points, and the rock is at its
    // first extreme of -2. The opposite extreme, +2, comes at 3 s.
    advance(1.0);
    EXPECT_NEAR(node->getRotation(), -2, 0.05);
    EXPECT_NEAR(node->getPositionY(), 110, 0.05);
    advance(1.0);
    EXPECT_NEAR(node->getPositionY(), 120, 0.05);
    advance(1.0);
    EXPECT_NEAR(node->getRotation(), 2, 0.05);
}

TEST_F(AnimationHelperTest, FrameAnimationFromNumberedFiles) {
    for (int i = 0; i < 3; ++i) writeTestPicture(writablePath(), "star" + std::to_string(i) + ".png", 10 + i, 10);
    const std::string name = writablePath() + "/star";
    Animation* animation = AnimationHelper::animationWithFile(name, 3, 0.1f, true);
    ASSERT_NE(animation, nullptr);
    // The finished animation can be looked up under the same prefix that was used to find the
    // files.
    EXPECT_EQ(Animations::get(name), animation);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    EXPECT_EQ(animation->getFrames()[2]->getTextureName(), name + "2.png");
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);

    Sprite* sprite = Sprite::create(name + "0.png");
    scene->addChild(sprite);
    sprite->runAction(Animate::create(animation));
    // Sampling falls in the middle of a frame, away from the switch: 0.15 s lies in the second
    // frame (0.1 to 0.2) and 0.25 s in the third.
    advance(0.15);
    EXPECT_EQ(sprite->getTextureName(), name + "1.png");
    advance(0.1);
    EXPECT_EQ(sprite->getTextureName(), name + "2.png");

    EXPECT_EQ(AnimationHelper::animationWithFile(name, 4, 0.1f, false), nullptr);  // no star3.png
    EXPECT_EQ(AnimationHelper::animationWithFrame("nothing", 2, 0.1f, false), nullptr);
}

}  // namespace
