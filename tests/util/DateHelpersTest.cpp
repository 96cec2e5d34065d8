#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "util/DateHelpers.h"

#include <cmath>

namespace {

// 2020-03-01 00:00:00 in EST5, the zone the tests run in (05:00 UTC).
const double kMidnight = 1583038800;
const double kDay = 86400;

class DateHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Clock::setInstance(&clock); }
    void TearDown() override { engine::Clock::setInstance(nullptr); }
    engine::ManualClock clock{kMidnight};
};

TEST_F(DateHelpersTest, MakeLocalTimeReadsItsFieldsInTheProcessZone) {
    std::tm tm = makeLocalTime(2020, 3, 1, 0, 0, 0);
    EXPECT_EQ(std::mktime(&tm), static_cast<std::time_t>(kMidnight));
    tm = makeLocalTime(2020, 13, 1, 0, 0, 0);  // month 13 is January of the next year
    EXPECT_EQ(std::mktime(&tm), static_cast<std::time_t>(kMidnight + 306 * kDay));
}

TEST_F(DateHelpersTest, DateTextsAroundMidnightAndMalformedOnesAgainstNow) {
    const struct {
        const char* text;
        double until;  // NAN: only its sign is checked
        bool future;
    } cases[] = {
        {"2020-03-01 00:00:00", 0, false},
        {"2020-03-01 00:00:01", 1, true},
        {"2020-02-29 23:59:59", -1, false},
        {"2020-02-29 23:00:00", -3600, false},
        {"2020-03-01 01:00:00", 3600, true},
        {"2020-3-1 0:0:1", 1, true},
        {"2020-03-01 00:00:00 trailing", 0, false},
        {"2020-03-02 00:00:00", kDay, true},
        {"2020-13-01 00:00:00", 306 * kDay, true},
        {"2021-01-01 00:00:00", 306 * kDay, true},
        // Missing pieces read as 0.
        {"2020-03-01", 0, false},
        {"2020-03-01 ", 0, false},
        {"2020-03-02 01", kDay + 3600, true},
        {"2020-03-01 00:01", 60, true},
        {"2020-03", -kDay, false},                 // day 0 is the last day of February
        {"2020", -92 * kDay, false},               // month 0, day 0: 2019-11-30
        {"2020-03-01T00:00:05", 0, false},         // no blank: the day reads 01 and no time
        {"abc", NAN, false},
        {"0000-00-00 00:00:00", NAN, false},
        {"-", NAN, false},
        {" ", NAN, false},
        {"2021", NAN, true},                       // a later year is in the future at once
        {"99999999999999-01-01 00:00:00", NAN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double until = secondsUntilDate(c.text);
        const double since = secondsSinceDate(c.text);
        EXPECT_EQ(since, -until);
        if (std::isnan(c.until)) {
            EXPECT_EQ(until > 0, c.future);
        } else {
            EXPECT_EQ(until, c.until);
        }
        EXPECT_EQ(isFutureDate(c.text), c.future);
    }
    EXPECT_FALSE(isFutureDate(""));
    // A later calendar year is future even when its fields normalise to a past moment.
    EXPECT_LT(secondsUntilDate("2021-01-01 -9000:00:00"), 0);
    EXPECT_TRUE(isFutureDate("2021-01-01 -9000:00:00"));
}

TEST_F(DateHelpersTest, NowFollowsTheEngineClock) {
    clock.advance(3600);
    EXPECT_EQ(secondsSinceDate("2020-03-01 00:00:00"), 3600);
    EXPECT_EQ(secondsUntilDate("2020-03-01 00:00:00"), -3600);
    EXPECT_FALSE(isFutureDate("2020-03-01 01:00:00"));
    EXPECT_TRUE(isFutureDate("2020-03-01 01:00:01"));
}

TEST_F(DateHelpersTest, TodayIsTheZonesDateNotTheUtcDate) {
    const struct {
        double now;
        const char* today;
    } cases[] = {
        {kMidnight, "2020-03-01"},
        {kMidnight - 1, "2020-02-29"},           // 04:59:59 UTC on 2020-03-01
        {kMidnight - 1800, "2020-02-29"},
        {kMidnight + kDay - 1, "2020-03-01"},    // 04:59:59 UTC on 2020-03-02
        {1609477199, "2020-12-31"},              // 2021-01-01 04:59:59 UTC
        {1609477200, "2021-01-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        clock.set(c.now);
        EXPECT_EQ(todayDateString(), c.today);
    }
}

}  // namespace
