#pragma once

#include <string>

namespace zarvel {

// Draws the running scene at window size and writes it as a PNG at `path` (its folder is created).
// False, with a line on standard error, when there is no scene or the file cannot be written.
bool writeScreenshot(const std::string& path);

}  // namespace zarvel
