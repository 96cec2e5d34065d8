#pragma once

#include "engine/Types.h"

// Frame size over the 750 x 1334 design size (1334 x 750 when the frame is wider than high),
// read from the director's view on every call. Layout that must keep its proportions scales by
// the smaller component. (1, 1) while no view is set.
engine::Size getDesignScale();
