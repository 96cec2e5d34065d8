#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/TouchListener.h"
#include "widgets/KWSimpleImageBtn.h"

// A modal popup: a picture in the middle of a dimmed screen with image buttons. It flips into view
// and reports which button was tapped; nothing under it gets a touch while it exists.
class KWPopupLayer : public engine::Layer {
public:
    using Callback = std::function<void(KWPopupLayer*, int)>;

    // Null when the layer or the background picture cannot be set up.
    static KWPopupLayer* create(const std::string& background, const std::vector<KWSimpleImageBtn*>& buttons,
                                Callback callback);
    bool init(const std::string& background, const std::vector<KWSimpleImageBtn*>& buttons, Callback callback);

    // Shifts every child's opacity by the same difference, clamped to 0 .. 255.
    void setOpacity(std::uint8_t opacity) override;

    const std::vector<KWSimpleImageBtn*>& getButtons() const { return buttons_; }
    engine::ColorLayer* getDimLayer() const { return dim_; }

    static constexpr float kFlipSeconds = 0.5f;
    static constexpr std::uint8_t kDimOpacity = 150;

protected:
    KWPopupLayer() = default;

private:
    void _addEvents();

    engine::RefPtr<engine::TouchListener> listener_;
    std::vector<KWSimpleImageBtn*> buttons_;  // children
    engine::ColorLayer* dim_ = nullptr;       // a child
};
