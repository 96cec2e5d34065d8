#pragma once

#include <string>

namespace platform {

// Hands a web address to the system browser. Game code goes through openExternalUrl, which checks
// the address first; an opener only ever sees http and https addresses with a host.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const std::string& url) = 0;
};

// Trims the URL and opens it only when it is http or https (any case) with a non-empty host and no
// blank or control character inside; anything else is refused silently. True when handed over.
bool openExternalUrl(const std::string& url);

}  // namespace platform
