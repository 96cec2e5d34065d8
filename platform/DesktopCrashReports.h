#pragma once

#include "platform/CrashReports.h"

namespace platform {

// No crash reporter on Linux; the user name is kept in memory.
class DesktopCrashReports : public CrashReports {
public:
    void init() override {}
    void setUserName(const std::string& name) override { userName_ = name; }
    const std::string& userName() const { return userName_; }

private:
    std::string userName_;
};

}  // namespace platform
