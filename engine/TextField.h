#pragma once

#include <cstddef>
#include <string>

#include "engine/InputMethodDelegate.h"
#include "engine/Label.h"

namespace engine {

class TextField;

// Asked before each change of a text field; returning true refuses it. Not owned by the field.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextField* field) { return false; }
    virtual bool onTextFieldDetachWithIME(TextField* field) { return false; }
    // Once per insertion with the whole inserted text; "\n" (return) is asked on its own.
    virtual bool onTextFieldInsertText(TextField* field, const char* text, std::size_t len) { return false; }
    // The one character about to go, with its byte length; never asked on an empty text.
    virtual bool onTextFieldDeleteBackward(TextField* field, const char* deletedText, std::size_t len) { return false; }
};

// A label that takes typed text from the input method. It has no touch handling: its owner attaches
// it. The placeholder shows while the text is empty; a secure field shows one bullet per byte and
// keeps its text only in memory (never in a dump). Detaches when it leaves the running scene.
class TextField : public Label, public InputMethodDelegate {
public:
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    static TextField* create(const std::string& placeholder, const Size& dimensions, TextHAlignment hAlign,
                             const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment hAlign,
                             const std::string& fontName, float fontSize);
    const char* kindName() const override { return "TextField"; }

    // Calls no delegate.
    void setString(const std::string& text) override;
    // UTF-8 characters.
    std::size_t getCharCount() const { return getStringLength(); }

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderColor(const Color4B& color);
    void setColorSpaceHolder(const Color4B& color) { setPlaceholderColor(color); }
    void setColorSpaceHolder(const Color3B& color) { setPlaceholderColor(Color4B(color.r, color.g, color.b, 255)); }
    const Color4B& getPlaceholderColor() const { return placeholderColor_; }
    // The colour of typed text (the label's text colour shows the placeholder's while it is shown).
    void setTextColor(const Color4B& color);
    const Color4B& getTypedTextColor() const { return typedColor_; }

    void setSecureTextEntry(bool on);
    bool isSecureTextEntry() const { return secure_; }

    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* getDelegate() const { return delegate_; }
    // The delegate may refuse either.
    bool attachWithIME() override;
    bool detachWithIME() override;
    bool isAttached() const { return isAttachedWithIME(); }

    void insertText(const char* text, std::size_t len) override;
    void deleteBackward() override;
    std::string getContentText() override { return getString(); }

    void onExit() override;

protected:
    TextField() = default;
    std::string displayedText() const override;

private:
    void showText(const std::string& text);

    std::string placeholder_;
    Color4B placeholderColor_ = Color4B(127, 127, 127, 255);
    Color4B typedColor_ = Color4B::WHITE;
    bool secure_ = false;
    TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace engine
