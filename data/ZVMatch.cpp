#include "data/ZVMatch.h"

#include "data/ZVJson.h"

ZVTeam ZVMatch::getRealWinner() const {
    if (right_answer == team_a.item_id) return team_a;
    if (right_answer == team_b.item_id) return team_b;
    return ZVTeam();
}

std::vector<ZVMatch> ZVMatch::loadFromString(const std::string& json) {
    return ZVJson::readList<ZVMatch>(json, [](const rapidjson::Value& element) {
        ZVMatch match;
        match.finish_datetime = ZVJson::stringMember(element, "finish_datetime");
        match.round = ZVJson::stringMember(element, "round");
        if (const rapidjson::Value* detail = ZVJson::objectMember(element, "detail")) {
            match.id = ZVJson::stringMember(*detail, "id");
            // Without a usable answer the match keeps "0": no winner is known.
            match.right_answer = ZVJson::stringMember(*detail, "right_answer", match.right_answer);
            // Items travel as their own JSON text, the form the team reader takes.
            if (const rapidjson::Value* items = ZVJson::arrayMember(*detail, "items")) {
                if (items->Size() > 0) match.team_a = ZVTeam(ZVJson::write((*items)[0]));
                if (items->Size() > 1) match.team_b = ZVTeam(ZVJson::write((*items)[1]));
            }
        }
        return match;
    });
}
