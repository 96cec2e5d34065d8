#pragma once

#include <string>

class WheelPicker;

// Told each time a wheel settles on a row after the player lets go.
class WheelPickerProtocol {
public:
    virtual ~WheelPickerProtocol() = default;
    virtual void onWheelPickerSelectItem(WheelPicker* picker, int index, const std::string& item) {}
};
