#include "data/ZVFaq.h"

#include "data/ZVJson.h"

std::vector<ZVFaq> ZVFaq::loadFromString(const std::string& json) {
    std::vector<ZVFaq> result;
    rapidjson::Document doc;
    if (!ZVJson::parseArray(json, doc)) return result;

    result.reserve(doc.Size());
    for (const rapidjson::Value& e : doc.GetArray()) {
        ZVFaq record;
        record.id = ZVJson::stringMember(e, "id");
        record.question = ZVJson::stringMember(e, "question");
        record.answer = ZVJson::stringMember(e, "answer");
        result.push_back(std::move(record));
    }
    return result;
}
