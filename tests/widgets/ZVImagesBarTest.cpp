/*
 * Builds a bar of four picture buttons in a running scene, with a fixture server behind it, and
 * checks cell layout, picture scale and reported taps. SetUp routes one picture, creates the bar
 * and starts the scene. The test then reads the buttons, waits for the download and taps two of
 * them.
 */
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "support/TestImages.h"
#include "tests/support/EngineTest.h"
#include "widgets/ZVImagesBar.h"

using namespace engine;

namespace {

class ZVImagesBarTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server().route("GET", "/pics/wide.png", FixtureServer::Reply{200, testimages::asString(testimages::png(200, 50))});
        for (const char* name : {"wide.png", "a.png", "b.png", "c.png"}) {
            urls.push_back(server().baseUrl() + "pics/" + name);
        }
        bar = new ZVImagesBar();
        ASSERT_TRUE(bar->init(Size(400, 60), urls, [this](KWSDSimpleImageBtn*, int i) { chosen.push_back(i); }));
        bar->autorelease();
        bar->setPosition(Vec2(100, 300));
        Scene* scene = Scene::create();
        scene->addChild(bar);
        runScene(scene);
    }
    std::vector<std::string> urls;
    ZVImagesBar* bar = nullptr;
    std::vector<int> chosen;
};

TEST_F(ZVImagesBarTest, EqualCellsFitEachPictureAndReportTaps) {
    ASSERT_EQ(bar->getButtons().size(), 4u);
    EXPECT_EQ(bar->getOpacity(), 0);
    // Four cells share the width of 400, so each is 100 wide and centre i lies at 50 + 100 * i; 30
    // is half the height.
    const float centres[] = {50, 150, 250, 350};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar->getButtons()[i]->getPosition(), Vec2(centres[i], 30)) << i;
        EXPECT_EQ(bar->getButtons()[i]->getTag(), i);
    }
    // The 1 x 1 placeholder fits a 98 x 60 box.
    EXPECT_FLOAT_EQ(bar->getButtons()[1]->getScale(), 60);

    // The downloaded picture is fitted to its cell once it arrives.
    ASSERT_TRUE(runUntil([&] { return bar->getButtons()[0]->getContentSize() == Size(200, 50); }));
    // Width is the limit here: 98 / 200 = 0.49 is smaller than 60 / 50 = 1.2.
    EXPECT_FLOAT_EQ(bar->getButtons()[0]->getScale(), 98.f / 200.f);

    tap(bar->getButtons()[2]);
    tap(bar->getButtons()[0]);
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

}  // namespace
