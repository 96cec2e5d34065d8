#pragma once

#include <memory>
#include <string>

#include "engine/Types.h"

// "assets/" followed by the name.
std::string getResourcesPath(const std::string& name);
// A heap Size; the caller owns it.
std::unique_ptr<engine::Size> sizeCreate(float width, float height);
