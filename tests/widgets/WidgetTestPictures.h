#pragma once

#include <string>

// Writes a plain PNG of the given size into the folder and returns its full path.
std::string writeTestPicture(const std::string& folder, const std::string& name, int width, int height);
