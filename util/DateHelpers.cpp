/*
 * Turns date-time texts into moments and compares them with the engine clock. A text is split at
 * the space, then at "-" and ":", into integer fields, which mktime turns into a time_t. Both the
 * current moment and today's date come from the engine clock, not from a direct system call.
 */
#include "util/DateHelpers.h"

#include "engine/Clock.h"
#include "util/TextHelpers.h"

#include <cstdlib>
#include <vector>

namespace {

struct DateFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Leading digits as atoi reads them; clamped so that year - 1900 and the like cannot overflow.
int readField(const std::vector<std::string>& pieces, std::size_t index) {
    if (index >= pieces.size()) return 0;
    // strtol gives 0 for a piece without leading digits and saturates on overflow, so the clamp
    // below also catches endless digit runs.
    long value = std::strtol(pieces[index].c_str(), nullptr, 10);
    const long limit = 1000000;
    if (value > limit) return static_cast<int>(limit);
    if (value < -limit) return static_cast<int>(-limit);
    return static_cast<int>(value);
}

// A text without its time part or with fields missing reads the missing ones as 0.
DateFields readDateTime(const std::string& text) {
    const std::vector<std::string> parts = splitString(text, ' ');
    // An empty text splits into no parts at all, hence the size check before parts[0].
    const std::vector<std::string> date = parts.size() > 0 ? splitString(parts[0], '-') : std::vector<std::string>();
    const std::vector<std::string> time = parts.size() > 1 ? splitString(parts[1], ':') : std::vector<std::string>();
    DateFields f;
    f.year = readField(date, 0);
    f.month = readField(date, 1);
    f.day = readField(date, 2);
    f.hour = readField(time, 0);
    f.minute = readField(time, 1);
    f.second = readField(time, 2);
    return f;
}

// mktime normalises what the text leaves out or overshoots: "2024-03" reads as day 0 of March and
// becomes 29 February 2024, midnight.
std::time_t momentOf(const std::string& text) {
    const DateFields f = readDateTime(text);
    std::tm tm = makeLocalTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
    return std::mktime(&tm);
}

std::tm localNow() {
    std::time_t now = engine::Clock::instance()->nowTime();
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

}  // namespace

std::tm makeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    // Supplies values for the fields not set below, such as the weekday, which mktime recomputes.
    std::tm tm = localNow();
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Let mktime decide daylight time for the given date, not today's.
    tm.tm_isdst = -1;
    return tm;
}

double secondsUntilDate(const std::string& dateTime) {
    return std::difftime(momentOf(dateTime), engine::Clock::instance()->nowTime());
}

double secondsSinceDate(const std::string& dateTime) {
    return std::difftime(engine::Clock::instance()->nowTime(), momentOf(dateTime));
}

bool isFutureDate(const std::string& dateTime) {
    if (dateTime.empty()) return false;
    // A later year settles the answer without mktime, which returns -1 for a moment it cannot
    // represent.
    if (localNow().tm_year + 1900 < readDateTime(dateTime).year) return true;
    return secondsUntilDate(dateTime) > 0;
}

std::string todayDateString() {
    std::tm tm = localNow();
    char buf[30];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return std::string(buf, n);
}
