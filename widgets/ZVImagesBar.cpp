/*
 * Lays out one button per picture in a row of equal cells. init creates the buttons and updateBtns
 * places them, once at the end of init and again from each button's callback, because a new
 * picture can change the size to be fitted. Taps go to the caller with the button and its tag.
 */
#include "widgets/ZVImagesBar.h"

#include "engine/Touch.h"
#include "widgets/KWNodeContentManager.h"

using namespace engine;

bool ZVImagesBar::init(const Size& size, const std::vector<std::string>& pictures, SelectCallback onSelect) {
    if (!initWithColor(Color4B(49, 99, 255, 0), size.width, size.height)) return false;
    setContentSize(size);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        KWSDSimpleImageBtn* button = KWSDSimpleImageBtn::create(
            pictures[i], "pixel.png", "descimgs", [this](KWSDSimpleImageBtn*, bool) { updateBtns(); }, true);
        // A failed button leaves no gap in the row, but tags still index the input: if the second
        // of three fails, the tags are 0 and 2.
        if (!button) continue;
        addChild(button);
        button->setTag(static_cast<int>(i));
        button->onClick = [button, onSelect](Touch*, Event*) {
            if (onSelect) onSelect(button, button->getTag());
        };
        buttons_.push_back(button);
    }
    updateBtns();
    return true;
}

void ZVImagesBar::updateBtns() {
    // Also keeps the division below from using zero.
    if (buttons_.empty()) return;
    const Size& size = getContentSize();
    const float n = static_cast<float>(buttons_.size());
    // With width 300 and three buttons, a cell is 100, pictures fit in 98 and the centres fall at
    // 50, 150 and 250.
    const float cell = size.width / n;
    KWNodeContentManager fit(KWNodeContentManager::ContentModeFit, static_cast<int>(cell - 2),
                             static_cast<int>(size.height));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        KWSDSimpleImageBtn* button = buttons_[i];
        fit.applyToNode(button);
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(Vec2(i * cell + 0.5f * cell, 0.5f * size.height));
    }
}
