#pragma once

namespace engine {

// How a scene change is shown. A value; the director runs at most one at a time.
struct Transition {
    enum class Kind { None, SlideInFromRight, SlideInFromLeft, FlipHorizontal };

    Kind kind = Kind::None;
    float duration = 0.f;

    static Transition none() { return {}; }
    static Transition slideInFromRight(float d) { return {Kind::SlideInFromRight, d}; }
    static Transition slideInFromLeft(float d) { return {Kind::SlideInFromLeft, d}; }
    static Transition flipHorizontal(float d) { return {Kind::FlipHorizontal, d}; }

    bool isNone() const { return kind == Kind::None || duration <= 0.f; }
};

}  // namespace engine
