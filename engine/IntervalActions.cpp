/*
 * Moves, rotates, scales, fades, tints or blinks a node over time, waits, or feeds a changing
 * number to a function. create() stores the goal, startWithTarget() records the node's current
 * value, and update(t) sets the value for progress t, where 1 is the end. Because the start is
 * read when the action starts, an action in a chain begins where the node then stands.
 * startWithTarget() needs a non-null target, while the updates that touch a node check for one
 * first.
 */
#include "engine/IntervalActions.h"

#include <cmath>
#include <new>

#include "engine/Node.h"

namespace engine {

namespace {

// Returns the exact end value from t = 1 on and otherwise rounds to the nearest byte: 0 to 255 at
// t = 0.5 gives 127.5, so 128. The clamp matters for t below 0: 100 to 200 at t = -2 gives -100,
// which would not fit a byte.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    if (t >= 1.0f) return to;
    const float v = float(from) + (float(to) - float(from)) * t;
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.f, std::fmax(0.f, v))));
}

template <typename T>
T* autoreleased(T* a) {
    if (a) a->autorelease();
    return a;
}

}  // namespace

// --- MoveTo

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new (std::nothrow) MoveTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->end_ = Vec3(position.x, position.y, 0);
    return autoreleased(a);
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    MoveTo* a = create(duration, Vec2(position.x, position.y));
    if (a) {
        a->end_ = position;
        a->withZ_ = true;
    }
    return a;
}

MoveTo* MoveTo::clone() const {
    // Using the Vec3 overload for a 2D move would set withZ_ and make the copy drive z to 0.
    return withZ_ ? create(getDuration(), end_) : create(getDuration(), Vec2(end_.x, end_.y));
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition3D();
}

void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(Vec2(lerpExact(start_.x, end_.x, t), lerpExact(start_.y, end_.y, t)));
    if (withZ_) target_->setPositionZ(lerpExact(start_.z, end_.z, t));
}

// --- MoveBy

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new (std::nothrow) MoveBy();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->delta_ = delta;
    return autoreleased(a);
}

MoveBy* MoveBy::clone() const { return create(getDuration(), delta_); }
MoveBy* MoveBy::reverse() const { return create(getDuration(), -delta_); }

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // The goal is fixed by the start: from (10, 0) with a delta of (4, 0) it is (14, 0). Each
    // update writes an absolute position, so other changes to x or y during the move are
    // overwritten.
    const Vec2 end = start_ + delta_;
    target_->setPosition(Vec2(lerpExact(start_.x, end.x, t), lerpExact(start_.y, end.y, t)));
}

// --- RotateTo

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new (std::nothrow) RotateTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->end_ = Vec3(0, 0, degrees);
    return autoreleased(a);
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees) {
    RotateTo* a = create(duration, degrees.z);
    if (a) {
        a->end_ = degrees;
        a->all3D_ = true;
    }
    return a;
}

RotateTo* RotateTo::clone() const { return all3D_ ? create(getDuration(), end_) : create(getDuration(), end_.z); }

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation3D();
}

void RotateTo::update(float t) {
    if (!target_) return;
    if (all3D_) {
        target_->setRotation3D(
            Vec3(lerpExact(start_.x, end_.x, t), lerpExact(start_.y, end_.y, t), lerpExact(start_.z, end_.z, t)));
    } else {
        // The angles are used as given, with no search for the shorter way round: from 350 to 10
        // the node turns back through 180.
        target_->setRotation(lerpExact(start_.z, end_.z, t));
    }
}

// --- RotateBy

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new (std::nothrow) RotateBy();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->delta_ = degrees;
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const { return create(getDuration(), delta_); }
RotateBy* RotateBy::reverse() const { return create(getDuration(), -delta_); }

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
}

// Measured from start_ and not from the last frame, so rounding doesn't build up over many frames;
// a delta of 720 makes two full turns.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(lerpExact(start_, start_ + delta_, t));
}

// --- ScaleTo

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new (std::nothrow) ScaleTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Equal starts and goals give equal results, so the exact comparison below works: 1, 1 to 2, 2
    // at t = 0.5 calls setScale(1.5), while a goal of 2, 3 gives 1.5 and 2 and sets each axis.
    const float sx = lerpExact(startX_, endX_, t);
    const float sy = lerpExact(startY_, endY_, t);
    // The uniform setter is the one game classes override (a pan-zoom layer clamps it).
    if (sx == sy) {
        target_->setScale(sx);
    } else {
        target_->setScaleX(sx);
        target_->setScaleY(sy);
    }
}

// --- fades

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* a = new (std::nothrow) FadeTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->end_ = opacity;
    return autoreleased(a);
}

FadeTo* FadeTo::clone() const { return create(getDuration(), end_); }

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new (std::nothrow) FadeIn();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    // Only the goal is set; the fade starts from the opacity FadeTo records, so a node at 200 goes
    // from 200 to 255.
    a->end_ = 255;
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new (std::nothrow) FadeOut();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->end_ = 0;
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

// --- TintTo

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto* a = new (std::nothrow) TintTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->end_ = Color3B(r, g, b);
    return autoreleased(a);
}

TintTo* TintTo::clone() const { return create(getDuration(), end_.r, end_.g, end_.b); }

void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                              lerpByte(start_.b, end_.b, t)));
}

// --- Blink

Blink* Blink::create(float duration, int times) {
    auto* a = new (std::nothrow) Blink();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    // At least one blink, since update() divides by times_.
    a->times_ = times < 1 ? 1 : times;
    return autoreleased(a);
}

Blink* Blink::clone() const { return create(getDuration(), times_); }

void Blink::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Ends on the recorded visibility, so a node hidden before the action is hidden after it.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes one slice, hidden in the first half and visible in the second. With times_
    // = 2 a slice is 0.5: t = 0.1 hides, t = 0.3 shows, and t = 0.6 leaves 0.1 and hides again.
    const double slice = 1.0 / times_;
    const double within = std::fmod(double(t), slice);
    const bool visible = within >= slice / 2;
    if (target_->isVisible() != visible) target_->setVisible(visible);
}

void Blink::stop() {
    // Stopping midway can catch the node in a hidden half; the restore uses target_, so it comes
    // before the base stop().
    if (target_ && target_->isVisible() != originalVisible_) target_->setVisible(originalVisible_);
    IntervalAction::stop();
}

// --- Delay

Delay* Delay::create(float duration) {
    auto* a = new (std::nothrow) Delay();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    return autoreleased(a);
}

Delay* Delay::clone() const { return create(getDuration()); }
// A wait runs the same both ways, so the reverse is a plain copy.
Delay* Delay::reverse() const { return create(getDuration()); }

// --- ValueTo

ValueTo* ValueTo::create(float duration, float from, float to, std::function<void(float)> fn) {
    auto* a = new (std::nothrow) ValueTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->from_ = from;
    a->to_ = to;
    a->fn_ = std::move(fn);
    return autoreleased(a);
}

ValueTo* ValueTo::clone() const { return create(getDuration(), from_, to_, fn_); }
// Swapping the ends runs the numbers back through the same function: 0 to 10 becomes 10 to 0.
ValueTo* ValueTo::reverse() const { return create(getDuration(), to_, from_, fn_); }

void ValueTo::update(float t) {
    if (fn_) fn_(lerpExact(from_, to_, t));
}

}  // namespace engine
