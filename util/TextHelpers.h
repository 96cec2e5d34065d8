#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decimal text, "-" before a negative number, no grouping.
std::string intToString(int value);

// Appends the pieces of `text` between separators: no piece for an empty text or after a final
// separator, an empty piece between two separators in a row or before a leading one.
std::vector<std::string>& splitStringInto(const std::string& text, char separator, std::vector<std::string>& out);
std::vector<std::string> splitString(const std::string& text, char separator);

// Decimal text with "," every three digits; a minus sign stays in front of the groups.
std::string formatThousands(std::int64_t value);
