#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

// The headless window: only a title and a frame size. Retained by the director.
class View : public Ref {
public:
    static View* create(const std::string& title, const Size& frameSize);

    const std::string& getTitle() const { return title_; }
    const Size& getFrameSize() const { return frameSize_; }
    void setFrameSize(const Size& size) { frameSize_ = size; }

private:
    View() = default;
    std::string title_;
    Size frameSize_;
};

}  // namespace engine
