#pragma once

#include <string>

namespace platform {

// Switches the process to the game's fixed zone at launch. "EST5" is UTC-5 with no daylight
// saving and needs no zone data ("EST" silently becomes UTC where the data is missing).
class ProcessZone {
public:
    struct DeviceZone {
        std::string abbreviation;  // the device zone's, for the local time at launch
        double deltaTimeZone = 0;  // the activity's offset to the app's zone, in seconds
    };

    // Reads the device zone and the activity's offset while the process is still in the device's
    // zone, then sets TZ=EST5. The caller writes the two values under "TZ" and "deltaTimeZone".
    static DeviceZone setUp();
    // What the last setUp read.
    static const DeviceZone& device();

    static constexpr const char* kAppZone = "EST5";
};

}  // namespace platform
