/*
 * Pins down the text helpers with tables of inputs and exact expected strings or pieces,
 * concentrating on signs, empty pieces and the limits of the integer types.
 */
#include <gtest/gtest.h>

#include "util/TextHelpers.h"

#include <climits>
#include <cstdint>
#include <limits>

namespace {

using Pieces = std::vector<std::string>;

// Grouping must count digits without the sign, or -100 would become "-,100". The smallest int64
// has no positive counterpart in its type, so plain negation would overflow on that row.
TEST(TextHelpers, FormatThousandsGroupsDigitsAndKeepsTheSignInFront) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {12, "12"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-100, "-100"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-123456, "-123,456"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatThousands(c.value), c.text) << c.value;
}

// A separator ends a piece instead of starting one: "," yields a single empty piece, and "a,,b,"
// yields "a", "" and "b".
TEST(TextHelpers, SplitStringKeepsInnerEmptyPiecesButNoneAfterTheLastSeparator) {
    const struct {
        const char* text;
        char separator;
        Pieces pieces;
    } cases[] = {
        {"", ',', {}},
        {"abc", ',', {"abc"}},
        {"2019-05-01", '-', {"2019", "05", "01"}},
        {"a,b,", ',', {"a", "b"}},
        {"a,,b,", ',', {"a", "", "b"}},
        {",a", ',', {"", "a"}},
        {",", ',', {""}},
        {"a\nb", ',', {"a\nb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitString(c.text, c.separator), c.pieces);
    }
    // The Into form appends to the caller's vector and returns that same vector, so the existing
    // element stays in front.
    Pieces into = {"kept"};
    EXPECT_EQ(&splitStringInto("x:y", ':', into), &into);
    EXPECT_EQ(into, (Pieces{"kept", "x", "y"}));
}

TEST(TextHelpers, IntToStringIsPlainDecimal) {
    EXPECT_EQ(intToString(-5), "-5");
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(INT_MIN), "-2147483648");
    EXPECT_EQ(intToString(1234567), "1234567");
}

}  // namespace
