#pragma once

#include <string>
#include <vector>

#include "platform/ActivityBridge.h"

namespace platform {

// Linux stand-in for the activity: the clipboard lives in memory and local notifications wait in a
// queue ordered by due time on engine::Clock. A frame hook delivers each due notification through
// onLocalNotificationWithAppActive at the first step after it is due while the app is in front;
// in the background they wait for the first step after the next foreground.
class DesktopActivityBridge : public ActivityBridge {
public:
    // Reads the machine's UTC offset now: construct it before the process zone is switched.
    DesktopActivityBridge();
    explicit DesktopActivityBridge(long machineUtcOffsetSeconds);
    ~DesktopActivityBridge() override;
    DesktopActivityBridge(const DesktopActivityBridge&) = delete;
    DesktopActivityBridge& operator=(const DesktopActivityBridge&) = delete;

    void copyToClipboard(const std::string& text) override;
    double getDeltaTimeToAppLocalZone() override;
    // A tag already queued is replaced.
    void showLocalNotification(const std::string& message, int delaySeconds, int tag,
                               const std::string& payload) override;
    void cancelLocalNotification(int tag) override;
    void setInboundHandler(ActivityInboundHandler* handler) override;

    // The app delegate reports background and foreground here.
    void setInFront(bool inFront);
    bool isInFront() const { return inFront_; }

    // Delivers what is due; the frame hook calls it each step.
    void step();

    const std::string& clipboard() const { return clipboard_; }
    struct Pending {
        double due;
        int tag;
        std::string message;
        std::string payload;
        unsigned long seq;  // order of showing
    };
    const std::vector<Pending>& pending() const { return queue_; }

private:
    static constexpr long kAppZoneOffset = -18000;  // UTC-5, the game's fixed zone

    long machineOffset_;
    std::string clipboard_;
    std::vector<Pending> queue_;  // by due time; equal times keep the order of showing
    ActivityInboundHandler* handler_ = nullptr;
    bool inFront_ = true;
    int hookId_ = 0;
    unsigned long nextSeq_ = 0;
};

}  // namespace platform
