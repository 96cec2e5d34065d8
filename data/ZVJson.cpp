/*
 * Builds RapidJSON documents under a nesting limit and reads their members with type checks. parse
 * feeds reader events through a handler that counts open objects and arrays while the document is
 * built, and parseArray adds a check of the root. The member readers turn a wrong type or a
 * missing key into a fallback or nullptr, so callers need no type tests of their own.
 */
#include "data/ZVJson.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

// Forwards SAX events to the document and stops the parse once nesting passes the limit.
struct DepthLimitedHandler {
    rapidjson::Document& doc;
    // Number of containers open now, not the total seen: "[[],[]]" peaks at 2.
    unsigned depth = 0;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    // enter() runs first, so a container beyond the limit never reaches the document. The false
    // result makes the reader stop with an error.
    bool StartObject() { return enter() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { --depth; return doc.EndObject(n); }
    bool StartArray() { return enter() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { --depth; return doc.EndArray(n); }

    // Counts before comparing: the 64th open level passes and the 65th is refused.
    bool enter() { return ++depth <= ZVJson::kMaxDepth; }
};

}  // namespace

bool ZVJson::parse(const std::string& text, rapidjson::Document& doc) {
    // Drops what an earlier parse left, so a reused document can't show old data after a failure.
    doc.SetNull();
    bool ok = false;
    // Populate takes over the built value only when the generator returns true; ok carries the
    // same result out to the caller.
    auto generator = [&text, &ok](rapidjson::Document& target) {
        DepthLimitedHandler handler{target};
        rapidjson::MemoryStream stream(text.data(), text.size());
        rapidjson::Reader reader;
        // Empty text and anything but whitespace after the root value count as errors too.
        ok = !reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler).IsError();
        return ok;
    };
    doc.Populate(generator);
    if (!ok) doc.SetNull();
    return ok;
}

bool ZVJson::parseArray(const std::string& text, rapidjson::Document& doc) {
    if (parse(text, doc) && doc.IsArray()) return true;
    doc.SetNull();
    return false;
}

std::string ZVJson::stringMember(const rapidjson::Value& object, const char* key) {
    return stringMember(object, key, std::string());
}

std::string ZVJson::stringMember(const rapidjson::Value& object, const char* key,
                                 const std::string& fallback) {
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(key);
    // The type test must come before GetString, which asserts on a value that is not a string.
    if (it == object.MemberEnd() || !it->value.IsString()) return fallback;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

bool ZVJson::hasMember(const rapidjson::Value& object, const char* key) {
    return object.IsObject() && object.HasMember(key);
}

const rapidjson::Value* ZVJson::objectMember(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsObject()) return nullptr;
    return &it->value;
}

const rapidjson::Value* ZVJson::arrayMember(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsArray()) return nullptr;
    return &it->value;
}

std::string ZVJson::write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}
