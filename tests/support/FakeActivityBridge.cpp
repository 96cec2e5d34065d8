/*
 * Keeps outgoing activity calls in plain public fields and sends simulated notification events the
 * other way, through engine::MainQueue, to whichever handler is registered when the queued task
 * runs.
 */
#include "support/FakeActivityBridge.h"

#include "engine/MainQueue.h"

FakeActivityBridge::FakeActivityBridge()
    : handler_(std::make_shared<platform::ActivityInboundHandler*>(nullptr)) {}

void FakeActivityBridge::copyToClipboard(const std::string& text) { clipboard = text; }

void FakeActivityBridge::showLocalNotification(const std::string& message, int delaySeconds, int tag,
                                               const std::string& payload) {
    scheduled.push_back({message, delaySeconds, tag, payload});
}

void FakeActivityBridge::cancelLocalNotification(int tag) { cancelled.push_back(tag); }

void FakeActivityBridge::setInboundHandler(platform::ActivityInboundHandler* handler) {
    *handler_ = handler;
}

void FakeActivityBridge::deliver(Kind kind, int tag, const std::string& payload) {
    // Copying the shared_ptr keeps the slot alive if the fake is destroyed before the task runs.
    // The handler is read from the slot only then, so one set or cleared after deliver() still
    // counts.
    auto slot = handler_;
    engine::MainQueue::post([slot, kind, tag, payload]() {
        platform::ActivityInboundHandler* h = *slot;
        if (!h) return;
        switch (kind) {
            case Kind::TouchedWithAppClosed: h->onTouchInLocalNotificationWithAppClosed(tag, payload); break;
            case Kind::TouchedWithAppInactive: h->onTouchInLocalNotificationWithAppInactive(tag, payload); break;
            case Kind::ArrivedWithAppActive: h->onLocalNotificationWithAppActive(tag, payload); break;
        }
    });
}
