/*
 * Converts integers to text and cuts text at separators through string streams. Numbers are
 * written in the classic locale, so a global locale cannot add grouping of its own.
 */
#include "util/TextHelpers.h"

#include <locale>
#include <sstream>

std::string intToString(int value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::vector<std::string>& splitStringInto(const std::string& text, char separator, std::vector<std::string>& out) {
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, separator)) out.push_back(piece);
    return out;
}

std::vector<std::string> splitString(const std::string& text, char separator) {
    std::vector<std::string> out;
    splitStringInto(text, separator, out);
    return out;
}

std::string formatThousands(std::int64_t value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    std::string text = out.str();
    // Group the digits only, so a negative amount never reads "-,100".
    const std::size_t firstDigit = (!text.empty() && text[0] == '-') ? 1 : 0;
    // Works from the right, so an insertion never shifts positions still to come: "-1234567" gets
    // commas at 5, then 2.
    for (std::size_t pos = text.size(); pos > firstDigit + 3;) {
        pos -= 3;
        text.insert(pos, ",");
    }
    return text;
}
