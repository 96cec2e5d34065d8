#pragma once

#include <string>

#include "engine/Sprite.h"

namespace engine {
class Label;
class NineSliceSprite;
}

// A rounded number badge that widens with its text. The tree owns it and its three children;
// screens recolour background and border themselves after creation.
class CircularCounter : public engine::Sprite {
public:
    static constexpr float kMinSide = 48.f;
    static constexpr float kTextPadding = 14.f;

    // Autoreleased; null when a picture or the font is missing.
    static CircularCounter* create();
    bool init() override;
    const char* kindName() const override { return "CircularCounter"; }

    // The badge's size follows the text; the counter's own content size does not change.
    void setValue(const std::string& text);
    void setValue(int value);
    // Centres the children on the new size, which the badge takes.
    void setContentSize(const engine::Size& size) override;

    engine::NineSliceSprite* background = nullptr;
    engine::NineSliceSprite* border = nullptr;
    engine::Label* label = nullptr;

protected:
    CircularCounter() = default;
};
