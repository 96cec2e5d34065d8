/*
 * Builds chat messages from a JSON list: the lambda passed to ZVJson::readList copies one
 * element's members into one record, keeping the datetime as unparsed text.
 */
#include "data/ZVChatMessage.h"

#include "data/ZVJson.h"

std::vector<ZVChatMessage> ZVChatMessage::loadFromString(const std::string& json) {
    return ZVJson::readList<ZVChatMessage>(json, [](const rapidjson::Value& e) {
        ZVChatMessage record;
        record.id = ZVJson::stringMember(e, "id");
        record.datetime = ZVJson::stringMember(e, "datetime");
        record.message = ZVJson::stringMember(e, "message");
        record.user_id = ZVJson::stringMember(e, "user_id");
        record.username = ZVJson::stringMember(e, "username");
        return record;
    });
}
