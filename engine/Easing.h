#pragma once

#include "engine/Action.h"

namespace engine {

enum class Easing { Linear, SineIn, SineOut, SineInOut };

// Maps t in 0..1 to the eased time; 0 and 1 map exactly to themselves.
float applyEasing(Easing easing, float t);

// Runs another finite action (any kind, custom IntervalActions included) on eased time.
class Eased : public IntervalAction {
public:
    static Eased* create(FiniteTimeAction* action, Easing easing);
    ~Eased() override;
    Eased* clone() const override;
    // The reversed part with the mirrored curve (in <-> out), or null.
    Eased* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    FiniteTimeAction* getInner() const { return inner_; }

private:
    FiniteTimeAction* inner_ = nullptr;
    Easing easing_ = Easing::Linear;
};

}  // namespace engine
