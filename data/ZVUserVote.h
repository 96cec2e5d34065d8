#pragma once

#include <string>
#include <vector>

// The vote count of one item in one round of a game.
class ZVUserVote {
public:
    std::string item_id;
    std::string round_number;
    std::string current_votes;

    // The votes of a "games/match_votes" reply or of a saved vote text, in the order sent;
    // empty for an empty text or anything but an array.
    static std::vector<ZVUserVote> loadFromString(const std::string& json);
};
