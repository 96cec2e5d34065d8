#include "data/ZVChatMessage.h"

#include "data/ZVJson.h"

std::vector<ZVChatMessage> ZVChatMessage::loadFromString(const std::string& json) {
    std::vector<ZVChatMessage> result;
    rapidjson::Document doc;
    if (!ZVJson::parseArray(json, doc)) return result;

    result.reserve(doc.Size());
    for (const rapidjson::Value& e : doc.GetArray()) {
        ZVChatMessage record;
        record.id = ZVJson::stringMember(e, "id");
        record.datetime = ZVJson::stringMember(e, "datetime");
        record.message = ZVJson::stringMember(e, "message");
        record.user_id = ZVJson::stringMember(e, "user_id");
        record.username = ZVJson::stringMember(e, "username");
        result.push_back(std::move(record));
    }
    return result;
}
