#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace engine {

class CustomEventListener;
class EventListener;
class Node;
class Ref;
class Touch;

// Delivers touches and named custom events synchronously (nothing is queued). Owned by the
// director. It retains registered listeners, and retains each listener and its node while
// calling it, so a handler may remove its node, its listener or other listeners.
class EventDispatcher {
public:
    struct RecordedEvent {
        std::string name;
        std::string text;
    };

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Active only while the node runs; ordered by the scene graph, front-most first.
    void addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority must not be 0. With an owner, active only while the owner runs and removed by its cleanup.
    void addListenerWithFixedPriority(EventListener* listener, int priority, Node* owner = nullptr);
    // Scene-graph listener on `node`; returns the listener (owned by the dispatcher).
    CustomEventListener* addCustomListener(const std::string& name, std::function<void(CustomEvent*)> fn,
                                           Node* node);
    // Global listener at fixed priority 1.
    CustomEventListener* addCustomListener(const std::string& name, std::function<void(CustomEvent*)> fn);

    void removeListener(EventListener* listener);
    // Scene-graph listeners of the node and fixed-priority listeners it owns.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeListenersForTarget(Node* node, bool recursive = false) { removeEventListenersForTarget(node, recursive); }
    void removeCustomListeners(const std::string& name);
    void removeAllListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    bool hasListener(const EventListener* listener) const;

    // Refused while the director runs a transition.
    void dispatchTouchEvent(EventTouch::Code code, const std::vector<Touch*>& touches);
    // Sends "cancelled" to every claimer of an unfinished touch and forgets the claims.
    void cancelAllClaimedTouches();

    void dispatchCustomEvent(const std::string& name, const void* userData = nullptr);
    // The event's data points at the text's characters, valid only during the dispatch.
    void dispatchCustomEvent(const std::string& name, const std::string& text);

    // For tests: custom dispatches (name, text data), the latest kRecordLimit of them. On by
    // default so a fresh director records from its first event; events are rare, the copy cheap.
    static constexpr std::size_t kRecordLimit = 1000;
    void setRecording(bool on) { recording_ = on; }
    const std::vector<RecordedEvent>& recordedEvents() const { return recorded_; }
    void clearRecording() { recorded_.clear(); }

    // Called when a Ref dies: the listeners of that node or owner go.
    void forget(Ref* ref);
    void reset();

private:
    void registerListener(EventListener* l);
    void markRemoved(EventListener* l);
    void sweep();
    bool isActive(const EventListener* l) const;
    // Listeners of one kind in dispatch order: fixed < 0, scene graph front to back, fixed > 0.
    void ordered(int kind, const std::string* customName, std::vector<EventListener*>& out) const;
    void dispatchCustom(const std::string& name, const void* data, const std::string* text);
    void forEachInTree(Node* node, bool recursive, const std::function<void(Node*)>& fn);

    std::vector<EventListener*> listeners_;  // retained, in registration order
    std::vector<Touch*> activeTouches_;       // retained from began to ended or cancelled
    std::vector<Touch*> swallowedTouches_;    // claimed by a swallowing listener
    std::vector<RecordedEvent> recorded_;
    std::uint64_t nextSeq_ = 1;
    int depth_ = 0;  // nesting of dispatches; removal is deferred while > 0
    bool needsSweep_ = false;
    bool recording_ = true;
};

}  // namespace engine
