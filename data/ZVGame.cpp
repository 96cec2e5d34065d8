/*
 * Builds ZVGame records from a JSON list, the lambda passed to ZVJson::readList copying one
 * element into one game. Apart from first_round_only, which becomes a flag through
 * leadingIntegerIsNonZero, the values stay as text, so code that compares or calculates with them
 * must convert them first.
 */
#include "data/ZVGame.h"

#include <cstdlib>

#include "data/ZVJson.h"

namespace {

// The flag is set when the text's leading decimal integer is not 0. strtol reads it as atoi
// does, without atoi's undefined result on overflow.
bool leadingIntegerIsNonZero(const std::string& text) {
    // "1" and "2x" give true; "0", an empty text and "true" give false, because strtol returns 0
    // when no digits lead. An overflowing number is clamped to the limit of long and so gives
    // true.
    return std::strtol(text.c_str(), nullptr, 10) != 0;
}

}  // namespace

std::vector<ZVGame> ZVGame::loadFromString(const std::string& json) {
    return ZVJson::readList<ZVGame>(json, [](const rapidjson::Value& e) {
        ZVGame game;
        game.id = ZVJson::stringMember(e, "id");
        game.game_description = ZVJson::stringMember(e, "game_description");
        game.brackets_quantity = ZVJson::stringMember(e, "brackets_quantity");
        game.category_id = ZVJson::stringMember(e, "category_id");
        game.topic_id = ZVJson::stringMember(e, "topic_id");
        game.status = ZVJson::stringMember(e, "status");
        game.type = ZVJson::stringMember(e, "type");
        game.start_date = ZVJson::stringMember(e, "start_date");
        game.actual_round = ZVJson::stringMember(e, "actual_round");
        game.game_style = ZVJson::stringMember(e, "game_style");
        game.entry_fee = ZVJson::stringMember(e, "entry_fee");
        game.players = ZVJson::stringMember(e, "players");
        game.places_paid = ZVJson::stringMember(e, "places_paid");
        game.byob_type = ZVJson::stringMember(e, "byob_type");
        game.access_code = ZVJson::stringMember(e, "access_code");
        // Read as text first, then reduced to a bool, so the number itself is not kept.
        game.first_round_only = leadingIntegerIsNonZero(ZVJson::stringMember(e, "first_round_only"));
        game.actual_players = ZVJson::stringMember(e, "actual_players");
        game.owner_id = ZVJson::stringMember(e, "owner_id");
        game.bb_in_pool = ZVJson::stringMember(e, "bb_in_pool");
        game.end_date = ZVJson::stringMember(e, "end_date");
        game.end_edition = ZVJson::stringMember(e, "end_edition");
        return game;
    });
}
