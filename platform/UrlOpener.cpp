/*
 * Checks an address before handing it to the installed opener. Blanks around it are trimmed first,
 * and the text that was checked is exactly the text that is opened.
 */
#include "platform/UrlOpener.h"

#include <cctype>

#include "platform/Services.h"

namespace platform {

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool hasWebSchemeAndHost(const std::string& url) {
    // Unsigned, so that bytes from 0x80 up cannot turn negative and fall under the 0x20 test.
    for (unsigned char c : url) {
        // A blank, control character or backslash inside would let the browser read another address.
        if (c <= 0x20 || c == 0x7f || c == '\\') return false;
    }
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    if (url.compare(colon, 3, "://") != 0) return false;

    const auto start = colon + 3;
    auto end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The host follows the last '@': u@host:80 becomes host:80, and cutting the port below leaves
    // host.
    auto at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    // A bracketed IPv6 host has colons of its own: [::1]:80 has to give ::1, not be cut at its
    // first colon.
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return !host.empty();
}

}  // namespace

bool openExternalUrl(const std::string& url) {
    std::string clean = trimmed(url);
    if (!hasWebSchemeAndHost(clean)) return false;
    return Services::urlOpener().open(clean);
}

}  // namespace platform
