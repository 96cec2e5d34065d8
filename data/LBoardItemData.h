#pragma once

#include <string>
#include <vector>

// One row of a leaderboard.
class LBoardItemData {
public:
    std::string user_id;
    std::string username;
    std::string LBs;
    std::string total;
    std::string right_answers;
    std::string wrong_answers;
    std::string bb;
    int place = 0;  // the row's place, set by the leaderboard screens

    // The rows of a "leaderboard" reply, in the order sent; empty for anything but an array.
    static std::vector<LBoardItemData> loadFromString(const std::string& json);
};
