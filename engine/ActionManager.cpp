/*
 * Steps the actions of many nodes, keeping one element per target, looked up through index_ and
 * walked in the order of elements_. Removal has two phases: detach and dropAll empty slots and
 * mark elements dead, then sweep compacts the vectors and releaseRetired gives up the references.
 * Outside a step a removal call runs both phases itself. During a step it leaves the second to the
 * end of update, so the indexes and element pointers in use there stay valid.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

ActionManager::ActionManager() { retired_.reserve(32); }

ActionManager::~ActionManager() { reset(); }

ActionManager::Element* ActionManager::find(const void* target) const {
    auto it = index_.find(target);
    return it == index_.end() || it->second->dead ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target || action->getOriginalTarget()) return;  // already running somewhere
    Element* e = find(target);
    if (!e) {
        auto fresh = std::make_unique<Element>();
        fresh->target = target;
        fresh->paused = paused;
        e = fresh.get();
        index_[target] = e;
        elements_.push_back(std::move(fresh));
    }
    action->retain();
    // detach leaves this set on an action that ran before; clearing it lets the same object run
    // again.
    action->cancelled_ = false;
    // Run during a step, it counts from the next one, wherever its target sits in the list.
    action->addedInStep_ = updating_ ? step_ : 0;
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(Element* e, std::size_t slot, bool callStop) {
    Action* a = e->actions[slot];
    // The slot is nulled, not erased, so the indexes held by update and dropAll still fit. It
    // happens before stop(), so a removeAction for the same action from inside stop() no longer
    // finds it and cannot retire it twice.
    e->actions[slot] = nullptr;
    a->cancelled_ = true;
    if (callStop) {
        a->stop();
    } else {
        a->target_ = nullptr;  // the target is being destroyed: touch nothing of it
    }
    a->originalTarget_ = nullptr;
    // The manager's reference moves to this list because the action may be the very one whose step
    // is on the call stack.
    retired_.push_back(a);
    needsSweep_ = true;
}

void ActionManager::dropAll(Element* e, bool callStop) {
    // The size is read again on each turn, so an action that a stop() adds to this target is
    // dropped as well.
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i]) detach(e, i, callStop);
    }
    e->dead = true;
    // With the index entry gone at once, a later addAction for the same target builds a fresh
    // element even while this one still waits for the sweep.
    index_.erase(e->target);
    needsSweep_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // addAction refuses a null target, so an action without an original target finds no element
    // here.
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    detach(e, static_cast<std::size_t>(it - e->actions.begin()), true);
    if (!updating_) { sweep(); releaseRetired(); }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* e = find(target)) dropAll(e, true);
    if (!updating_) { sweep(); releaseRetired(); }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a && !a->isDone(); }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& e : elements_) {
        if (!e->dead) n += getNumberOfRunningActionsInTarget(e->target);
    }
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Without a live element there is nowhere to keep the flag, so pausing a target that has no
    // actions has no effect.
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    ++step_;
    // Elements and actions added during the step sit past these counts and wait for the next one.
    const std::size_t count = elements_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Adding an action to a new node may reallocate elements_, but that moves the unique_ptrs
        // and not the Element, so this raw pointer survives.
        Element* e = elements_[i].get();
        if (e->dead || e->paused) continue;
        Node* target = e->target;
        target->retain();
        const std::size_t n = e->actions.size();
        for (std::size_t j = 0; j < n && !e->dead && !e->paused; ++j) {
            Action* a = e->actions[j];
            // step_ is at least 1 here, so the 0 stamped on actions added between steps does not
            // match and they advance at once.
            if (!a || a->addedInStep_ == step_) continue;
            a->step(dt);
            if (e->dead || e->actions[j] != a) continue;  // removed by its own step
            if (a->isDone()) detach(e, j, true);
        }
        // If this was the last reference, the node dies here and a call to forget only marks the
        // element, since updating_ is still set.
        target->release();
    }
    // Cleared before the cleanup, because sweep and releaseRetired both return early while it is
    // set.
    updating_ = false;
    if (needsSweep_) sweep();
    releaseRetired();
}

void ActionManager::sweep() {
    if (updating_) return;
    for (auto& e : elements_) {
        if (e->dead) continue;
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->actions.empty()) {
            // The paused flag goes with the emptied element, so the next addAction for this target
            // decides it anew.
            e->dead = true;
            index_.erase(e->target);
        }
    }
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [](const auto& e) { return e->dead; }),
                    elements_.end());
    needsSweep_ = false;
}

void ActionManager::releaseRetired() {
    if (updating_ || retired_.empty()) return;
    // A release may destroy captured nodes and re-enter this manager; work on a private list.
    std::vector<Action*> batch;
    batch.swap(retired_);
    for (Action* a : batch) a->release();
    batch.clear();
    if (retired_.empty()) retired_.swap(batch);  // keep the capacity for the next frame
}

void ActionManager::forget(Ref* target) {
    if (Element* e = find(target)) dropAll(e, false);
    if (!updating_) { sweep(); releaseRetired(); }
}

void ActionManager::reset() {
    for (auto& e : elements_) {
        if (!e->dead) dropAll(e.get(), false);
    }
    updating_ = false;
    sweep();
    releaseRetired();
    elements_.clear();
    index_.clear();
}

}  // namespace engine
