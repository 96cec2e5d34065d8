#pragma once

#include <functional>

#include "engine/Action.h"

namespace engine {

// Runs fn once. fn may remove the node the action runs on; the rest of a sequence then ends.
class CallFunction : public InstantAction {
public:
    static CallFunction* create(std::function<void()> fn);
    CallFunction* clone() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
};

// Removes the node from its parent. With cleanup, nothing after it in a sequence runs.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

class Show : public InstantAction {
public:
    static Show* create();
    Show* clone() const override;
    InstantAction* reverse() const override;
    void update(float t) override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    Hide* clone() const override;
    InstantAction* reverse() const override;
    void update(float t) override;
};

}  // namespace engine
