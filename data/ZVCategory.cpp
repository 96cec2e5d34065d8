/*
 * Turns a JSON list of categories into ZVCategory records. The lambda in loadFromString fills one
 * record from one element, and parseColor, through hexPair, derives the colour bytes from the text
 * already stored in it.
 */
#include "data/ZVCategory.h"

#include <sstream>

#include <cgicc/CgiUtils.h>

#include "data/ZVJson.h"

namespace {

// Two characters from `at` read as one hexadecimal number; 0 when nothing there reads.
uint8_t hexPair(const std::string& digits, size_t at) {
    if (at >= digits.size()) return 0;
    std::istringstream in(digits.substr(at, 2));
    // An int, since extracting into a uint8_t would read one character, not a number.
    int value = 0;
    in >> std::hex >> value;
    return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

ZVCategory::RGB ZVCategory::parseColor(const std::string& color) {
    std::string digits = color;
    if (!digits.empty() && digits[0] == '#') digits.erase(0, 1);
    RGB rgb;
    // "#FF8000" gives 255, 128, 0; the short form "#FFF" is not expanded and gives 255, 15, 0.
    rgb.r = hexPair(digits, 0);
    rgb.g = hexPair(digits, 2);
    rgb.b = hexPair(digits, 4);
    return rgb;
}

std::vector<ZVCategory> ZVCategory::loadFromString(const std::string& json) {
    return ZVJson::readList<ZVCategory>(json, [](const rapidjson::Value& e) {
        ZVCategory category;
        category.id = ZVJson::stringMember(e, "id");
        category.description = ZVJson::stringMember(e, "description");
        category.icon = cgicc::form_urldecode(ZVJson::stringMember(e, "icon"));
        category.icon_instant = cgicc::form_urldecode(ZVJson::stringMember(e, "icon_instant"));
        category.color = ZVJson::stringMember(e, "color");
        category.icon_small = ZVJson::stringMember(e, "icon_small");
        category.icon_small2 = ZVJson::stringMember(e, "icon_small2");
        category.color_value = parseColor(category.color);
        // The match is exact and case-sensitive, so later lookups by description must use
        // "Current".
        if (category.description == "Custom") category.description = "Current";
        return category;
    });
}
