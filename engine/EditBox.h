#pragma once

#include <string>

#include "engine/InputMethodDelegate.h"
#include "engine/Node.h"

namespace engine {

class EditBox;
class Label;
class NineSliceSprite;
class Touch;
class TouchListener;

// Told of an edit box's editing (empty defaults). Not owned by the box: a page that can die before
// the box clears it.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) {}
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
    virtual void editBoxEditingDidEnd(EditBox* box) {}
    virtual void editBoxReturn(EditBox* box) {}
};

// A one-line entry box over a nine-slice background. A tap inside it, or openKeyboard(), attaches it
// to the input method. Typed text is appended and cut to the maximum length in characters.
class EditBox : public Node, public InputMethodDelegate {
public:
    // The kind of keyboard asked for; text is never filtered by it.
    enum class InputMode { Any, Numeric, Decimal, Email, Phone, Url, SingleLine };
    enum class InputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAll };
    enum class ReturnType { Default, Done, Send, Search, Go };

    // The background (may be null) is stretched to the size and kept as a child.
    static EditBox* create(const Size& size, NineSliceSprite* background);
    bool initWithSize(const Size& size, NineSliceSprite* background);
    const char* kindName() const override { return "EditBox"; }

    void setFont(const std::string& fontFile, float size);
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color);
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderFont(const std::string& fontFile, float size);
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(const Color4B& color);

    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    // Password shows one bullet per character.
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }

    // In characters; 0 or less means no limit. Applies to typed text.
    void setMaxLength(int chars) { maxLength_ = chars; }
    int getMaxLength() const { return maxLength_; }
    // Calls no delegate, so a delegate may write a corrected text back from inside its calls.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }

    // Attaching calls editBoxEditingDidBegin; any detach (this, another field attaching, leaving the
    // scene) calls editBoxEditingDidEnd.
    void openKeyboard();
    void closeKeyboard();
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // The label showing the text or the placeholder (remade when its font changes).
    Label* getShownLabel() const { return label_; }
    NineSliceSprite* getBackground() const { return background_; }

    void setContentSize(const Size& size) override;
    void onExit() override;

    // ---- input method
    void insertText(const char* text, std::size_t len) override;
    void deleteBackward() override;
    std::string getContentText() override { return text_; }
    void didAttachWithIME() override;
    void didDetachWithIME() override;

protected:
    EditBox() = default;
    void dumpProperties(std::string& out, const DumpOptions& options) const override;

private:
    void changeText(const std::string& text);
    void refreshLabel();
    bool insideBox(const Touch* touch) const;

    NineSliceSprite* background_ = nullptr;
    Label* label_ = nullptr;
    TouchListener* listener_ = nullptr;
    EditBoxDelegate* delegate_ = nullptr;

    std::string text_;
    std::string placeholder_;
    std::string font_;
    float fontSize_ = 20.f;
    Color4B fontColor_ = Color4B::WHITE;
    std::string placeholderFont_;  // empty: the text's font
    float placeholderFontSize_ = 0.f;
    Color4B placeholderColor_ = Color4B(127, 127, 127, 255);

    InputMode inputMode_ = InputMode::Any;
    InputFlag inputFlag_ = InputFlag::InitialCapsSentence;
    ReturnType returnType_ = ReturnType::Default;
    int maxLength_ = 0;
};

}  // namespace engine
