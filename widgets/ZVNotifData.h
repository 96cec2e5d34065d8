#pragma once

#include <string>

// One in-app banner, copied into and out of the banner queue.
struct ZVNotifData {
    std::string message;    // empty shows nothing
    std::string icon;       // a picture among the resources
    float seconds = 3.f;    // fully shown
    int id = -1;            // the caller's own (a game id for reminders); never read by the queue
    std::string extraText;  // sent with "NotificationLayerColorTouch" when the banner is tapped
};
