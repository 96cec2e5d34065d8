#pragma once

#include <string>
#include <vector>

#include "data/ZVMatch.h"

// One game (a tournament) as the server sends it, plus the fields its owners fill later.
// A plain value: copying copies the match lists too.
class ZVGame {
public:
    ZVGame() = default;

    std::string id;
    std::string game_description;
    std::string brackets_quantity;
    std::string category_id;
    std::string topic_id;
    std::string status;
    std::string type;              // "live" or "instant"
    std::string start_date;        // "%Y-%m-%d %H:%M:%S"
    std::string end_date;          // empty when not sent
    std::string actual_round;
    std::string game_style;        // "brackets" or "8-in-a-row"
    std::string access_code;
    std::string entry_fee;
    std::string players;
    std::string places_paid;
    std::string byob_type;         // "real", "fantasy" or empty
    std::string actual_players;
    std::string owner_id;
    std::string bb_in_pool;
    std::string end_edition;       // empty when not sent
    bool first_round_only = false;
    bool user_joined = false;      // set by the catalogue
    double sort_seconds = 0;       // sort key of the game lists
    std::vector<ZVMatch> matches;
    std::vector<ZVMatch> picks_matches;
    std::vector<ZVMatch> result_matches;
    bool editor_view = false;

    // The games of a "games" reply, in the order sent; empty for anything but an array.
    static std::vector<ZVGame> loadFromString(const std::string& json);
};
