#pragma once

#include "platform/ImagePicker.h"

namespace platform {

// Linux has no camera and no picker: every pick ends as cancelled, so no event is sent.
class DesktopImagePicker : public ImagePicker {
public:
    void pickImage(const std::string& outputName, int source, int width, int height,
                   const std::string& identifier, bool flag, float quality) override {}
    bool isCameraAvailable() override { return false; }
};

}  // namespace platform
