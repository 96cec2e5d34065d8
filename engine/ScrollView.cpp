/*
 * Moves a container node inside a fixed-size view, by touch, by timed animation or by inertia
 * after a release. The container's position is the content offset; touches and motion change it
 * through applyOffset(), which notifies the subclass hook, the delegate and the scroll callback. A
 * single scheduled tick() advances the motion and samples the offset during a touch, and is
 * unscheduled when neither is needed. Callbacks may drop the view, so tick(), the touch handlers
 * and notifyDidScroll() hold a reference to it while they run.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"

namespace engine {

namespace {

const char* const kTickKey = "ScrollView.tick";
constexpr float kAnimatedSeconds = 0.15f;
constexpr float kBounceSeconds = 0.2f;
// In node units per second: a release slower than this starts no inertia, and running inertia ends
// below it.
constexpr float kInertiaStopSpeed = 30.f;
constexpr float kInertiaFallPerFrame = 0.9f;  // keeps 90 % of its speed per 1/60 s

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new (std::nothrow) ScrollView();
    if (view && view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) return false;
    setContentSize(viewSize);
    container_ = container ? container : Node::create();
    if (!container_) return false;
    container_->setPosition(Vec2::ZERO);
    // Calls Node's version because addChild() of this class would put the container into itself.
    Node::addChild(container_, 0);

    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onEnded(t, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onEnded(t, true); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_, this);
    return true;
}

ScrollView::~ScrollView() = default;

// --- sizes and children

void ScrollView::setInnerSize(const Size& size) { container_->setContentSize(size); }

const Size& ScrollView::getInnerSize() const { return container_->getContentSize(); }

void ScrollView::addChild(Node* child, int localZOrder) { container_->addChild(child, localZOrder); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Children added through addChild() live in the container; anything else, such as the
    // container itself or null, is passed to Node.
    if (child && child->getParent() == container_)
        container_->removeChild(child, cleanup);
    else
        Node::removeChild(child, cleanup);
}

// Empties the container but leaves it in place, since the other methods use container_ without a
// null check.
void ScrollView::removeAllChildren(bool cleanup) { container_->removeAllChildren(cleanup); }

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    // Switching off in mid-touch ends the tracking at once; later moves and the end of that touch
    // are then ignored because tracking_ is false.
    if (!on && tracking_) {
        tracking_ = false;
        dragging_ = false;
        touchDidEndOther();
    }
}

// --- offset

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

Vec2 ScrollView::minContainerOffset() const {
    const Size& v = getViewSize();
    const Size& c = getInnerSize();
    // For a 300x200 view and 500x600 content the offset runs from (-200, -400) to (0, 0). Content
    // 50 high gives 150 as both the lowest and highest y, which pins it to the top. The minimum
    // never exceeds the maximum, as std::clamp requires.
    return Vec2(std::min(v.width - c.width, 0.f), v.height - c.height);
}

Vec2 ScrollView::maxContainerOffset() const {
    const Size& v = getViewSize();
    const Size& c = getInnerSize();
    return Vec2(0.f, std::max(v.height - c.height, 0.f));
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    return Vec2(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

void ScrollView::applyOffset(const Vec2& offset) {
    // An unchanged offset sends no notification, so resting content stays silent.
    if (offset == container_->getPosition()) return;
    container_->setPosition(offset);
    notifyDidScroll();
}

void ScrollView::notifyDidScroll() {
    // The delegate may remove this view; keep it alive until the calls are done.
    RefPtr<ScrollView> keep(this);
    offsetDidChange();
    if (delegate_) delegate_->scrollViewDidScroll(this);
    if (onScroll_) {
        // A copy is called, so the callback may replace or clear onScroll_ while it runs.
        auto fn = onScroll_;
        fn(this);
    }
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        startAnimation(offset, kAnimatedSeconds, Easing::SineOut);
        return;
    }
    // Without this, a running animation or inertia would overwrite the new offset on the next
    // tick. The offset is not clamped here.
    stopMotion();
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    startAnimation(offset, seconds, Easing::Linear);
}

// --- percent

Vec2 ScrollView::percentOffset(const Vec2& percent) const {
    const Size& v = getViewSize();
    const Size& c = getInnerSize();
    // 0 percent is the left or top edge, 100 the right or bottom. At 25 percent, a 300x200 view
    // over 500x600 content gives x = -200 * 0.25 = -50 and y = -400 * 0.75 = -300.
    const float x = c.width <= v.width ? 0.f : -(c.width - v.width) * percent.x / 100.f;
    const float y = c.height <= v.height ? v.height - c.height : (v.height - c.height) * (1.f - percent.y / 100.f);
    return Vec2(x, y);
}

void ScrollView::jumpToPercent(const Vec2& percent) { setContentOffset(percentOffset(percent)); }

void ScrollView::scrollToPercent(const Vec2& percent, float seconds, bool attenuated) {
    startAnimation(percentOffset(percent), seconds, attenuated ? Easing::SineOut : Easing::Linear);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    // The other axis is held at its present offset, so a motion still running along it stops
    // there.
    const Vec2 to(getContentOffset().x, percentOffset(Vec2(0.f, percent)).y);
    startAnimation(to, seconds, attenuated ? Easing::SineOut : Easing::Linear);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const Vec2 to(percentOffset(Vec2(percent, 0.f)).x, getContentOffset().y);
    startAnimation(to, seconds, attenuated ? Easing::SineOut : Easing::Linear);
}

void ScrollView::jumpToBottom() {
    setContentOffset(Vec2(getContentOffset().x, percentOffset(Vec2(0.f, 100.f)).y));
}

// --- motion

void ScrollView::startAnimation(const Vec2& to, float seconds, Easing easing) {
    if (seconds <= 0.f) {
        stopMotion();
        applyOffset(to);
        return;
    }
    motion_ = Motion::Animating;
    // Starts from wherever the content is now, so an animation that replaces another continues
    // without a jump.
    animFrom_ = getContentOffset();
    animTo_ = to;
    animElapsed_ = 0;
    animDuration_ = seconds;
    animEasing_ = easing;
    startTicking();
}

void ScrollView::stopMotion() {
    motion_ = Motion::None;
    velocity_ = Vec2::ZERO;
    stopTickingIfIdle();
}

void ScrollView::startBounceBackIfNeeded() {
    const Vec2 now = getContentOffset();
    const Vec2 target = clampOffset(now);
    // For example, x = 30 with a highest x of 0 glides back to 0; an offset within bounds just
    // ends the motion.
    if (target != now)
        startAnimation(target, kBounceSeconds, Easing::SineOut);
    else
        stopMotion();
}

void ScrollView::startTicking() {
    if (ticking_) return;
    ticking_ = true;
    schedule([this](float dt) { tick(dt); }, 0.f, kTickKey);
}

void ScrollView::stopTickingIfIdle() {
    // Ticks go on during a touch even when nothing moves by itself, because the release speed
    // needs their samples.
    if (!ticking_ || tracking_ || motion_ != Motion::None) return;
    ticking_ = false;
    unschedule(kTickKey);
}

void ScrollView::tick(float dt) {
    RefPtr<ScrollView> keep(this);
    if (tracking_) {
        // Offsets reached by the end of each frame, for the speed at release.
        std::move(samples_ + 1, samples_ + kSamples, samples_);
        // Stamped before clock_ advances, so at release even the newest sample is one dt old and
        // the span is not zero for a positive dt.
        samples_[kSamples - 1] = Sample{clock_, getContentOffset()};
        sampleCount_ = std::min(sampleCount_ + 1, kSamples);
    }
    clock_ += dt;

    if (motion_ == Motion::Animating) {
        animElapsed_ += dt;
        const bool done = animElapsed_ + kActionTolerance >= animDuration_;
        if (done) {
            // Cleared before the offset is applied, so a scroll callback may start a new motion
            // that survives this tick. The exact target is used, free of easing round-off.
            motion_ = Motion::None;
            applyOffset(animTo_);
        } else {
            const float t = applyEasing(animEasing_, static_cast<float>(animElapsed_ / animDuration_));
            applyOffset(animFrom_ + (animTo_ - animFrom_) * t);
        }
    } else if (motion_ == Motion::Inertia) {
        const Vec2 lo = minContainerOffset();
        const Vec2 hi = maxContainerOffset();
        Vec2 next = getContentOffset() + velocity_ * dt;
        // Reaching a bound ends the motion along that axis.
        if (next.x <= lo.x || next.x >= hi.x) {
            // With bounce the overshoot is kept and pulled back once the inertia ends. An axis
            // that was not moving is left as it is.
            if (velocity_.x != 0.f && !bounce_) next.x = std::clamp(next.x, lo.x, hi.x);
            velocity_.x = 0.f;
        }
        if (next.y <= lo.y || next.y >= hi.y) {
            if (velocity_.y != 0.f && !bounce_) next.y = std::clamp(next.y, lo.y, hi.y);
            velocity_.y = 0.f;
        }
        // The power makes the slowdown independent of frame rate: a step of 1/30 s keeps 0.81, the
        // same as two of 1/60 s. From 600 units per second it takes 29 steps of 1/60 s to fall
        // below 30.
        velocity_ = velocity_ * static_cast<float>(std::pow(kInertiaFallPerFrame, dt * 60.0));
        applyOffset(next);
        // Checked again because a callback from applyOffset() may have stopped or replaced the
        // motion.
        if (motion_ == Motion::Inertia && velocity_.length() < kInertiaStopSpeed) {
            velocity_ = Vec2::ZERO;
            startBounceBackIfNeeded();
        }
    }
    stopTickingIfIdle();
}

// --- touch

Vec2 ScrollView::axisMask(const Vec2& v) const {
    switch (direction_) {
        case Direction::Horizontal: return Vec2(v.x, 0.f);
        case Direction::Vertical: return Vec2(0.f, v.y);
        case Direction::Both: break;
    }
    return v;
}

bool ScrollView::insideView(const Vec2& world) const {
    const Vec2 p = convertToNodeSpace(world);
    return Rect(0, 0, getViewSize().width, getViewSize().height).containsPoint(p);
}

bool ScrollView::onBegan(Touch* touch) {
    // One touch at a time: a second finger is refused while the first is tracked.
    if (tracking_ || !touchEnabled_ || !isVisibleInTree() || !insideView(touch->getLocation())) return false;
    // Touching moving content halts it where it is. The tick is left running, since tracking needs
    // it.
    motion_ = Motion::None;
    velocity_ = Vec2::ZERO;
    tracking_ = true;
    dragging_ = false;
    touchId_ = touch->getId();
    touchStartLocal_ = convertToNodeSpace(touch->getLocation());
    offsetAtTouch_ = getContentOffset();
    sampleCount_ = 0;
    startTicking();
    RefPtr<ScrollView> keep(this);
    touchDidBegin(touch);
    return true;
}

void ScrollView::onMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    RefPtr<ScrollView> keep(this);
    // Measured from the start of the touch and added to the offset saved then, so rounding does
    // not build up over many moves.
    const Vec2 moved = convertToNodeSpace(touch->getLocation()) - touchStartLocal_;
    if (!dragging_) {
        // Up to the threshold the content stays put and the touch can still end as a tap.
        if (moved.length() <= kDragThreshold) return;
        dragging_ = true;
        touchDidBecomeDrag();
        // The hook may have ended the tracking, for instance through setTouchEnabled(false).
        if (!tracking_) return;
    }
    Vec2 target = offsetAtTouch_ + axisMask(moved);
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    if (bounce_) {
        // Past a bound by at most half the view.
        const float mx = getViewSize().width / 2.f;
        const float my = getViewSize().height / 2.f;
        // A 300-wide view over 500-wide content normally spans x from -200 to 0; dragging
        // stretches that to -350 to 150.
        target = Vec2(std::clamp(target.x, lo.x - mx, hi.x + mx), std::clamp(target.y, lo.y - my, hi.y + my));
    } else {
        target = clampOffset(target);
    }
    applyOffset(target);
}

void ScrollView::onEnded(Touch* touch, bool cancelled) {
    if (!tracking_ || touch->getId() != touchId_) return;
    RefPtr<ScrollView> keep(this);
    const bool wasDrag = dragging_;
    tracking_ = false;
    dragging_ = false;

    velocity_ = Vec2::ZERO;
    if (wasDrag && !cancelled && sampleCount_ > 0) {
        // Samples fill the array from its end, so the oldest valid one sits sampleCount_ places
        // before the end. An offset change of 10 over 0.05 s gives 200 units per second.
        const Sample& oldest = samples_[kSamples - sampleCount_];
        const double span = clock_ - oldest.time;
        if (span > 0) velocity_ = axisMask((getContentOffset() - oldest.offset) * static_cast<float>(1.0 / span));
    }
    const Vec2 now = getContentOffset();
    // Inertia starts only from within the bounds; content released past one goes straight back.
    if (velocity_.length() >= kInertiaStopSpeed && clampOffset(now) == now) {
        motion_ = Motion::Inertia;
        startTicking();
    } else {
        velocity_ = Vec2::ZERO;
        startBounceBackIfNeeded();
    }

    // The hooks run last, when the motion is settled, so a scroll they start is not overwritten
    // here. A cancelled touch is never reported as a tap.
    if (wasDrag || cancelled)
        touchDidEndOther();
    else
        touchDidTap(touch);
}

void ScrollView::onExit() {
    // Leaving the scene in mid-touch closes the touch as a non-tap, so the view is not left
    // tracking a finger when it enters again.
    if (tracking_) {
        tracking_ = false;
        dragging_ = false;
        touchDidEndOther();
    }
    Node::onExit();
}

void ScrollView::dumpProperties(std::string& out, const DumpOptions& options) const {
    Node::dumpProperties(out, options);
    const Size& inner = getInnerSize();
    const Vec2 offset = getContentOffset();
    // Each field begins with a space because it is appended straight after the text Node wrote.
    out += " inner=" + dumpNumber(inner.width) + "x" + dumpNumber(inner.height);
    out += " offset=" + dumpNumber(offset.x) + "," + dumpNumber(offset.y);
}

}  // namespace engine
