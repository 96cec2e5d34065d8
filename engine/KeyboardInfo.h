#pragma once

#include "engine/Types.h"

namespace engine {

// The on-screen keyboard's frame in world coordinates, before and after a show or hide.
// Headless, the keyboard covers the lower 40 % of the window.
struct KeyboardInfo {
    Rect begin;
    Rect end;
    float duration = 0.25f;
};

}  // namespace engine
