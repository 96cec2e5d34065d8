#pragma once

#include <cstdint>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;
class Ref;

// Runs actions on nodes. Owned by the director. It retains each running action, and retains the
// target only while stepping its actions, so an action may remove its own node.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Calls startWithTarget at once; the action advances from the next step (not while paused).
    // `paused` applies when the target has no running action yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

    // Called when a Ref dies: its actions are dropped without touching it.
    void forget(Ref* target);
    void reset();

private:
    struct Element {
        Node* target = nullptr;
        bool paused = false;
        bool dead = false;
        std::vector<Action*> actions;  // retained; null marks a slot emptied during a step
    };

    Element* find(const void* target) const;
    void dropAll(Element* e, bool callStop);
    void detach(Element* e, std::size_t slot, bool callStop);
    void sweep();
    void releaseRetired();

    std::vector<std::unique_ptr<Element>> elements_;  // in order of first use
    std::unordered_map<const void*, Element*> index_;
    std::vector<Action*> retired_;  // removed during a step; released once it is over
    bool updating_ = false;
    std::uint64_t step_ = 0;
    bool needsSweep_ = false;
};

}  // namespace engine
