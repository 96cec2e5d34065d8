#pragma once

#include <string>
#include <vector>

class WheelPicker;

// Supplies the rows of a wheel picker, top row first.
class WheelPickerDataSource {
public:
    virtual ~WheelPickerDataSource() = default;
    virtual std::vector<std::string> wheelPickerDataSourceContent(WheelPicker* picker) = 0;
};
