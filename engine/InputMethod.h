#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class InputMethodDelegate;
struct KeyboardInfo;

// The on-screen keyboard. It does not own delegates; they register and unregister themselves.
class InputMethod {
public:
    static InputMethod* getInstance();

    InputMethodDelegate* attachedDelegate() const { return attached_; }
    bool isKeyboardShown() const { return shown_; }
    // Typed text goes to the attached delegate; false when none is attached.
    bool dispatchInsertText(const char* text, std::size_t len);
    bool dispatchInsertText(const std::string& text) { return dispatchInsertText(text.data(), text.size()); }
    bool dispatchDeleteBackward();

    bool attach(InputMethodDelegate* delegate);
    bool detach(InputMethodDelegate* delegate);

    void addDelegate(InputMethodDelegate* delegate);
    void removeDelegate(InputMethodDelegate* delegate);

    // For tests: forgets the attached delegate and hides the keyboard without notices.
    void reset();

private:
    InputMethod() = default;
    void notify(bool show);
    bool isRegistered(const InputMethodDelegate* d) const;

    std::vector<InputMethodDelegate*> delegates_;
    InputMethodDelegate* attached_ = nullptr;
    bool shown_ = false;
};

}  // namespace engine
