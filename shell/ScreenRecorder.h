#pragma once

#include <string>
#include <utility>

namespace zarvel {

// Writes a picture of each screen the run reaches: after a frame step, a running scene that is new
// and no longer in its transition is drawn once into the folder as "NN-<kind>.png".
class ScreenRecorder {
public:
    explicit ScreenRecorder(std::string folder) : folder_(std::move(folder)) {}
    void afterStep();
    int picturesWritten() const { return written_; }

private:
    std::string folder_;
    const void* lastScene_ = nullptr;  // compared only, never used: the director owns the scene
    int written_ = 0;
};

}  // namespace zarvel
