#pragma once

#include <string>
#include <vector>

// One message of a game's chat.
class ZVChatMessage {
public:
    std::string id;
    std::string datetime;
    std::string message;
    std::string user_id;
    std::string username;

    // The messages of a "messages" reply, in the order sent; empty for anything but an array.
    static std::vector<ZVChatMessage> loadFromString(const std::string& json);
};
