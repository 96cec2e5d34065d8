#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct KeyboardInfo;

// Something that takes typed text. A delegate registers with the input method on construction
// and unregisters on destruction; at most one is attached at a time.
class InputMethodDelegate {
public:
    virtual ~InputMethodDelegate();

    // Attaching detaches the delegate attached before and shows the keyboard.
    virtual bool attachWithIME();
    virtual bool detachWithIME();
    virtual bool canAttachWithIME() { return true; }
    virtual bool canDetachWithIME() { return true; }
    bool isAttachedWithIME() const;

    virtual void insertText(const char* text, std::size_t len) {}
    virtual void deleteBackward() {}
    virtual std::string getContentText() { return std::string(); }

    // Sent to every registered delegate.
    virtual void keyboardWillShow(KeyboardInfo& info) {}
    virtual void keyboardDidShow(KeyboardInfo& info) {}
    virtual void keyboardWillHide(KeyboardInfo& info) {}
    virtual void keyboardDidHide(KeyboardInfo& info) {}

    // Sent to this delegate when it became, or stopped being, the attached one (also when another
    // delegate's attach took its place).
    virtual void didAttachWithIME() {}
    virtual void didDetachWithIME() {}

protected:
    InputMethodDelegate();
    InputMethodDelegate(const InputMethodDelegate&);
    InputMethodDelegate& operator=(const InputMethodDelegate&) { return *this; }
};

}  // namespace engine
