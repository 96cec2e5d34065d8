/*
 * Keeps an item's callback and its enabled and selected flags. The two flags are independent:
 * disabling an item leaves it selected, and activate checks only the enabled flag and whether
 * there is a callback.
 */
#include "engine/MenuItem.h"

#include <new>

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new (std::nothrow) MenuItem();
    if (item && item->init()) {
        item->callback_ = std::move(callback);
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);
    Callback fn = callback_;  // the callback may replace itself
    fn(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool on) { enabled_ = on; }

}  // namespace engine
