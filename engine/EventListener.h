#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"

namespace engine {

class Node;

// Base of the listener kinds. A listener is made unregistered and given to the dispatcher, which
// retains it until it is removed (directly, by its node's cleanup, or when its node or owner dies).
class EventListener : public Ref {
public:
    enum class Kind { Touch, MultiTouch, Custom };

    Kind getKind() const { return kind_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener, or null.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return priority_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;  // marked during a dispatch, swept after it
    bool paused_ = false;
    Node* node_ = nullptr;   // scene-graph priority
    Node* owner_ = nullptr;  // fixed priority with an owner
    int priority_ = 0;
    std::uint64_t seq_ = 0;
};

}  // namespace engine
