#pragma once

#include <string>

namespace platform {

// Crash reporting: the signed-in user's name goes with every report.
class CrashReports {
public:
    virtual ~CrashReports() = default;
    virtual void init() = 0;
    virtual void setUserName(const std::string& name) = 0;
};

}  // namespace platform
