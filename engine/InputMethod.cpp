/*
 * Routes typed text to the one attached delegate and tells the registered delegates when the
 * keyboard comes or goes. A delegate has to be registered before it can attach. Attaching and
 * detaching first ask the delegates involved, then change attached_, and only then call back, so a
 * delegate told that it was detached no longer counts as attached.
 */
#include "engine/InputMethod.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/InputMethodDelegate.h"
#include "engine/KeyboardInfo.h"

namespace engine {

InputMethod* InputMethod::getInstance() {
    static InputMethod instance;
    return &instance;
}

bool InputMethod::isRegistered(const InputMethodDelegate* d) const {
    return std::find(delegates_.begin(), delegates_.end(), d) != delegates_.end();
}

bool InputMethod::dispatchInsertText(const char* text, std::size_t len) {
    if (!attached_ || !text) return false;
    attached_->insertText(text, len);
    return true;
}

bool InputMethod::dispatchDeleteBackward() {
    if (!attached_) return false;
    attached_->deleteBackward();
    return true;
}

void InputMethod::notify(bool show) {
    const Size win = Director::getInstance()->getWinSize();
    // The keyboard takes 40 percent of the window height: at a height of 1000 it is 400 high and
    // moves between y = -400 and y = 0.
    const Rect on(0, 0, win.width, win.height * 0.4f);
    const Rect off(0, -win.height * 0.4f, win.width, win.height * 0.4f);
    KeyboardInfo info;
    info.begin = show ? off : on;
    info.end = show ? on : off;
    // A delegate may unregister (die) inside a notice; check membership before each call.
    const std::vector<InputMethodDelegate*> snapshot = delegates_;
    // The "will" notices all go out before the first "did". The snapshot keeps the loop valid when
    // a callback adds or removes delegates; one added meanwhile is not told in this round.
    for (InputMethodDelegate* d : snapshot) {
        if (!isRegistered(d)) continue;
        if (show) d->keyboardWillShow(info); else d->keyboardWillHide(info);
    }
    for (InputMethodDelegate* d : snapshot) {
        if (!isRegistered(d)) continue;
        if (show) d->keyboardDidShow(info); else d->keyboardDidHide(info);
    }
}

bool InputMethod::attach(InputMethodDelegate* delegate) {
    if (!delegate || !isRegistered(delegate)) return false;
    if (attached_ == delegate) return true;
    if (!delegate->canAttachWithIME()) return false;
    if (InputMethodDelegate* previous = attached_) {
        // A refusal here leaves the old delegate attached and the keyboard as it was.
        if (!previous->canDetachWithIME()) return false;
        attached_ = nullptr;
        previous->didDetachWithIME();
    }
    attached_ = delegate;
    shown_ = true;
    delegate->didAttachWithIME();
    // Sent on a switch between delegates too, with no hide notice in between.
    notify(true);
    return true;
}

bool InputMethod::detach(InputMethodDelegate* delegate) {
    if (!delegate || attached_ != delegate) return false;
    if (!delegate->canDetachWithIME()) return false;
    attached_ = nullptr;
    shown_ = false;
    delegate->didDetachWithIME();
    notify(false);
    return true;
}

void InputMethod::addDelegate(InputMethodDelegate* delegate) {
    if (delegate && !isRegistered(delegate)) delegates_.push_back(delegate);
}

// Unregisters first, so the hide notice skips this delegate; canDetachWithIME is not asked.
void InputMethod::removeDelegate(InputMethodDelegate* delegate) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
    if (attached_ == delegate) {
        // A dying delegate gets no more calls; the others see the keyboard go.
        attached_ = nullptr;
        shown_ = false;
        notify(false);
    }
}

void InputMethod::reset() {
    attached_ = nullptr;
    shown_ = false;
}

}  // namespace engine
