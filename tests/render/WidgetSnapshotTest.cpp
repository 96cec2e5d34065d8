/*
 * Puts the app's widgets on a plain grey scene, brings each into a chosen state through touches,
 * setters or elapsed time, and compares the screen with a stored picture. The scene has to be
 * running before touches or time are sent. Where a state can be queried, it is asserted before the
 * comparison, so a widget in the wrong state is not mistaken for a drawing change.
 */
#include <gtest/gtest.h>

#include "engine/ColorLayer.h"
#include "engine/Scene.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/PictureSnapshot.h"
#include "widgets/KWCalendar.h"
#include "widgets/KWDropDownList.h"
#include "widgets/KWNotificationsManager.h"
#include "widgets/KWSimpleImageBtn.h"
#include "widgets/KWSwichBtn.h"
#include "widgets/WheelPicker.h"

using namespace engine;

namespace {

class WidgetSnapshotTest : public EngineTest {
protected:
    Size frameSize() const override { return Size(320, 480); }
    Scene* sceneOnGrey() {
        Scene* scene = Scene::create();
        // The z of -1 keeps the grey below the widgets whatever order they are added in.
        scene->addChild(ColorLayer::create(Color4B(60, 64, 72, 255)), -1);
        return scene;
    }
};

// A button at rest, one held down (tinted), a toggle off and a toggle tapped on.
TEST_F(WidgetSnapshotTest, ButtonsAndToggles) {
    Scene* scene = sceneOnGrey();
    KWSimpleImageBtn* rest = KWSimpleImageBtn::create("x_close_btn.png");
    KWSimpleImageBtn* held = KWSimpleImageBtn::create("x_close_btn.png");
    KWSwichBtn* off = KWSwichBtn::create("x_close_btn.png", "circular_progress.png");
    KWSwichBtn* on = KWSwichBtn::create("x_close_btn.png", "circular_progress.png");
    // All four are checked before use, since the calls below dereference them.
    ASSERT_TRUE(rest && held && off && on);
    rest->setPosition(90, 360);
    held->setPosition(230, 360);
    held->setSelectedColor(Color3B(120, 120, 220));
    off->setPosition(90, 140);
    on->setPosition(230, 140);
    for (Node* n : {static_cast<Node*>(rest), static_cast<Node*>(held), static_cast<Node*>(off),
                    static_cast<Node*>(on)})
        scene->addChild(n);
    runScene(scene);
    tap(on);
    stepFrame();
    ASSERT_EQ(on->state, 1);
    // The finger goes down at the button's anchor point and stays there until the picture is
    // taken; lifting it earlier would lose the pressed tint.
    touchDown(1, held->convertToWorldSpaceAR(Vec2::ZERO));
    stepFrame();
    ASSERT_TRUE(held->isPressed());
    EXPECT_TRUE(pictureMatches(Renderer::renderRunningScene(), "render/buttons_toggles.png"));
    touchUp(1, held->convertToWorldSpaceAR(Vec2::ZERO));
}

TEST_F(WidgetSnapshotTest, WheelPickerWithARowSelected) {
    Scene* scene = sceneOnGrey();
    WheelPicker* picker = WheelPicker::create(Size(220, 300), "fonts/ITC_Avant_Garde_Gothic_Std_30.fnt");
    ASSERT_NE(picker, nullptr);
    picker->setPosition(160, 240);
    scene->addChild(picker);
    picker->reload();
    picker->setItemsColor(Color3B(90, 90, 90), Color3B(20, 20, 160));
    picker->selectItem(6, false);
    runScene(scene);
    stepFrames(5);
    EXPECT_TRUE(pictureMatches(Renderer::renderRunningScene(), "render/wheel_picker.png"));
}

TEST_F(WidgetSnapshotTest, CalendarOnAFixedMonth) {
    Scene* scene = sceneOnGrey();
    KWCalendar* calendar = KWCalendar::create();
    ASSERT_NE(calendar, nullptr);
    scene->addChild(calendar);
    calendar->setContentSize(Size(300, 340));
    calendar->setPosition(160, 240);
    // A fixed date keeps the picture the same on any day. tm_year counts from 1900 and tm_mon from
    // 0, so this is 14 March 2020, 18:30; tm_isdst of -1 leaves daylight saving undetermined.
    std::tm date{};
    date.tm_year = 2020 - 1900;
    date.tm_mon = 2;
    date.tm_mday = 14;
    date.tm_hour = 18;
    date.tm_min = 30;
    date.tm_isdst = -1;
    calendar->setDate(&date);
    calendar->setSelectedDay(14);
    runScene(scene);
    EXPECT_TRUE(pictureMatches(Renderer::renderRunningScene(), "render/calendar.png"));
}

// Unfolded under where its text field would be, with a filter that keeps three of five rows.
TEST_F(WidgetSnapshotTest, DropDownListFiltered) {
    Scene* scene = sceneOnGrey();
    KWDropDownList* list = KWDropDownList::create(
        Size(260, 300), {"Soccer", "Basketball", "Indoor soccer", "Ice Hockey", "Beach soccer"}, TextHAlignment::Left);
    ASSERT_NE(list, nullptr);
    // Anchored at its top centre, the list hangs down from y 420 to 120.
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(160, 420);
    scene->addChild(list);
    runScene(scene);
    advance(0.3);
    list->setFilter("soc");
    stepFrames(2);
    // Lower-case "soc" has to match "Soccer" as well as "Indoor soccer" and "Beach soccer", so the
    // filter ignores case.
    ASSERT_EQ(list->getShownItems().size(), 3u);
    EXPECT_TRUE(pictureMatches(Renderer::renderRunningScene(), "render/drop_down_list.png"));
}

// A banner fully slid in at the top of the screen.
TEST_F(WidgetSnapshotTest, BannerShown) {
    runScene(sceneOnGrey());
    KWNotificationsManager::getInstance()->showMsg(
        ZVNotifData{"Your game starts in 5 minutes", "info_btn2.png", 2.f, -1, ""});
    // Half a second must pass first, or the banner would be caught while still sliding.
    advance(0.5);
    EXPECT_TRUE(pictureMatches(Renderer::renderRunningScene(), "render/banner.png"));
    // The manager is shared, so it is destroyed here to keep this banner out of later tests.
    // EXPECT_TRUE does not leave the test on failure, so this line is reached even if the picture
    // differs.
    KWNotificationsManager::destroyInstance();
}

}  // namespace
