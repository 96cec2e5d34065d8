#pragma once

#include <string>
#include <vector>

// One question and answer of the help pages.
class ZVFaq {
public:
    std::string id;
    std::string question;
    std::string answer;

    // The entries of a "faq" reply, in the order sent; empty for anything but an array.
    static std::vector<ZVFaq> loadFromString(const std::string& json);
};
