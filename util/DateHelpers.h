#pragma once

#include <ctime>
#include <string>

// Date-time texts are "%Y-%m-%d %H:%M:%S" in the process zone; "now" is the engine clock.
// Main thread only.

// A local broken-down time with the given fields (month 1-12), ready for mktime, which
// normalises fields out of range.
std::tm makeLocalTime(int year, int month, int day, int hour, int minute, int second);

// Seconds from now until the moment of the text: negative once it has passed.
double secondsUntilDate(const std::string& dateTime);
// Seconds from the moment of the text until now: negative while it lies ahead.
double secondsSinceDate(const std::string& dateTime);
// Strictly after now; an empty text is not.
bool isFutureDate(const std::string& dateTime);

// Today in the process zone, "%Y-%m-%d".
std::string todayDateString();
