#include "data/ZVUserVote.h"

#include "data/ZVJson.h"

std::vector<ZVUserVote> ZVUserVote::loadFromString(const std::string& json) {
    std::vector<ZVUserVote> result;
    // No votes saved yet: nothing to parse.
    if (json.empty()) return result;
    rapidjson::Document doc;
    if (!ZVJson::parseArray(json, doc)) return result;

    result.reserve(doc.Size());
    for (const rapidjson::Value& e : doc.GetArray()) {
        ZVUserVote record;
        record.item_id = ZVJson::stringMember(e, "item_id");
        record.round_number = ZVJson::stringMember(e, "round_number");
        record.current_votes = ZVJson::stringMember(e, "current_votes");
        result.push_back(std::move(record));
    }
    return result;
}
