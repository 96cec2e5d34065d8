#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "widgets/KWSimpleImageBtn.h"

// A two-state toggle: state 0 shows the first picture, state 1 the second; each tap flips it and
// calls onSwitch with (state == 1). Writing `state` from outside (and setting the matching
// texture) does not call onSwitch.
class KWSwichBtn : public KWSimpleImageBtn {
public:
    // Autoreleased; null when the first picture cannot be loaded.
    static KWSwichBtn* create(const std::string& firstFile, const std::string& secondFile);
    virtual bool initWithFiles(const std::string& firstFile, const std::string& secondFile);
    const char* kindName() const override { return "KWSwichBtn"; }

    std::function<void(bool)> onSwitch;
    std::uint8_t state = 0;
    std::string firstFile;
    std::string secondFile;

protected:
    KWSwichBtn() = default;

private:
    void toggle();
};
