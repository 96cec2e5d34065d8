#pragma once

#include <cstddef>

#include "engine/ColorLayer.h"
#include "engine/InputMethodDelegate.h"
#include "engine/TextField.h"

namespace engine {
class Event;
class Label;
class Touch;
class TouchListener;
}

// Base of every text-entry form: a transparent window-sized layer whose child text fields get the
// focus by tap. It opens and closes the keyboard, colours the placeholders and draws a blinking
// cursor behind the focused field's text. Forms build their fields before init and react to the hooks.
class KWKeyboardNotificationLayer : public engine::InputMethodDelegate,
                                    public engine::ColorLayer,
                                    public engine::TextFieldDelegate {
public:
    ~KWKeyboardNotificationLayer() override;
    const char* kindName() const override { return "KWKeyboardNotificationLayer"; }

    bool init() override;
    virtual engine::Color4B getNormalColor() const { return normalColor_; }
    virtual void setNormalColor(const engine::Color4B& color) { normalColor_ = color; }
    virtual engine::Color4B getSelectedColor() const { return selectedColor_; }
    virtual void setSelectedColor(const engine::Color4B& color) { selectedColor_ = color; }
    // Hooks for the forms: the field just tapped (before it takes the focus), the field focused
    // until this tap (on every tap, also none), and every inserted or deleted character.
    virtual void onFieldSelected(engine::Node* node) {}
    virtual void onFieldUnselected(engine::Node* node) {}
    virtual void onTextFieldChange(engine::TextField* field) {}
    // A form that overrides these calls the base first; it may then return true to refuse.
    bool onTextFieldInsertText(engine::TextField* field, const char* text, std::size_t len) override;
    bool onTextFieldDeleteBackward(engine::TextField* field, const char* text, std::size_t len) override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The layer neither moves nor resizes for the keyboard.
    void keyboardWillShow(engine::KeyboardInfo& info) override {}
    void keyboardWillHide(engine::KeyboardInfo& info) override {}
    void keyboardDidHide(engine::KeyboardInfo& info) override {}

    engine::TextField* findNodeInPoint(const engine::Vec2& point);
    void focusToField(engine::TextField* field);
    void updateCursor(engine::TextField* field);
    // Puts every placeholder back and removes the cursor; the keyboard stays with its field.
    void unselectedAll();
    void closeKeyboard();

    engine::TextField* getFocusedField() const { return focused_.get(); }
    engine::Label* getCursor() const { return cursor_; }
    bool isCursorEnabled() const { return cursorEnabled_; }

protected:
    KWKeyboardNotificationLayer();
    void setCursorColor(const engine::Color3B& color);
    void setCursorEnabled(bool enabled);

private:
    template <typename Fn>
    void forEachField(Fn fn);

    engine::Color4B normalColor_{200, 200, 200, 255};
    engine::Color4B selectedColor_{0, 0, 0, 0};
    engine::Color3B cursorColor_{150, 50, 50};
    bool cursorEnabled_ = true;
    // Held so a field a form removes while focused is never reached through a dead pointer.
    engine::RefPtr<engine::TextField> focused_;
    engine::Vec2 touchStart_;
    engine::TouchListener* listener_ = nullptr;
    engine::Label* cursor_ = nullptr;
};
