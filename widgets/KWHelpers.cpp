/*
 * Builds asset paths and heap-allocated sizes as plain, stateless helper functions.
 */
#include "widgets/KWHelpers.h"

std::string getResourcesPath(const std::string& name) { return "assets/" + name; }

std::unique_ptr<engine::Size> sizeCreate(float width, float height) {
    return std::make_unique<engine::Size>(width, height);
}
