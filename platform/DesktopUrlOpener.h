#pragma once

#include <string>
#include <vector>

#include "platform/UrlOpener.h"

namespace platform {

// Linux desktop: the address is only recorded.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace platform
