#pragma once

#include <string>
#include <vector>

namespace engine {

class Touch;

// Events live on the dispatcher's stack for the length of one dispatch; handlers must not keep them.
class Event {
public:
    enum class Type { Touch, Custom };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }

private:
    Type type_;
};

class EventTouch : public Event {
public:
    enum class Code { Began, Moved, Ended, Cancelled };
    EventTouch(Code code, const std::vector<Touch*>& touches) : Event(Type::Touch), code_(code), touches_(touches) {}
    Code getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    Code code_;
    const std::vector<Touch*>& touches_;
};

class CustomEvent : public Event {
public:
    CustomEvent(const std::string& name, const void* userData, const std::string* text)
        : Event(Type::Custom), name_(name), userData_(userData), text_(text) {}
    const std::string& getEventName() const { return name_; }
    // Valid only during the dispatch. For text dispatches it points at the text's characters.
    const void* getUserData() const { return userData_; }
    // The text of a text dispatch; empty otherwise.
    std::string getUserDataText() const { return text_ ? *text_ : std::string(); }

private:
    const std::string& name_;
    const void* userData_;
    const std::string* text_;
};

}  // namespace engine
