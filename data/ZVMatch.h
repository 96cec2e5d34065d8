#pragma once

#include <string>
#include <vector>

#include "data/ZVTeam.h"

// One match of a game: two items and, once known, the id of the winning one.
class ZVMatch {
public:
    ZVMatch() = default;

    std::string id;
    std::string finish_datetime;
    std::string round;
    ZVTeam team_a;
    ZVTeam team_b;
    int vote = 0;                    // the user's pick: 0 none, 1 team A, 2 team B
    std::string right_answer = "0";  // item_id of the winner; "0" until the result is in
    float percentage = -1.0f;        // the winner's share of the votes; -1 until set

    // A copy of the item whose id is the right answer (team A tested first); an empty team
    // when neither matches.
    ZVTeam getRealWinner() const;

    // The matches of a "games/match" reply, in the order sent; empty for anything but an array.
    static std::vector<ZVMatch> loadFromString(const std::string& json);
};
