/*
 * Lays out menu items around the menu's origin and turns one touch at a time into selection and
 * activation. init builds the listener and onEnter registers it; its callbacks then lead through
 * onTouchBegan, onTouchMoved and onTouchEnded or onTouchCancelled. tracking_ marks that a touch is
 * being followed, and every change of selection goes through select, so the items' selected and
 * unselected calls stay paired.
 */
#include "engine/Menu.h"

#include <new>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"

namespace engine {

Menu* Menu::create() { return create({}); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* menu = new (std::nothrow) Menu();
    if (menu && menu->init()) {
        for (MenuItem* item : items) {
            if (item) menu->addChild(item);
        }
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() {
    if (!Node::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(win);
    // With the anchor ignored for positioning, this puts the menu's lower-left corner at the
    // window's centre, so an item at (0, 0) appears mid-screen.
    setPosition(Vec2(win.width / 2, win.height / 2));
    listener_ = TouchListener::create();
    if (!listener_) return false;
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    return true;
}

// The dispatcher drops the listener through the destroyed hook; only our retain goes here.
Menu::~Menu() {
    if (listener_) listener_->release();
}

void Menu::onEnter() {
    Node::onEnter();
    // Registered on entry so a menu cleaned up and added again still takes touches.
    if (!listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_, this);
    }
}

void Menu::onExit() {
    // A menu that leaves mid-touch would otherwise keep its item selected and, with tracking_
    // still set, refuse every touch after coming back.
    if (tracking_) onTouchCancelled();
    Node::onExit();
}

// Uses scaled widths and each item's own anchor. Widths 100 and 50 with padding 10 total 160, so x
// starts at -80; with middle anchors the items land at -30 and 55. Invisible items take up room
// too.
void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& items = getChildren();
    float total = 0;
    for (Node* item : items) total += item->getContentSize().width * item->getScaleX();
    if (!items.empty()) total += padding * static_cast<float>(items.size() - 1);
    float x = -total / 2;
    for (Node* item : items) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(Vec2(x + w * item->getAnchorPoint().x, 0));
        x += w + padding;
    }
}

// Runs from the top down, so the first child is highest. Heights 40 and 20 with padding 10 start
// at y = 35 and give middle-anchored items 15 and -25.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& items = getChildren();
    float total = 0;
    for (Node* item : items) total += item->getContentSize().height * item->getScaleY();
    if (!items.empty()) total += padding * static_cast<float>(items.size() - 1);
    float y = total / 2;
    for (Node* item : items) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(Vec2(0, y - h * (1 - item->getAnchorPoint().y)));
        y -= h + padding;
    }
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 local = convertTouchToNodeSpace(touch);
    const auto& children = getChildren();
    // Front-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getBoundingBox().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (selectedItem_.get() == item) return;
    // Keeps the old item alive until its unselected call is done, since the next line drops the
    // member's hold on it. The member changes first, so both hooks already see the new selection.
    RefPtr<MenuItem> previous = selectedItem_;
    selectedItem_.reset(item);
    if (previous) previous->unselected();
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one touch is tracked, a second one is turned down.
    if (tracking_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    // Off all items this selects null, but tracking goes on, so sliding back onto an item selects
    // it again.
    select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    // select(nullptr) clears the member, so this local reference keeps the item alive for
    // activate. Activation comes last, when the menu is already untracked and unselected, so the
    // callback finds it ready for a new touch.
    RefPtr<MenuItem> item = selectedItem_;
    const bool onItem = item && itemForTouch(touch) == item.get();
    select(nullptr);
    if (onItem) item->activate();
}

void Menu::onTouchCancelled() {
    tracking_ = false;
    select(nullptr);
}

}  // namespace engine
