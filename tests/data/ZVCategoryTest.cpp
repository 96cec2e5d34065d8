/*
 * Checks how category JSON becomes category objects and how colour text becomes three byte values.
 * The first test runs a whole list through loadFromString, and the second feeds parseColor
 * directly with complete, short and malformed texts.
 */
#include <gtest/gtest.h>

#include "data/ZVCategory.h"

namespace {

// The two entries differ on purpose: the rename to Current matches the exact spelling Custom, so
// lowercase custom stays. In icon and icon_instant, percent codes are decoded, and a plus sign in
// icon becomes a space, while icon_small keeps its text.
TEST(ZVCategoryReader, DecodesIconsAndRenamesCustom) {
    auto categories = ZVCategory::loadFromString(R"([
      {"id":"1","description":"Custom","color":"#FF8000",
       "icon":"http%3A%2F%2Fcdn.example.com%2Fcat%2Fmy+icon.png",
       "icon_instant":"http://cdn.example.com/cat/instant%20icon.png",
       "icon_small":"http://cdn.example.com/s%20.png","icon_small2":"http://cdn.example.com/s2.png"},
      {"id":"2","description":"custom","color":"1e90ff","icon":"","icon_instant":"",
       "icon_small":"","icon_small2":""}
    ])");
    ASSERT_EQ(categories.size(), 2u);

    EXPECT_EQ(categories[0].description, "Current");
    EXPECT_EQ(categories[0].icon, "http://cdn.example.com/cat/my icon.png");
    EXPECT_EQ(categories[0].icon_instant, "http://cdn.example.com/cat/instant icon.png");
    EXPECT_EQ(categories[0].icon_small, "http://cdn.example.com/s%20.png");  // not decoded
    // The original text is kept beside the parsed value, including its leading hash sign.
    EXPECT_EQ(categories[0].color, "#FF8000");
    EXPECT_EQ(categories[0].color_value.r, 255);
    EXPECT_EQ(categories[0].color_value.g, 128);
    EXPECT_EQ(categories[0].color_value.b, 0);

    EXPECT_EQ(categories[1].description, "custom");
    EXPECT_EQ(categories[1].color_value.r, 0x1e);
    EXPECT_EQ(categories[1].color_value.g, 0x90);
    EXPECT_EQ(categories[1].color_value.b, 0xff);
}

TEST(ZVCategory, ColourReadsEachPairThatIsThere) {
    // One leading hash is dropped, then the text is read two characters at a time. A lone last
    // digit counts as its own value, so #FF8 gives 255, 8, 0. With ##FF80 the second hash stays,
    // and the pairs are #F, which gives 0, then F8, then a single 0.
    struct Case {
        const char* text;
        int r, g, b;
    };
    const Case cases[] = {
        {"#FF8000", 255, 128, 0}, {"FF8000", 255, 128, 0}, {"ff8000", 255, 128, 0},
        {"#fF80a0", 255, 128, 160},
        // Short texts: the pairs present, then 0.
        {"FF80", 255, 128, 0},    {"#FF8", 255, 8, 0},     {"F", 15, 0, 0},
        {"#", 0, 0, 0},           {"", 0, 0, 0},
        // A pair that does not read as hexadecimal gives 0; extra characters are ignored.
        {"GG8000", 0, 128, 0},    {"FF8000FF", 255, 128, 0}, {"##FF80", 0, 0xF8, 0},
    };
    for (const Case& c : cases) {
        ZVCategory::RGB rgb = ZVCategory::parseColor(c.text);
        EXPECT_EQ(rgb.r, c.r) << c.text;
        EXPECT_EQ(rgb.g, c.g) << c.text;
        EXPECT_EQ(rgb.b, c.b) << c.text;
    }
}

}  // namespace
