#pragma once

#include <string>
#include <vector>

#include "engine/NineSliceSprite.h"
#include "widgets/CalendarSelectorsProtocol.h"
#include "widgets/WheelPicker.h"
#include "widgets/WheelPickerDataSource.h"
#include "widgets/WheelPickerProtocol.h"

namespace engine {
class TouchListener;
}
class KWSimpleImageBtn;

// A modal panel with a month-name wheel, a year wheel (2000 to 2050) and a close button. Values
// are kept as the texts of their rows ("March", "2024").
class MonthYearSelector : public engine::NineSliceSprite, public WheelPickerDataSource, public WheelPickerProtocol {
public:
    static MonthYearSelector* create(const std::string& month, const std::string& year);
    ~MonthYearSelector() override;
    bool init(const std::string& month, const std::string& year);
    const char* kindName() const override { return "MonthYearSelector"; }

    std::vector<std::string> wheelPickerDataSourceContent(WheelPicker* picker) override;
    void onWheelPickerSelectItem(WheelPicker* picker, int index, const std::string& item) override;

    virtual CalendarSelectorsProtocol* getDelegate() const { return delegate_; }
    virtual void setDelegate(CalendarSelectorsProtocol* delegate) { delegate_ = delegate; }
    // The setters only store; the wheels stay where they are.
    virtual std::string getMonth() const { return month_; }
    virtual void setMonth(std::string v) { month_ = std::move(v); }
    virtual std::string getYear() const { return year_; }
    virtual void setYear(std::string v) { year_ = std::move(v); }

    void setContentSize(const engine::Size& size) override;
    void updateContent();

    static const std::vector<std::string>& monthNames();

    WheelPicker* getMonthPicker() const { return monthPicker_; }
    WheelPicker* getYearPicker() const { return yearPicker_; }
    KWSimpleImageBtn* getCloseButton() const { return closeButton_; }

protected:
    MonthYearSelector() = default;

private:
    engine::TouchListener* listener_ = nullptr;
    KWSimpleImageBtn* closeButton_ = nullptr;
    WheelPicker* monthPicker_ = nullptr;
    WheelPicker* yearPicker_ = nullptr;
    bool initialised_ = false;
    CalendarSelectorsProtocol* delegate_ = nullptr;
    std::string month_;
    std::string year_;
};
