/*
 * Reads leaderboard rows out of a JSON reply, turning each element into one record of text fields.
 */
#include "data/LBoardItemData.h"

#include "data/ZVJson.h"

std::vector<LBoardItemData> LBoardItemData::loadFromString(const std::string& json) {
    return ZVJson::readList<LBoardItemData>(json, [](const rapidjson::Value& e) {
        // Numbers such as total stay text here, and place keeps its 0 until a screen sets it.
        LBoardItemData record;
        record.user_id = ZVJson::stringMember(e, "user_id");
        record.username = ZVJson::stringMember(e, "username");
        record.LBs = ZVJson::stringMember(e, "LBs");
        record.total = ZVJson::stringMember(e, "total");
        record.right_answers = ZVJson::stringMember(e, "right_answers");
        record.wrong_answers = ZVJson::stringMember(e, "wrong_answers");
        record.bb = ZVJson::stringMember(e, "bb");
        return record;
    });
}
