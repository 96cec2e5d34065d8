#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/Clock.h"
#include "platform/ProcessZone.h"
#include "platform/Services.h"
#include "support/FakePlatform.h"

namespace {

TEST(ProcessZone, ReadsTheDeviceZoneBeforeSwitchingToFixedUtcMinusFive) {
    FakePlatform fakes;
    fakes.activity().deltaTimeZone = 18000.0;
    engine::ManualClock clock(1593604800.0);  // 2020-07-01 12:00 UTC, summer
    engine::Clock::setInstance(&clock);
    setenv("TZ", "UTC0", 1);  // the device's zone
    tzset();

    platform::ProcessZone::DeviceZone zone = platform::ProcessZone::setUp();
    EXPECT_EQ(zone.abbreviation, "UTC");
    EXPECT_DOUBLE_EQ(zone.deltaTimeZone, 18000.0);
    EXPECT_EQ(platform::ProcessZone::device().abbreviation, "UTC");

    // Fixed UTC-5 even in summer: no daylight saving, no zone data needed.
    std::time_t now = clock.nowTime();
    std::tm local{};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    EXPECT_EQ(local.tm_gmtoff, -18000);
    EXPECT_EQ(local.tm_hour, 7);
    EXPECT_STREQ(std::getenv("TZ"), "EST5");
    engine::Clock::setInstance(nullptr);
}

TEST(ProcessZone, DesktopOffsetIsReadInTheDeviceZoneAtLaunch) {
    platform::Services::reset();
    setenv("TZ", "CET-1", 1);  // a device at UTC+1
    tzset();
    // Services installs the desktop bridge on first use, which is inside setUp before the switch.
    platform::ProcessZone::DeviceZone zone = platform::ProcessZone::setUp();
    EXPECT_DOUBLE_EQ(zone.deltaTimeZone, 3600.0 + 18000.0);
    EXPECT_DOUBLE_EQ(platform::Services::activity().getDeltaTimeToAppLocalZone(), 21600.0);
    platform::Services::reset();
}

}  // namespace
