#pragma once

#include <string>

#include "engine/ColorLayer.h"

namespace engine {
class TouchListener;
}

// The in-app banner: a colour layer that swallows the touches that begin on it; a tap sends
// "NotificationLayerColorTouch" with its extra text and closes it through the banner queue.
class NotificationLayerColor : public engine::ColorLayer {
public:
    // Autoreleased; null when the layer does not initialise.
    static NotificationLayerColor* create(const engine::Color4B& color, float width, float height);
    ~NotificationLayerColor() override;
    const char* kindName() const override { return "NotificationLayerColor"; }

    void setExtraText(const std::string& text) { extraText_ = text; }
    const std::string& getExtraText() const { return extraText_; }

protected:
    NotificationLayerColor();
    void _addEvents();

private:
    bool contains(const engine::Vec2& world) const;

    engine::TouchListener* touchListener_ = nullptr;
    std::string extraText_;
};
