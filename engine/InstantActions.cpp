/*
 * Actions that do their whole work in a single update call and ignore its time argument: call a
 * function, remove the node, or switch its visibility. create() hands back an autoreleased object,
 * or null when allocation fails, and clone() goes through create() with the same settings.
 */
#include "engine/InstantActions.h"

#include <new>

#include "engine/Node.h"

namespace engine {

namespace {
template <typename T>
T* autoreleased(T* a) {
    if (a) a->autorelease();
    return a;
}
}  // namespace

CallFunction* CallFunction::create(std::function<void()> fn) {
    auto* a = new (std::nothrow) CallFunction();
    if (a) a->fn_ = std::move(fn);
    return autoreleased(a);
}

CallFunction* CallFunction::clone() const { return create(fn_); }

void CallFunction::update(float) {
    if (fn_) fn_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new (std::nothrow) RemoveSelf();
    if (a) a->cleanup_ = cleanup;
    return autoreleased(a);
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

// A node already without a parent is left alone.
void RemoveSelf::update(float) {
    if (target_ && target_->getParent()) target_->removeFromParent(cleanup_);
}

Show* Show::create() { return autoreleased(new (std::nothrow) Show()); }
Show* Show::clone() const { return create(); }
// Show and Hide reverse into each other; the visibility before the action isn't recorded.
InstantAction* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new (std::nothrow) Hide()); }
Hide* Hide::clone() const { return create(); }
InstantAction* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

}  // namespace engine
