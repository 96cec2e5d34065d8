/*
 * Keeps an action's target and clock, and lets a part learn through its parent chain that the
 * whole was cancelled.
 */
#include "engine/Action.h"

#include "engine/Node.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// The original target stays set, so shouldHalt can still check its node after a stop.
void Action::stop() { target_ = nullptr; }

bool Action::isCancelled() const {
    for (const Action* a = this; a; a = a->parent_) {
        if (a->cancelled_) return true;
    }
    return false;
}

bool Action::shouldHalt() const {
    const Action* root = this;
    while (root->parent_) root = root->parent_;
    if (root->cancelled_) return true;
    // A part that removed the node without cleanup leaves the rest for when it runs again.
    return root->originalTarget_ && !root->originalTarget_->isRunning();
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void FiniteTimeAction::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    // The tolerance absorbs rounding: three steps of 0.1f sum to just under 0.3f, yet finish here.
    // A zero duration also ends here, before the division.
    if (elapsed_ + kActionTolerance >= duration_) {
        done_ = true;
        update(1.0f);
    } else {
        update(static_cast<float>(elapsed_ / duration_));
    }
}

}  // namespace engine
