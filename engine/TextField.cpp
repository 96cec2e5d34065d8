/*
 * Edits a label's text on behalf of the input method, letting an optional delegate refuse typing,
 * deleting, attaching and detaching. Typed bytes arrive in insertText, deletions in
 * deleteBackward, and both end in showText, which stores the real text in the label and picks its
 * colour. displayedText supplies what stands in for that text, the placeholder or bullets, so
 * getString stays empty while the placeholder shows.
 */
#include "engine/TextField.h"

#include <new>

#include "engine/Utf8.h"

namespace engine {

namespace {
const char* const kBullet = "\xE2\x80\xA2";  // U+2022
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return create(placeholder, Size::ZERO, TextHAlignment::Left, fontName, fontSize);
}

TextField* TextField::create(const std::string& placeholder, const Size& dimensions, TextHAlignment hAlign,
                             const std::string& fontName, float fontSize) {
    auto* field = new (std::nothrow) TextField();
    if (field && field->initWithPlaceHolder(placeholder, dimensions, hAlign, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

bool TextField::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment hAlign,
                                    const std::string& fontName, float fontSize) {
    // Stored before initWith, so a layout made there can already show it.
    placeholder_ = placeholder;
    if (!initWith(FontKind::TTF, "", fontName, fontSize, dimensions, hAlign, TextVAlignment::Top)) return false;
    showText("");
    return true;
}

std::string TextField::displayedText() const {
    const std::string& text = getString();
    if (text.empty()) return placeholder_;
    if (!secure_) return text;
    std::string bullets;
    // A bullet takes three bytes: a 4-byte text reserves 12.
    bullets.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) bullets += kBullet;
    return bullets;
}

void TextField::showText(const std::string& text) {
    Label::setString(text);
    Label::setTextColor(text.empty() ? placeholderColor_ : typedColor_);
}

void TextField::setString(const std::string& text) { showText(text); }

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    // The stored string has not changed, so the new placeholder needs an explicit layout to
    // appear.
    relayout();
}

void TextField::setPlaceholderColor(const Color4B& color) {
    placeholderColor_ = color;
    showText(getString());
}

void TextField::setTextColor(const Color4B& color) {
    typedColor_ = color;
    showText(getString());
}

void TextField::setSecureTextEntry(bool on) {
    if (on == secure_) return;
    secure_ = on;
    relayout();
}

bool TextField::attachWithIME() {
    // Already attached counts as success, and the delegate is not asked again.
    if (isAttachedWithIME()) return true;
    if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) return false;
    return InputMethodDelegate::attachWithIME();
}

bool TextField::detachWithIME() {
    if (!isAttachedWithIME()) return false;
    if (delegate_ && delegate_->onTextFieldDetachWithIME(this)) return false;
    return InputMethodDelegate::detachWithIME();
}

void TextField::insertText(const char* text, std::size_t len) {
    if (!text || len == 0) return;
    RefPtr<TextField> keep(this);  // the delegate may remove this field
    const std::string in(text, len);
    const std::size_t newline = in.find('\n');
    // "ab\ncd" gives typed "ab"; what follows the first newline is dropped. Without a newline, the
    // position is npos and typed is the whole input.
    const std::string typed = in.substr(0, newline);
    if (!typed.empty()) {
        // Refusing the text also skips the newline behind it.
        if (delegate_ && delegate_->onTextFieldInsertText(this, typed.data(), typed.size())) return;
        showText(getString() + typed);
    }
    if (newline == std::string::npos) return;
    // Return adds no character; accepted, it closes the keyboard.
    if (delegate_ && delegate_->onTextFieldInsertText(this, "\n", 1)) return;
    // The delegate is asked once more in here, through onTextFieldDetachWithIME, and can still
    // keep the keyboard open.
    detachWithIME();
}

void TextField::deleteBackward() {
    const std::string& text = getString();
    if (text.empty()) return;
    RefPtr<TextField> keep(this);
    const std::size_t start = utf8::lastCharStart(text);
    // A copy, since the delegate gets a pointer to it and may change the field's text. For "aé",
    // start is 1 and gone holds 2 bytes.
    const std::string gone = text.substr(start);
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, gone.data(), gone.size())) return;
    showText(getString().substr(0, start));
}

void TextField::onExit() {
    // Leaving the scene always closes the keyboard; the delegate is not asked.
    if (isAttachedWithIME()) InputMethodDelegate::detachWithIME();
    Label::onExit();
}

}  // namespace engine
