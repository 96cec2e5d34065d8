#pragma once

#include <string>

namespace platform {

// The game's side of the three calls the app's activity makes when a local notification is
// touched or arrives. ZVLocalNotificationManager implements it.
class ActivityInboundHandler {
public:
    virtual ~ActivityInboundHandler() = default;
    virtual void onTouchInLocalNotificationWithAppClosed(int tag, const std::string& payload) {}
    virtual void onTouchInLocalNotificationWithAppInactive(int tag, const std::string& payload) {}
    virtual void onLocalNotificationWithAppActive(int tag, const std::string& payload) {}
};

// The static methods of the app's activity. A method the activity lacks does nothing
// (the offset answers 0.0).
class ActivityBridge {
public:
    virtual ~ActivityBridge() = default;

    virtual void copyToClipboard(const std::string& text) = 0;
    // Seconds between the device's zone and the app's zone.
    virtual double getDeltaTimeToAppLocalZone() = 0;
    virtual void showLocalNotification(const std::string& message, int delaySeconds, int tag,
                                       const std::string& payload) = 0;
    virtual void cancelLocalNotification(int tag) = 0;

    // Not owned; null stops the inbound calls.
    virtual void setInboundHandler(ActivityInboundHandler* handler) = 0;
};

}  // namespace platform
