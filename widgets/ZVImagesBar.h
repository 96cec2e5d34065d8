#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ColorLayer.h"
#include "widgets/KWSDSimpleImageBtn.h"

// A horizontal bar of downloaded pictures, one equal cell each; a tap reports the picture.
class ZVImagesBar : public engine::ColorLayer {
public:
    using SelectCallback = std::function<void(KWSDSimpleImageBtn*, int)>;

    ZVImagesBar() = default;
    bool init(const engine::Size& size, const std::vector<std::string>& pictures, SelectCallback onSelect);
    // Fits each picture into its cell again (also after each download).
    void updateBtns();

    const std::vector<KWSDSimpleImageBtn*>& getButtons() const { return buttons_; }

private:
    std::vector<KWSDSimpleImageBtn*> buttons_;  // children
};
