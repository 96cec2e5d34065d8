#pragma once

#include "engine/Action.h"
#include "engine/Types.h"

// Changes a node's content size to a target over time, from the size it has when the action starts.
class KWContentSizeTo : public engine::IntervalAction {
public:
    // Autoreleased.
    static KWContentSizeTo* create(float duration, const engine::Size& size);
    bool initWithDuration(float duration, const engine::Size& size);

    KWContentSizeTo* clone() const override;
    // No reverse: the start size is known only once the action runs.
    KWContentSizeTo* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    KWContentSizeTo() = default;

    engine::Size targetSize_;
    engine::Size startSize_;
};
