/*
 * Moves a node's width and height in a straight line from the size read at the start to the target
 * size.
 */
#include "widgets/KWContentSizeTo.h"

#include <new>

#include "engine/Node.h"

KWContentSizeTo* KWContentSizeTo::create(float duration, const engine::Size& size) {
    return engine::finishCreate(new (std::nothrow) KWContentSizeTo(),
                                [&](KWContentSizeTo* a) { return a->initWithDuration(duration, size); });
}

bool KWContentSizeTo::initWithDuration(float duration, const engine::Size& size) {
    IntervalAction::initWithDuration(duration);
    targetSize_ = size;
    return true;
}

KWContentSizeTo* KWContentSizeTo::clone() const { return create(getDuration(), targetSize_); }

void KWContentSizeTo::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    // Read at the start, not at creation, so an earlier action in a sequence may still change it.
    startSize_ = target->getContentSize();
}

// From width 8 to 208, t = 0.25 gives 58.
void KWContentSizeTo::update(float t) {
    if (!target_) return;
    target_->setContentSize(engine::Size(startSize_.width + (targetSize_.width - startSize_.width) * t,
                                         startSize_.height + (targetSize_.height - startSize_.height) * t));
}
