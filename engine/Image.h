#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Bytes.h"
#include "engine/Ref.h"

namespace engine {

// A decoded picture in RGBA8. PNG and JPEG only, told apart by their magic bytes; anything else,
// truncated data, more than 4096 x 4096 pixels or more than 16 MiB of input fails cleanly.
class Image : public Ref {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxInput = 16u * 1024u * 1024u;

    Image() = default;
    bool initWithImageData(const std::uint8_t* data, std::size_t len);
    bool initWithFile(const std::string& path);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }
    const Bytes& getPixels() const { return pixels_; }
    // Why the last init failed, for the texture cache's failure log.
    const std::string& getError() const { return error_; }

private:
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    Bytes pixels_;
    std::string error_;
};

}  // namespace engine
