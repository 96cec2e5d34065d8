#pragma once

#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/NineSliceSprite.h"

namespace engine {
class TouchListener;
}
class KWSimpleImageBtn;
class WheelPicker;
class WheelPickerDataSource;
class WheelPickerProtocol;

// The modal panel of the calendar's selectors: a rounded background that takes every touch its
// wheels and close button leave, and columns of wheels rebuilt whenever the panel is resized.
class KWSelectorPanel : public engine::NineSliceSprite {
public:
    ~KWSelectorPanel() override;

    void setContentSize(const engine::Size& size) override;
    // Lays out the close button and rebuilds the wheels on the stored values.
    void updateContent();

    KWSimpleImageBtn* getCloseButton() const { return closeButton_; }

protected:
    KWSelectorPanel() = default;
    // `onClose` runs on a tap of the close button; it may remove the panel.
    bool initPanel(std::function<void()> onClose);
    // Builds the wheels for a panel of width w whose wheels are h high.
    virtual void layoutColumns(float w, float h) = 0;
    // Replaces a column's wheel with a fresh one showing `value` (no notice).
    void rebuildColumn(WheelPicker*& slot, float width, float height, float centreX,
                       engine::TextHAlignment align, WheelPickerDataSource* source,
                       WheelPickerProtocol* delegate, const std::string& value);

private:
    engine::TouchListener* listener_ = nullptr;
    KWSimpleImageBtn* closeButton_ = nullptr;
    bool initialised_ = false;
};
