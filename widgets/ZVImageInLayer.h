#pragma once

#include <string>

#include "engine/Sprite.h"

namespace engine {
class NineSliceSprite;
}
class KWSDSprite;

// A downloaded picture fitted inside a rounded, tinted frame centred on the layer's origin. The
// tree owns the layer and its children; a late download only rescales its own sprite.
class ZVImageInLayer : public engine::Sprite {
public:
    // The frame is (width x height) * scale; the picture fits (frame - 23) on each side.
    static ZVImageInLayer* create(float width, float height, const std::string& imageUrl, float scale,
                                  const std::string& placeholderFile);
    bool init(float width, float height, const std::string& imageUrl, float scale,
              const std::string& placeholderFile);
    // Resizes the frame and shows a new picture, read again from its file rather than the cache.
    void updateWithData(float width, float height, const std::string& imageUrl, float scale,
                        const std::string& placeholderFile);
    const char* kindName() const override { return "ZVImageInLayer"; }

    // Null when the placeholder is missing (the frame then stays empty).
    KWSDSprite* picture = nullptr;
    engine::NineSliceSprite* background = nullptr;
    engine::NineSliceSprite* border = nullptr;

protected:
    ZVImageInLayer() = default;

private:
    void addPicture(const std::string& imageUrl, const std::string& placeholderFile);

    int boxWidth_ = 0;
    int boxHeight_ = 0;
    std::string placeholderFile_;
};
