/*
 * Builds help entries from a JSON list, with the lambda passed to ZVJson::readList copying one
 * element into one record.
 */
#include "data/ZVFaq.h"

#include "data/ZVJson.h"

std::vector<ZVFaq> ZVFaq::loadFromString(const std::string& json) {
    return ZVJson::readList<ZVFaq>(json, [](const rapidjson::Value& e) {
        ZVFaq record;
        record.id = ZVJson::stringMember(e, "id");
        record.question = ZVJson::stringMember(e, "question");
        record.answer = ZVJson::stringMember(e, "answer");
        return record;
    });
}
