/*
 * Turns taps on a window-sized layer into focus changes among its direct text field children. A
 * touch is recorded when it begins and judged when it ends: a tap resets the placeholders, looks
 * for a field under the point, then opens the keyboard for it or closes it. focused_ holds the
 * field chosen by the last tap, and cursor_ is a label rebuilt when the focus is set. Edits hide
 * the cursor until a short delayed step places it again.
 */
#include "widgets/KWKeyboardNotificationLayer.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"

using namespace engine;

KWKeyboardNotificationLayer::KWKeyboardNotificationLayer() {
    listener_ = TouchListener::create();
    listener_->retain();
    // Virtual, so a form's override is reached. Not swallowing: buttons below still work.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_, this);
}

// The listener's lambdas and the fields' delegate pointers refer to this layer, so both are cut
// here. A field whose delegate a form has replaced keeps that delegate.
KWKeyboardNotificationLayer::~KWKeyboardNotificationLayer() {
    if (listener_) {
        if (Director* d = Director::getInstance()) d->getEventDispatcher()->removeListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
    forEachField([this](TextField* f) {
        f->detachWithIME();
        if (f->getDelegate() == this) f->setDelegate(nullptr);
    });
    focusToField(nullptr);
    unselectedAll();
}

template <typename Fn>
void KWKeyboardNotificationLayer::forEachField(Fn fn) {
    // A copy: a hook may add or remove children.
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child == cursor_) continue;
        if (auto* field = dynamic_cast<TextField*>(child)) fn(field);
    }
}

bool KWKeyboardNotificationLayer::init() {
    const Size win = Director::getInstance()->getWinSize();
    if (!ColorLayer::initWithColor(Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    // Only fields already added get the delegate here; one added later needs it set separately to
    // report its edits.
    forEachField([this](TextField* f) {
        f->setPlaceholderColor(normalColor_);
        f->setDelegate(this);
    });
    return true;
}

void KWKeyboardNotificationLayer::setCursorColor(const Color3B& color) {
    cursorColor_ = color;
    if (cursor_) cursor_->setColor(color);
}

void KWKeyboardNotificationLayer::setCursorEnabled(bool enabled) {
    cursorEnabled_ = enabled;
    if (!enabled) focusToField(nullptr);
}

// The hook gets the former field because onTouchEnded() changes focused_ only after this call. The
// first child hit wins, in child order, and null means no field was under the point.
TextField* KWKeyboardNotificationLayer::findNodeInPoint(const Vec2& point) {
    onFieldUnselected(focused_.get());
    TextField* hit = nullptr;
    forEachField([&](TextField* f) {
        if (hit) return;
        const Rect box = f->getBoundingBox();
        if (Rect(0, 0, box.size.width, box.size.height).containsPoint(f->convertToNodeSpace(point))) hit = f;
    });
    if (hit) onFieldSelected(hit);
    return hit;
}

void KWKeyboardNotificationLayer::focusToField(TextField* field) {
    // The old cursor goes before the early return, so a null field simply removes it.
    if (cursor_) {
        cursor_->removeFromParent(true);
        cursor_ = nullptr;
    }
    if (!field || !cursorEnabled_) return;
    cursor_ = Label::createWithSystemFont("|", field->getFontFile(), field->getFontSize(), Size::ZERO,
                                          TextHAlignment::Left, TextVAlignment::Top);
    if (!cursor_) return;
    cursor_->setPosition(0, 0);
    cursor_->setAnchorPoint(Vec2(0.5f, 0.45f));
    cursor_->setColor(cursorColor_);
    cursor_->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.5f), FadeIn::create(0.25f)})));
    addChild(cursor_, INT_MAX);
    updateCursor(field);
}

void KWKeyboardNotificationLayer::updateCursor(TextField* field) {
    if (!field) return;
    std::string text = field->getString();
    if (field->isSecureTextEntry()) {
        // One bullet per byte, as the field itself shows a secure text.
        std::string bullets;
        // "año" takes 4 bytes in UTF-8, so it is measured as 4 bullets.
        for (std::size_t i = 0; i < text.size(); ++i) bullets += "\xE2\x80\xA2";
        text = bullets;
    }
    // A temporary label with the field's font gives the text width. As a child of this layer, its
    // box is in the same coordinates as the field's.
    Label* measure = Label::createWithSystemFont(text, field->getFontFile(), field->getFontSize());
    if (!measure) return;
    addChild(measure);
    measure->setPosition(field->getPosition());
    measure->setAnchorPoint(Vec2(0.5f, 0.45f));

    const Rect fieldBox = field->getBoundingBox();
    float x;
    // A centred text 60 wide at x = 200 ends at 230, so the cursor stands at 232. A left-aligned
    // text 40 wide in a field starting at x = 100 puts it at 142.
    switch (field->getHorizontalAlignment()) {
        case TextHAlignment::Center:
            x = measure->getBoundingBox().getMaxX() + 2;
            break;
        case TextHAlignment::Right:
            x = fieldBox.getMaxX();
            break;
        default:
            x = fieldBox.getMinX() + measure->getContentSize().width + 2;
            break;
    }
    const float y = fieldBox.getMinY() + fieldBox.size.height / 2;
    if (cursor_) {
        cursor_->setPosition(x, y);
        cursor_->setVisible(true);
    }
    measure->removeFromParent(true);
}

void KWKeyboardNotificationLayer::unselectedAll() {
    forEachField([this](TextField* f) { f->setPlaceholderColor(normalColor_); });
    focusToField(nullptr);
}

void KWKeyboardNotificationLayer::closeKeyboard() {
    focused_.reset();
    forEachField([this](TextField* f) {
        f->detachWithIME();
        f->setPlaceholderColor(normalColor_);
    });
    focusToField(nullptr);
}

bool KWKeyboardNotificationLayer::onTextFieldInsertText(TextField* field, const char*, std::size_t) {
    if (cursor_) cursor_->setVisible(false);
    // Shown again once the field has laid out its new text; a pending step is replaced.
    RefPtr<TextField> held(field);
    // The held reference keeps the field alive until the step runs, even if a form removes it. If
    // the cursor is gone by then, updateCursor() moves nothing.
    scheduleOnce([this, held](float) { updateCursor(held.get()); }, 0.1f, "k");
    onTextFieldChange(field);
    return false;
}

bool KWKeyboardNotificationLayer::onTextFieldDeleteBackward(TextField* field, const char*, std::size_t) {
    if (cursor_) cursor_->setVisible(false);
    RefPtr<TextField> held(field);
    scheduleOnce([this, held](float) { updateCursor(held.get()); }, 0.1f, "k");
    onTextFieldChange(field);
    return false;
}

bool KWKeyboardNotificationLayer::onTouchBegan(Touch* touch, Event*) {
    touchStart_ = touch->getLocation();
    return true;
}

void KWKeyboardNotificationLayer::onTouchEnded(Touch* touch, Event*) {
    const Vec2 end = touch->getLocation();
    // A drag is no tap; exactly 15 points still counts as one.
    if (std::fabs(end.x - touchStart_.x) > 15.f || std::fabs(end.y - touchStart_.y) > 15.f) return;
    // Placeholders are reset first, since a later reset would overwrite the selected colour set
    // below.
    unselectedAll();
    TextField* field = findNodeInPoint(end);
    if (field) {
        focused_.reset(field);
        field->setPlaceholderColor(selectedColor_);
        field->attachWithIME();
    } else {
        closeKeyboard();
    }
    focusToField(field);
}
