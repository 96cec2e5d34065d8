#pragma once

#include <functional>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

// The action kinds that run over time. Each captures its start values in startWithTarget
// and sets the exact end value at update(1).

class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec3 start_, end_;
    bool withZ_ = false;
};

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 start_, delta_;
};

// Linear from the start angle, with no wrap to the shorter way.
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec3 start_, end_;
    bool all3D_ = false;
};

class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0, delta_ = 0;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Calls the virtual setOpacity every step, from the opacity at start to the target.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t start_ = 255, end_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public IntervalAction {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B start_, end_;
};

// Visible in the second half of each of n slices; the visibility at start comes back at the end.
class Blink : public IntervalAction {
public:
    static Blink* create(float duration, int times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

class Delay : public IntervalAction {
public:
    static Delay* create(float duration);
    Delay* clone() const override;
    Delay* reverse() const override;
};

// Calls fn with the value from `from` to `to`, exactly `to` at the end.
class ValueTo : public IntervalAction {
public:
    static ValueTo* create(float duration, float from, float to, std::function<void(float)> fn);
    ValueTo* clone() const override;
    ValueTo* reverse() const override;
    void update(float t) override;

private:
    float from_ = 0, to_ = 0;
    std::function<void(float)> fn_;
};

// Linear interpolation that lands exactly on `to` at t = 1.
inline float lerpExact(float from, float to, float t) { return t >= 1.0f ? to : from + (to - from) * t; }

}  // namespace engine
