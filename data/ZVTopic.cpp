#include "data/ZVTopic.h"

#include "data/ZVJson.h"

std::vector<ZVTopic> ZVTopic::loadFromString(const std::string& json) {
    std::vector<ZVTopic> result;
    rapidjson::Document doc;
    if (!ZVJson::parseArray(json, doc)) return result;

    result.reserve(doc.Size());
    for (const rapidjson::Value& e : doc.GetArray()) {
        ZVTopic record;
        record.id = ZVJson::stringMember(e, "id");
        record.description = ZVJson::stringMember(e, "description");
        record.category_id = ZVJson::stringMember(e, "category_id");
        result.push_back(std::move(record));
    }
    return result;
}
