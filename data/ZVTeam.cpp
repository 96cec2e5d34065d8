/*
 * Builds a team from one JSON object and decides, by the text of the address alone, which pictures
 * it keeps. Text that doesn't parse to an object leaves the fields at their defaults, with no
 * error reported.
 */
#include "data/ZVTeam.h"

#include <algorithm>
#include <cctype>

#include "data/ZVJson.h"

ZVTeam::ZVTeam(const std::string& json) {
    rapidjson::Document doc;
    if (!ZVJson::parse(json, doc) || !doc.IsObject()) return;

    item_id = ZVJson::stringMember(doc, "item_id");
    item_description = ZVJson::stringMember(doc, "item_description");
    item_information = ZVJson::stringMember(doc, "item_information");
    url = ZVJson::stringMember(doc, "url");
    // Absent, null or not a string all leave it empty.
    item_long_information = ZVJson::stringMember(doc, "item_long_information");

    if (const rapidjson::Value* list = ZVJson::arrayMember(doc, "pictures")) {
        for (const rapidjson::Value& entry : list->GetArray()) {
            std::string picture = ZVJson::stringMember(entry, "picture");
            // An empty address fails the http test, so such entries are dropped and the list can
            // be shorter than the one sent.
            if (isPictureUrl(picture)) pictures.push_back(std::move(picture));
        }
    }
}

ZVTeam::ZVTeam(const std::string& description, const std::string& information)
    : item_description(description), item_information(information) {}

bool ZVTeam::isPictureUrl(const std::string& url) {
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.compare(0, 4, "http") != 0) return false;
    // The ending may stand anywhere in the address, so a name like a.PNG?w=20 passes once lowered.
    for (const char* ending : {".png", ".jpg", ".tif", ".jpeg"}) {
        if (lower.find(ending) != std::string::npos) return true;
    }
    return false;
}
