/*
 * Checks when the screen recorder writes its pictures and when a single screenshot succeeds.
 * Scenes of one flat colour run in a small window, afterStep is called after each frame, and
 * written files are read back so that the centre colour tells which scene was captured.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "shell/ScreenRecorder.h"
#include "shell/Screenshot.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ScreenRecorderTest : public EngineTest {
protected:
    Size frameSize() const override { return Size(60, 40); }
    Scene* colouredScene(const Color4B& c) {
        Scene* s = Scene::create();
        s->addChild(ColorLayer::create(c));
        return s;
    }
    Color4B centreOf(const std::string& file) {
        RefPtr<Image> image(new Image());
        image->release();
        // A missing or unreadable file yields transparent black, which differs from the opaque
        // colours the tests expect.
        if (!image->initWithFile(file)) return Color4B(0, 0, 0, 0);
        EXPECT_EQ(image->getWidth(), 60);
        EXPECT_EQ(image->getHeight(), 40);
        // Row 20, column 30, four bytes a pixel: offset (20 x 60 + 30) x 4 = 4920.
        const std::uint8_t* p = &image->getPixels()[(20 * 60 + 30) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
};

TEST_F(ScreenRecorderTest, WritesEachSceneOnceAfterItsTransition) {
    const std::string folder = writablePath() + "screens";
    zarvel::ScreenRecorder recorder(folder);
    runScene(colouredScene(Color4B(200, 0, 0, 255)));
    recorder.afterStep();
    for (int i = 0; i < 5; ++i) {
        stepFrame();
        recorder.afterStep();
    }
    // Six calls on an unchanged scene must leave one picture.
    EXPECT_EQ(recorder.picturesWritten(), 1);

    Director::getInstance()->pushScene(colouredScene(Color4B(0, 0, 200, 255)), Transition::slideInFromRight(0.3f));
    for (int i = 0; i < 30; ++i) {
        stepFrame();
        recorder.afterStep();
    }
    // afterStep also ran during the slide, so a count of two shows that no frame in between was
    // written.
    ASSERT_EQ(recorder.picturesWritten(), 2);
    EXPECT_EQ(centreOf(folder + "/01-Scene.png"), Color4B(200, 0, 0, 255));
    // Drawn once the slide was over, so the whole window shows the new scene.
    EXPECT_EQ(centreOf(folder + "/02-Scene.png"), Color4B(0, 0, 200, 255));
}

TEST_F(ScreenRecorderTest, ScreenshotNeedsARunningSceneAndAWritableFile) {
    // Must come before runScene, while there is no scene to draw.
    EXPECT_FALSE(zarvel::writeScreenshot(writablePath() + "none.png"));
    runScene(colouredScene(Color4B(0, 150, 0, 255)));
    // The folders do not exist yet, so the call has to create them.
    EXPECT_TRUE(zarvel::writeScreenshot(writablePath() + "deep/folder/shot.png"));
    EXPECT_EQ(centreOf(writablePath() + "deep/folder/shot.png"), Color4B(0, 150, 0, 255));
    std::filesystem::create_directories(writablePath() + "taken.png");  // a folder in the way
    EXPECT_FALSE(zarvel::writeScreenshot(writablePath() + "taken.png"));
}

}  // namespace
