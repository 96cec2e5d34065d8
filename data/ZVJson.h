#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

// Checked reading of the game server's replies, shared by every record reader.
// The server sends every value as a JSON string; anything else reads as empty text,
// so a malformed reply can never reach an unchecked RapidJSON getter.
class ZVJson {
public:
    // Deeper replies are refused: real ones nest about six levels, and the match reader
    // writes items back out with RapidJSON's recursive writer.
    static constexpr unsigned kMaxDepth = 64;

    // Parses the whole text iteratively with the depth limit above. On any error the
    // document is left null and false is returned.
    static bool parse(const std::string& text, rapidjson::Document& doc);

    // Parses a reply whose root must be an array; false (document null) otherwise.
    static bool parseArray(const std::string& text, rapidjson::Document& doc);

    // One record per element of a reply whose root must be an array, in order; an empty list when
    // the text does not parse or its root is not an array.
    template <typename Record, typename ReadElement>
    static std::vector<Record> readList(const std::string& text, ReadElement readElement) {
        std::vector<Record> result;
        rapidjson::Document doc;
        if (!parseArray(text, doc)) return result;
        result.reserve(doc.Size());
        for (const rapidjson::Value& element : doc.GetArray()) result.push_back(readElement(element));
        return result;
    }

    // The string member `key` of `object`, or "" when `object` is not an object, the
    // member is missing or is not a string. Embedded NULs are kept.
    static std::string stringMember(const rapidjson::Value& object, const char* key);
    // The same with another text in place of "" for a missing or non-string member.
    static std::string stringMember(const rapidjson::Value& object, const char* key,
                                    const std::string& fallback);

    // True when `object` is an object that has a member `key` (of any type).
    static bool hasMember(const rapidjson::Value& object, const char* key);

    // The member `key` when it is an object / an array, else nullptr. The pointer lives as
    // long as the document.
    static const rapidjson::Value* objectMember(const rapidjson::Value& object, const char* key);
    static const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* key);

    // Compact JSON text of a value of a parsed document.
    static std::string write(const rapidjson::Value& value);
};
