#pragma once

#include <string>
#include <vector>

// A topic of a category, as the server sends it.
class ZVTopic {
public:
    std::string id;
    std::string description;
    std::string category_id;

    // The topics of a "topics" reply, in the order sent; empty for anything but an array.
    static std::vector<ZVTopic> loadFromString(const std::string& json);
};
