#pragma once

#include <string>
#include <vector>

#include "platform/UrlOpener.h"

// Records every address that passed platform::openExternalUrl's check.
class FakeUrlOpener : public platform::UrlOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return accept;
    }

    std::vector<std::string> opened;
    bool accept = true;
};
