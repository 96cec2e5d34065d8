/*
 * Joins three wheels into one time value. The panel acts as data source and delegate for its
 * wheels: it gives them their rows, takes each selected row back as text and passes the news on to
 * its own delegate.
 */
#pragma once

#include <string>
#include <vector>

#include "widgets/CalendarSelectorsProtocol.h"
#include "widgets/KWSelectorPanel.h"
#include "widgets/WheelPicker.h"
#include "widgets/WheelPickerDataSource.h"
#include "widgets/WheelPickerProtocol.h"

// A modal panel with hour, minute and second wheels and a close button. Values are kept as the
// texts of their rows ("07").
class TimeSelector : public KWSelectorPanel, public WheelPickerDataSource, public WheelPickerProtocol {
public:
    // Pass two-digit texts: a WheelPicker matches rows by their whole text, so "07" finds a row
    // and "7" does not.
    static TimeSelector* create(const std::string& hour, const std::string& min, const std::string& sec);
    bool init(const std::string& hour, const std::string& min, const std::string& sec);
    const char* kindName() const override { return "TimeSelector"; }

    std::vector<std::string> wheelPickerDataSourceContent(WheelPicker* picker) override;
    void onWheelPickerSelectItem(WheelPicker* picker, int index, const std::string& item) override;

    virtual CalendarSelectorsProtocol* getDelegate() const { return delegate_; }
    // The delegate is not owned; null turns off both the change notice and the close notice.
    virtual void setDelegate(CalendarSelectorsProtocol* delegate) { delegate_ = delegate; }
    // The setters only store; the wheels stay where they are.
    virtual std::string getHour() const { return hour_; }
    virtual void setHour(std::string v) { hour_ = std::move(v); }
    virtual std::string getMin() const { return min_; }
    virtual void setMin(std::string v) { min_ = std::move(v); }
    virtual std::string getSec() const { return sec_; }
    virtual void setSec(std::string v) { sec_ = std::move(v); }

    WheelPicker* getHourPicker() const { return hourPicker_; }
    WheelPicker* getMinutePicker() const { return minutePicker_; }
    WheelPicker* getSecondPicker() const { return secondPicker_; }

protected:
    TimeSelector() = default;
    void layoutColumns(float w, float h) override;

private:
    // The wheel callbacks tell the wheels apart by comparing these pointers, and a wheel that is
    // neither the hour nor the minute one counts as the seconds wheel.
    WheelPicker* hourPicker_ = nullptr;
    WheelPicker* minutePicker_ = nullptr;
    WheelPicker* secondPicker_ = nullptr;
    CalendarSelectorsProtocol* delegate_ = nullptr;
    // These three are not checked: init and the setters store whatever text they are given.
    std::string hour_;
    std::string min_;
    std::string sec_;
};
