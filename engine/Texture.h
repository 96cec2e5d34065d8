#pragma once

#include <string>

#include "engine/Bytes.h"
#include "engine/Ref.h"

namespace engine {

class Image;

// Pixels of one picture, shared by every sprite that shows it. Owned by the texture cache and retained
// by the sprites that use it.
class Texture : public Ref {
public:
    // Autoreleased; null when the image holds no picture.
    static Texture* createWithImage(Image* image, const std::string& key);
    bool initWithImage(Image* image, const std::string& key);

    bool hasAlpha() const { return hasAlpha_; }

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    const Bytes& getPixels() const { return pixels_; }  // RGBA8, rows top to bottom
    const std::string& getKey() const { return key_; }

private:
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    Bytes pixels_;
    std::string key_;
};

}  // namespace engine
