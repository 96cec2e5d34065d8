#pragma once

#include <string>
#include <vector>

#include "platform/ImagePicker.h"

// Records every pick; answerWith plays the picker's answer for the last pick.
class FakeImagePicker : public platform::ImagePicker {
public:
    struct Pick {
        std::string outputName;
        int source, width, height;
        std::string identifier;
        bool flag;
        float quality;
    };

    explicit FakeImagePicker(std::string writablePath = std::string());

    void pickImage(const std::string& outputName, int source, int width, int height,
                   const std::string& identifier, bool flag, float quality) override;
    bool isCameraAvailable() override { return cameraAvailable; }

    // Copies picturePath and its "-thumbnail.png" sibling to "<writable>/<outputName>.png" and
    // "<writable>/<outputName>-thumbnail.png", then dispatches "ImagePicked" in the next frame step.
    // False, with nothing sent, when nothing was picked or a file cannot be copied.
    bool answerWith(const std::string& picturePath);

    void setWritablePath(std::string path);

    bool cameraAvailable = true;
    std::vector<Pick> picks;

private:
    std::string writablePath_;
};
