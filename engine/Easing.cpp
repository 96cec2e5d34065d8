/*
 * Bends the progress of a wrapped action along a curve: update maps the time and passes it on,
 * while start and stop are forwarded unchanged. The wrapper keeps its own reference to the inner
 * action and takes over its duration.
 */
#include "engine/Easing.h"

#include <cmath>
#include <new>

namespace engine {

float applyEasing(Easing easing, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const double pi = 3.14159265358979323846;
    switch (easing) {
        // At t = 0.5 SineIn gives about 0.29, SineOut about 0.71 and SineInOut 0.5.
        case Easing::SineIn: return static_cast<float>(1.0 - std::cos(t * pi / 2));
        case Easing::SineOut: return static_cast<float>(std::sin(t * pi / 2));
        case Easing::SineInOut: return static_cast<float>(-0.5 * (std::cos(pi * t) - 1.0));
        case Easing::Linear: break;
    }
    return t;
}

Eased* Eased::create(FiniteTimeAction* action, Easing easing) {
    if (!action) return nullptr;
    auto* e = new (std::nothrow) Eased();
    if (!e) return nullptr;
    action->retain();
    e->adopt(action);
    e->inner_ = action;
    e->easing_ = easing;
    e->initWithDuration(action->getDuration());
    e->autorelease();
    return e;
}

Eased::~Eased() { inner_->release(); }

Eased* Eased::clone() const { return create(inner_->clone(), easing_); }

Eased* Eased::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    if (!r) return nullptr;
    // Playing SineIn backwards follows 1 - SineIn(1 - t), which equals SineOut(t), so the two
    // swap. Linear and SineInOut are symmetric and stay.
    Easing mirrored = easing_ == Easing::SineIn ? Easing::SineOut : easing_ == Easing::SineOut ? Easing::SineIn : easing_;
    return create(r, mirrored);
}

void Eased::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Eased::update(float t) { inner_->update(applyEasing(easing_, t)); }

void Eased::stop() {
    inner_->stop();
    IntervalAction::stop();
}

}  // namespace engine
