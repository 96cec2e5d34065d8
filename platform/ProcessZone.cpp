/*
 * Records the device's time zone and then moves the whole process to the app's fixed one. The
 * record stays in a function-local static, which device() returns by reference and a later setUp
 * overwrites.
 */
#include "platform/ProcessZone.h"

#include <cstdlib>
#include <ctime>

#include "engine/Clock.h"
#include "platform/Services.h"

namespace platform {

namespace {
ProcessZone::DeviceZone& stored() {
    static ProcessZone::DeviceZone zone;
    return zone;
}
}  // namespace

ProcessZone::DeviceZone ProcessZone::setUp() {
    DeviceZone zone;
    // Both readings must come before setenv and tzset; afterwards localtime_r would report the
    // app's zone.
    std::time_t now = engine::Clock::instance()->nowTime();
    std::tm local{};
    if (localtime_r(&now, &local) && local.tm_zone) zone.abbreviation = local.tm_zone;
    zone.deltaTimeZone = Services::activity().getDeltaTimeToAppLocalZone();
    setenv("TZ", kAppZone, 1);
    tzset();
    stored() = zone;
    return zone;
}

const ProcessZone::DeviceZone& ProcessZone::device() { return stored(); }

}  // namespace platform
