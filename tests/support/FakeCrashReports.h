/*
 * Counts init calls and keeps the user names given to crash reporting, the latest on its own
 * beside the history.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/CrashReports.h"

class FakeCrashReports : public platform::CrashReports {
public:
    void init() override { ++initCount; }
    void setUserName(const std::string& name) override {
        userName = name;
        userNames.push_back(name);
    }

    int initCount = 0;
    std::string userName;
    std::vector<std::string> userNames;  // every name given, in order
};
