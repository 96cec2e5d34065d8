#pragma once

#include <string>
#include <vector>

#include "widgets/CalendarSelectorsProtocol.h"
#include "widgets/KWSelectorPanel.h"
#include "widgets/WheelPicker.h"
#include "widgets/WheelPickerDataSource.h"
#include "widgets/WheelPickerProtocol.h"

// A modal panel with a month-name wheel, a year wheel (2000 to 2050) and a close button. Values
// are kept as the texts of their rows ("March", "2024").
class MonthYearSelector : public KWSelectorPanel, public WheelPickerDataSource, public WheelPickerProtocol {
public:
    static MonthYearSelector* create(const std::string& month, const std::string& year);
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

    static const std::vector<std::string>& monthNames();

    WheelPicker* getMonthPicker() const { return monthPicker_; }
    WheelPicker* getYearPicker() const { return yearPicker_; }

protected:
    MonthYearSelector() = default;
    void layoutColumns(float w, float h) override;

private:
    WheelPicker* monthPicker_ = nullptr;
    WheelPicker* yearPicker_ = nullptr;
    CalendarSelectorsProtocol* delegate_ = nullptr;
    std::string month_;
    std::string year_;
};
