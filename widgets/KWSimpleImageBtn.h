#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"
#include "engine/Types.h"

namespace engine {
class Event;
class Touch;
}

// A sprite that reacts to touches by itself: tinted while pressed, four optional callbacks and
// "click.mp3" when a touch that began on it ends on it. The tree owns the button; the button owns
// its listener and callbacks. A callback may destroy the button (nothing of it is used afterwards).
class KWSimpleImageBtn : public engine::Sprite {
public:
    using TouchCallback = std::function<void(engine::Touch*, engine::Event*)>;

    // Autoreleased; null when the picture cannot be loaded.
    static KWSimpleImageBtn* create(const std::string& fileName);
    virtual bool initWithFileName(const std::string& fileName);
    ~KWSimpleImageBtn() override;
    const char* kindName() const override { return "KWSimpleImageBtn"; }

    virtual engine::Color3B getSelectedColor() const { return selectedColor_; }
    // Stored only; shown at the next touch event that applies it.
    virtual void setSelectedColor(const engine::Color3B& color) { selectedColor_ = color; }
    virtual engine::Color3B getNormalColor() const { return normalColor_; }
    virtual void setNormalColor(const engine::Color3B& color) { normalColor_ = color; }

    // While off, a touch that begins on the button goes on to whatever lies below.
    void setTouchEnable(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnable() const { return touchEnabled_; }
    bool isPressed() const { return pressed_; }
    // Moves the listener to fixed priority -2, ahead of a touch blocker at -1, wherever the
    // button is for as long as it lives.
    void setWithPriority();

    TouchCallback onClick;
    TouchCallback onTouchDown;
    TouchCallback onTouchOut;
    TouchCallback onTouchMove;

protected:
    KWSimpleImageBtn() = default;

private:
    engine::TouchListener* makeListener();
    void removeListener();
    bool contains(engine::Touch* touch) const;
    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    void touchEnded(engine::Touch* touch, engine::Event* event);
    void touchCancelled(engine::Touch* touch, engine::Event* event);

    engine::RefPtr<engine::TouchListener> listener_;
    bool touchEnabled_ = true;
    bool pressed_ = false;
    engine::Color3B selectedColor_{200, 200, 200};
    engine::Color3B normalColor_{255, 255, 255};
};
