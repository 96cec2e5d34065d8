#pragma once

#include <memory>
#include <utility>

#include "engine/MainQueue.h"

namespace platform {

// A service's listener slot whose answers are posted to the main thread. The listener is read when
// the answer runs, so a listener cleared (or a service destroyed) meanwhile is never called.
// The listener is not owned.
template <class Listener>
class PostedListener {
public:
    PostedListener() : slot_(std::make_shared<Listener*>(nullptr)) {}
    ~PostedListener() { *slot_ = nullptr; }
    PostedListener(const PostedListener&) = delete;
    PostedListener& operator=(const PostedListener&) = delete;

    void set(Listener* listener) { *slot_ = listener; }
    Listener* get() const { return *slot_; }

    // Runs fn(listener) in phase 1 of the next frame step, never inside the caller.
    template <class Fn>
    void post(Fn fn) const {
        auto slot = slot_;
        engine::MainQueue::post([slot, fn = std::move(fn)]() {
            if (*slot) fn(**slot);
        });
    }

private:
    std::shared_ptr<Listener*> slot_;
};

}  // namespace platform
