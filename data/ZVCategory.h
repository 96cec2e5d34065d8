#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A game category with its icons and colour, as the server sends it.
class ZVCategory {
public:
    // Red, green and blue of the category's colour.
    struct RGB {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
    };

    std::string id;
    std::string description;   // "Custom" is stored as "Current"
    std::string icon;          // URL-decoded
    std::string icon_instant;  // URL-decoded
    std::string color;         // as sent: six hex digits, with or without a leading "#"
    RGB color_value;           // parsed from color
    std::string icon_small;
    std::string icon_small2;

    // Pairs of hex digits of `color` (after an optional "#"); a missing pair reads as 0.
    static RGB parseColor(const std::string& color);

    // The categories of a "categories" reply, in the order sent; empty for anything but an array.
    static std::vector<ZVCategory> loadFromString(const std::string& json);
};
