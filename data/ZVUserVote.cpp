/*
 * Reads vote counts from a JSON list, with empty text giving no votes; round and count stay text,
 * so arithmetic on them needs a conversion first.
 */
#include "data/ZVUserVote.h"

#include "data/ZVJson.h"

std::vector<ZVUserVote> ZVUserVote::loadFromString(const std::string& json) {
    // No votes saved yet: nothing to parse.
    if (json.empty()) return {};
    return ZVJson::readList<ZVUserVote>(json, [](const rapidjson::Value& e) {
        ZVUserVote record;
        record.item_id = ZVJson::stringMember(e, "item_id");
        record.round_number = ZVJson::stringMember(e, "round_number");
        record.current_votes = ZVJson::stringMember(e, "current_votes");
        return record;
    });
}
