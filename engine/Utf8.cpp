/*
 * Steps through UTF-8 by lead byte. The other functions all advance by charLength, so they agree
 * on where characters start, and their loops end because it returns at least 1 inside the text.
 */
#include "engine/Utf8.h"

namespace engine {
namespace utf8 {

std::size_t charLength(const std::string& text, std::size_t i) {
    if (i >= text.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // An unknown lead byte counts as one: 0x80 gives 1, while 0xC3 asks for 2.
    const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return len;
}

std::size_t count(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += charLength(text, i)) ++n;
    return n;
}

std::size_t lastCharStart(const std::string& text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += charLength(text, i)) last = i;
    return last;
}

std::string prefix(const std::string& text, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < chars && i < text.size(); ++n) i += charLength(text, i);
    return text.substr(0, i);
}

}  // namespace utf8
}  // namespace engine
