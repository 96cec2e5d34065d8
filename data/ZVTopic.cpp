/*
 * Turns a JSON list into topics through the lambda handed to readList, which copies three members
 * of an entry as text.
 */
#include "data/ZVTopic.h"

#include "data/ZVJson.h"

std::vector<ZVTopic> ZVTopic::loadFromString(const std::string& json) {
    return ZVJson::readList<ZVTopic>(json, [](const rapidjson::Value& e) {
        ZVTopic record;
        record.id = ZVJson::stringMember(e, "id");
        record.description = ZVJson::stringMember(e, "description");
        record.category_id = ZVJson::stringMember(e, "category_id");
        return record;
    });
}
