/*
 * Shows an editable line of text as a label over an optional background, and feeds keyboard input
 * into it. A touch that begins and ends inside the box attaches it to the input method, whose
 * insertText and deleteBackward calls build the new text. Both go through changeText, which stores
 * the text, refreshes the label and tells the delegate. The setters also rebuild the look through
 * refreshLabel, the one place that decides what is shown and in which font and colour.
 */
#include "engine/EditBox.h"

#include <new>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/Utf8.h"

namespace engine {

namespace {
const char* const kBullet = "\xE2\x80\xA2";  // U+2022
}

EditBox* EditBox::create(const Size& size, NineSliceSprite* background) {
    auto* box = new (std::nothrow) EditBox();
    if (box && box->initWithSize(size, background)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

// The background is stored before setContentSize so that it gets sized too. The label does not
// exist at that point, and refreshLabel then creates it at the right height.
bool EditBox::initWithSize(const Size& size, NineSliceSprite* background) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    background_ = background;
    if (background_) {
        background_->setAnchorPoint(Vec2::ZERO);
        addChild(background_, -1);
    }
    setContentSize(size);
    refreshLabel();

    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return isVisibleInTree() && insideBox(t); };
    // Lifting the finger outside the box cancels the tap, so the keyboard opens only if the touch
    // also ends inside.
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        if (insideBox(t)) openKeyboard();
    };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (background_) {
        background_->setPosition(Vec2::ZERO);
        background_->setContentSize(size);
    }
    if (label_) label_->setPosition(Vec2(0.f, size.height / 2.f));
}

bool EditBox::insideBox(const Touch* touch) const {
    // In node space the box starts at (0, 0) whatever its anchor or position, so the test needs
    // only the content size.
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(p);
}

// --- look

void EditBox::refreshLabel() {
    const bool placeholder = text_.empty();
    // An unset placeholder font or a size of 0 falls back to the text's own, each independently of
    // the other.
    const std::string& font = placeholder && !placeholderFont_.empty() ? placeholderFont_ : font_;
    const float size = placeholder && placeholderFontSize_ > 0.f ? placeholderFontSize_ : fontSize_;
    std::string shown = text_;
    if (placeholder) {
        shown = placeholder_;
    } else if (inputFlag_ == InputFlag::Password) {
        shown.clear();
        // Adds one bullet per character counted, not per byte, so accented letters do not lengthen
        // the mask. The placeholder is shown unmasked.
        for (std::size_t n = utf8::count(text_); n > 0; --n) shown += kBullet;
    }
    // A change of font file needs a new label, while size, text and colour are updated on the
    // existing one.
    if (label_ && label_->getFontFile() != font) {
        label_->removeFromParent();
        label_ = nullptr;
    }
    if (!label_) {
        label_ = Label::createWithTTF(shown, font, size);
        // Creation can fail, for instance without a usable font. label_ then stays null and the
        // next refresh tries again.
        if (!label_) return;
        label_->setAnchorPoint(Vec2(0.f, 0.5f));
        label_->setPosition(Vec2(0.f, getContentSize().height / 2.f));
        addChild(label_, 1);
    }
    label_->setFontSize(size);
    label_->setString(shown);
    label_->setTextColor(placeholder ? placeholderColor_ : fontColor_);
}

void EditBox::setFont(const std::string& fontFile, float size) {
    font_ = fontFile;
    fontSize_ = size;
    refreshLabel();
}

void EditBox::setFontColor(const Color4B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setPlaceholderFont(const std::string& fontFile, float size) {
    placeholderFont_ = fontFile;
    placeholderFontSize_ = size;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

// Replaces the text without notifying the delegate; only edits that go through changeText are
// reported.
void EditBox::setText(const std::string& text) {
    text_ = text;
    refreshLabel();
}

// --- editing

void EditBox::openKeyboard() { attachWithIME(); }

void EditBox::closeKeyboard() { detachWithIME(); }

void EditBox::didAttachWithIME() {
    // Keeps the box alive if the delegate drops the last other reference during the call.
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::didDetachWithIME() {
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::changeText(const std::string& text) {
    // Input that changes nothing, such as typing into a full box, causes no notification.
    if (text == text_) return;
    text_ = text;
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::insertText(const char* text, std::size_t len) {
    if (!text || len == 0) return;
    RefPtr<EditBox> keep(this);  // a delegate may remove the box
    const std::string in(text, len);
    const std::size_t newline = in.find('\n');
    // Only the part before the first newline is used: inserting "ab\ncd" after "x" gives "xab" and
    // drops "cd". Without a newline, substr takes the whole input.
    std::string next = text_ + in.substr(0, newline);
    // The limit applies to the joined text: with a maximum of 3, inserting "cde" after "ab" leaves
    // "abc". Zero or less means no limit.
    if (maxLength_ > 0) next = utf8::prefix(next, static_cast<std::size_t>(maxLength_));
    changeText(next);
    if (newline == std::string::npos) return;
    // Return: the keyboard closes (editing did end), then the return notice.
    detachWithIME();
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::deleteBackward() {
    if (text_.empty()) return;
    RefPtr<EditBox> keep(this);
    // Cuts at the start of the last character, so a multi-byte one is removed whole rather than
    // leaving a broken sequence.
    changeText(text_.substr(0, utf8::lastCharStart(text_)));
}

void EditBox::onExit() {
    // Editing ends before the base class handles the exit, so the box does not remain the input
    // target after leaving the scene.
    if (isAttachedWithIME()) detachWithIME();
    Node::onExit();
}

void EditBox::dumpProperties(std::string& out, const DumpOptions& options) const {
    Node::dumpProperties(out, options);
    if (maxLength_ > 0) out += " maxLength=" + std::to_string(maxLength_);
    if (inputFlag_ == InputFlag::Password) out += " password";
}

}  // namespace engine
