#pragma once

#include "engine/Types.h"

// The game's colour palette, ids 1000 to 1017; any other id is black.
class ZVColors {
public:
    static engine::Color3B getColorWithId(int id);
};
