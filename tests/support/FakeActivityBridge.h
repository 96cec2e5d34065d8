#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ActivityBridge.h"

// Records every call to the activity; deliver() plays the activity's calls back into the game,
// posted to the main thread like the real ones.
class FakeActivityBridge : public platform::ActivityBridge {
public:
    enum class Kind { TouchedWithAppClosed, TouchedWithAppInactive, ArrivedWithAppActive };
    struct Scheduled {
        std::string message;
        int delaySeconds;
        int tag;
        std::string payload;
    };

    FakeActivityBridge();

    void copyToClipboard(const std::string& text) override;
    double getDeltaTimeToAppLocalZone() override { return deltaTimeZone; }
    void showLocalNotification(const std::string& message, int delaySeconds, int tag,
                               const std::string& payload) override;
    void cancelLocalNotification(int tag) override;
    void setInboundHandler(platform::ActivityInboundHandler* handler) override;

    void deliver(Kind kind, int tag, const std::string& payload);
    platform::ActivityInboundHandler* inboundHandler() const { return *handler_; }

    double deltaTimeZone = 0.0;
    std::string clipboard;
    std::vector<Scheduled> scheduled;
    std::vector<int> cancelled;

private:
    std::shared_ptr<platform::ActivityInboundHandler*> handler_;
};
