#pragma once

#include <string>

namespace platform {

// Picks a picture from the camera or the gallery. The answer is the custom event "ImagePicked"
// with {"file":"<writable>/<outputName>.png","identifier":"<identifier>"}; a width x height PNG
// thumbnail lies beside it as "<outputName>-thumbnail.png". A cancelled pick sends nothing.
class ImagePicker {
public:
    enum Source { Camera = 0, Gallery = 1 };
    virtual ~ImagePicker() = default;
    virtual void pickImage(const std::string& outputName, int source, int width, int height,
                           const std::string& identifier, bool flag, float quality) = 0;
    virtual bool isCameraAvailable() = 0;
};

}  // namespace platform
