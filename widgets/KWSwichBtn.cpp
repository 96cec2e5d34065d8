/*
 * Flips between two pictures on each tap, using the base button's onClick; code outside listens
 * through onSwitch, since assigning onClick would replace the flip.
 */
#include "widgets/KWSwichBtn.h"

#include <new>

KWSwichBtn* KWSwichBtn::create(const std::string& first, const std::string& second) {
    return engine::finishCreate(new (std::nothrow) KWSwichBtn(),
                                [&](KWSwichBtn* b) { return b->initWithFiles(first, second); });
}

bool KWSwichBtn::initWithFiles(const std::string& first, const std::string& second) {
    state = 0;
    firstFile = first;
    secondFile = second;
    if (!initWithFileName(first)) return false;
    onClick = [this](engine::Touch*, engine::Event*) { toggle(); };
    return true;
}

void KWSwichBtn::toggle() {
    // 0 and 1 swap; a state of 2 would become 255.
    state = static_cast<std::uint8_t>(1 - state);
    setTexture(state == 1 ? secondFile : firstFile);
    if (onSwitch) onSwitch(state == 1);
}
