#include "platform/DesktopActivityBridge.h"

#include <algorithm>
#include <ctime>

#include "engine/Clock.h"
#include "engine/FrameHooks.h"

namespace platform {

namespace {
// Stepped time adds 1/60 s many times over; a due time that rounding leaves a hair ahead of the
// clock still belongs to this step.
constexpr double kDueSlack = 1e-3;

long currentUtcOffset() {
    std::time_t now = engine::Clock::instance()->nowTime();
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_gmtoff;
}
}  // namespace

DesktopActivityBridge::DesktopActivityBridge() : DesktopActivityBridge(currentUtcOffset()) {}

DesktopActivityBridge::DesktopActivityBridge(long machineUtcOffsetSeconds)
    : machineOffset_(machineUtcOffsetSeconds) {
    hookId_ = engine::FrameHooks::add([this](float) { step(); });
}

DesktopActivityBridge::~DesktopActivityBridge() { engine::FrameHooks::remove(hookId_); }

void DesktopActivityBridge::copyToClipboard(const std::string& text) { clipboard_ = text; }

double DesktopActivityBridge::getDeltaTimeToAppLocalZone() {
    return static_cast<double>(machineOffset_ - kAppZoneOffset);
}

void DesktopActivityBridge::showLocalNotification(const std::string& message, int delaySeconds,
                                                  int tag, const std::string& payload) {
    cancelLocalNotification(tag);
    Pending entry{engine::Clock::instance()->now() + delaySeconds, tag, message, payload, nextSeq_++};
    auto at = std::upper_bound(queue_.begin(), queue_.end(), entry.due,
                               [](double due, const Pending& p) { return due < p.due; });
    queue_.insert(at, std::move(entry));
}

void DesktopActivityBridge::cancelLocalNotification(int tag) {
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [tag](const Pending& p) { return p.tag == tag; }),
                 queue_.end());
}

void DesktopActivityBridge::setInboundHandler(ActivityInboundHandler* handler) { handler_ = handler; }

void DesktopActivityBridge::setInFront(bool inFront) { inFront_ = inFront; }

void DesktopActivityBridge::step() {
    if (!inFront_) return;
    const double now = engine::Clock::instance()->now();
    // One at a time from the front: the handler may show or cancel notifications while it runs.
    // What it shows now waits for the next step, so a handler that reschedules cannot loop here.
    const unsigned long shownBefore = nextSeq_;
    while (inFront_) {
        auto it = std::find_if(queue_.begin(), queue_.end(),
                               [shownBefore](const Pending& p) { return p.seq < shownBefore; });
        if (it == queue_.end() || it->due > now + kDueSlack) break;
        Pending due = std::move(*it);
        queue_.erase(it);
        if (handler_) handler_->onLocalNotificationWithAppActive(due.tag, due.payload);
    }
}

}  // namespace platform
