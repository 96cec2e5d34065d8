/*
 * Checks the round profile picture built by ZVSessionManager::createImageProfile at two screen
 * sizes. The test server supplies a 400 by 200 PNG, the avatar is added to a running scene, and
 * the test then inspects its parts: a circular stencil, the clipped picture and the frame drawn
 * above it. The picture arrives asynchronously, so its scale can be measured only after the
 * download.
 */
#include <gtest/gtest.h>

#include "data/ZVSessionManager.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Sprite.h"
#include "support/TestImages.h"
#include "tests/support/EngineTest.h"
#include "widgets/KWSDSprite.h"

using namespace engine;

namespace {

// For a side of 220 at scale 1, the radius is 110 and the box 242, which is 1.1 times the side. At
// 1920/1334 the side grows to about 316.6, and the expected values are the whole numbers 158 and
// 347.
struct AvatarCase {
    Size frame;
    float radius;   // of the clipping circle
    float box;      // side the picture is fitted into
    float frameScale;
};

class ZVSessionAvatarTest : public EngineTest, public ::testing::WithParamInterface<AvatarCase> {
protected:
    // Hands the row's screen size to the engine fixture, so each row runs with its own scale.
    Size frameSize() const override { return GetParam().frame; }
};

TEST_P(ZVSessionAvatarTest, ClipsTheDownloadedPictureToACircleOfTheScaledSize) {
    const AvatarCase c = GetParam();
    server().route("GET", "/pics/me.png", FixtureServer::Reply{200, testimages::asString(testimages::png(400, 200))});
    Scene* scene = Scene::create();
    runScene(scene);
    Node* avatar = ZVSessionManager::createImageProfile(220, server().baseUrl() + "pics/me.png");
    ASSERT_NE(avatar, nullptr);
    scene->addChild(avatar);

    auto* clip = dynamic_cast<ClippingNode*>(avatar->getChildByTag(1));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isCascadeOpacityEnabled());
    auto* stencil = dynamic_cast<DrawNode*>(clip->getStencil());
    ASSERT_NE(stencil, nullptr);
    ASSERT_EQ(stencil->getPrimitives().size(), 1u);
    EXPECT_FLOAT_EQ(stencil->getPrimitives()[0].radius, c.radius);

    auto* picture = dynamic_cast<KWSDSprite*>(clip->getChildByTag(1));
    ASSERT_NE(picture, nullptr);
    // A width of 400 shows that the real picture has replaced whatever was there before loading;
    // the scale checked next depends on it.
    ASSERT_TRUE(runUntil([&] { return picture->getContentSize().width == 400; }));
    // A 2:1 picture fits the box by its width.
    EXPECT_NEAR(picture->getContentSize().width * picture->getScaleX(), c.box, 0.01);

    Node* frame = avatar->getChildren().back();
    EXPECT_NE(frame, clip) << "the frame lies above the clipped picture";
    EXPECT_NEAR(frame->getScaleX(), c.frameScale, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Frames, ZVSessionAvatarTest,
                         ::testing::Values(AvatarCase{Size(750, 1334), 110, 242, 1.f},
                                           AvatarCase{Size(1080, 1920), 158, 347, 1920.f / 1334.f}));

}  // namespace
