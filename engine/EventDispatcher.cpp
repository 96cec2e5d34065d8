/*
 * Delivers touches and named events to listeners synchronously, working from a snapshot so that
 * handlers may add, remove or pause listeners while a dispatch runs. A dispatch raises depth_,
 * takes its list from ordered(), retains it, calls the handlers, then lowers depth_ and calls
 * sweep(). Removal has two steps: markRemoved() flags a listener at once, and sweep() unlists and
 * releases it when no dispatch is running. For touches, the began phase decides who claims a touch
 * and whether it is swallowed; later phases go to the claimers, and multi-touch listeners get what
 * was not swallowed.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <unordered_map>

#include "engine/CustomEventListener.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/MultiTouchListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"

namespace engine {

namespace {

// Holds a retain on a listener and the node it belongs to for the length of one handler call.
class CallGuard {
public:
    // The node may be null, as for a global listener. Holding the listener also keeps the
    // std::function being run alive when its handler removes itself.
    CallGuard(EventListener* l, Node* n) : l_(l), n_(n) {
        l_->retain();
        if (n_) n_->retain();
    }
    ~CallGuard() {
        // The node goes first: if this is its last reference, its death can lead to forget(),
        // which still reads and writes the listener.
        if (n_) n_->release();
        l_->release();
    }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

private:
    EventListener* l_;
    Node* n_;
};

bool contains(const std::vector<Touch*>& v, const Touch* t) { return std::find(v.begin(), v.end(), t) != v.end(); }

// Drops every copy of t and does nothing when t is absent, so callers need not check first.
void erase(std::vector<Touch*>& v, const Touch* t) { v.erase(std::remove(v.begin(), v.end(), t), v.end()); }

// Front-most first: the reverse of drawing order (children below 0, the node, children from 0).
void rankNodes(Node* node, const std::unordered_map<const Node*, std::size_t>& wanted,
               std::unordered_map<const Node*, std::size_t>& drawIndex, std::size_t& counter) {
    // Relies on children being sorted by local z-order, since the first loop stops at the first
    // child that is not negative. For a scene S with children A (-1) and B (0), the indexes are A
    // 0, S 1 and B 2, and counter ends at 3.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) rankNodes(children[i], wanted, drawIndex, counter);
    if (wanted.count(node)) drawIndex[node] = counter;
    ++counter;
    for (; i < children.size(); ++i) rankNodes(children[i], wanted, drawIndex, counter);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { reset(); }

// --- registration

void EventDispatcher::registerListener(EventListener* l) {
    // removed_ stays set after a sweep, so the search of the list is what tells a listener still
    // waiting for the sweep from one already dropped and released.
    const bool stillListed = l->removed_ && std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
    l->registered_ = true;
    l->removed_ = false;
    l->seq_ = nextSeq_++;
    if (stillListed) {
        // Removed and added again within one dispatch: keep the one retain, move it to the end.
        listeners_.erase(std::find(listeners_.begin(), listeners_.end(), l));
    } else {
        l->retain();
    }
    listeners_.push_back(l);
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    assert(!listener->registered_ && "listener registered twice");
    if (listener->registered_) return;
    listener->node_ = node;
    listener->owner_ = nullptr;
    listener->priority_ = 0;
    // On a node that is not running the listener starts paused, and stays silent until
    // resumeEventListenersForTarget() clears the flag.
    listener->paused_ = !node->isRunning();
    registerListener(listener);
}

void EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority, Node* owner) {
    if (!listener) return;
    assert(!listener->registered_ && "listener registered twice");
    // With NDEBUG the assert is gone; this return then leaves the existing registration as it was.
    if (listener->registered_) return;
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    listener->node_ = nullptr;
    listener->owner_ = owner;
    listener->priority_ = priority;
    listener->paused_ = owner && !owner->isRunning();
    registerListener(listener);
}

CustomEventListener* EventDispatcher::addCustomListener(const std::string& name,
                                                        std::function<void(CustomEvent*)> fn, Node* node) {
    CustomEventListener* l = CustomEventListener::create(name, std::move(fn));
    if (l) addListenerWithSceneGraphPriority(l, node);
    // With a null node the call above registers nothing, so null is returned instead of a listener
    // the dispatcher does not hold.
    return l && l->registered_ ? l : nullptr;
}

CustomEventListener* EventDispatcher::addCustomListener(const std::string& name,
                                                        std::function<void(CustomEvent*)> fn) {
    CustomEventListener* l = CustomEventListener::create(name, std::move(fn));
    if (l) addListenerWithFixedPriority(l, 1);
    return l;
}

// --- removal

void EventDispatcher::markRemoved(EventListener* l) {
    if (!l->registered_) return;
    l->registered_ = false;
    l->removed_ = true;
    // Dropping the claims stops later phases of a touch already claimed, even if the listener is
    // registered again before that touch ends.
    if (l->kind_ == EventListener::Kind::Touch) static_cast<TouchListener*>(l)->claimed_.clear();
    needsSweep_ = true;
}

void EventDispatcher::sweep() {
    // In a nested dispatch this returns early and needsSweep_ stays set, so the outermost dispatch
    // does the work once its depth_ is back to 0.
    if (depth_ > 0 || !needsSweep_) return;
    needsSweep_ = false;
    // Releasing can destroy handlers that hold the last reference of a node, which comes back
    // here through forget(); the list is made consistent first.
    std::vector<EventListener*> dead;
    std::size_t keep = 0;
    // Compacts in place and keeps registration order, which the stable sorts in ordered() build
    // on. With A, B (removed) and C, the list becomes A, C and dead holds B.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        EventListener* l = listeners_[i];
        if (l->removed_) {
            dead.push_back(l);
        } else {
            listeners_[keep++] = l;
        }
    }
    listeners_.resize(keep);
    for (EventListener* l : dead) {
        // Someone else may still hold the listener after this release, so it must not keep
        // pointers to nodes the dispatcher no longer tracks for it.
        l->node_ = nullptr;
        l->owner_ = nullptr;
        l->release();
    }
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener) return;
    markRemoved(listener);
    sweep();
}

// The callbacks passed here just flag listeners. Releases wait for the sweep() after the walk, so
// no node is destroyed while its children are being iterated.
void EventDispatcher::forEachInTree(Node* node, bool recursive, const std::function<void(Node*)>& fn) {
    fn(node);
    if (!recursive) return;
    for (Node* child : node->getChildren()) forEachInTree(child, true, fn);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forEachInTree(node, recursive, [this](Node* n) {
        for (EventListener* l : listeners_) {
            if (l->registered_ && (l->node_ == n || l->owner_ == n)) markRemoved(l);
        }
    });
    sweep();
}

void EventDispatcher::removeCustomListeners(const std::string& name) {
    for (EventListener* l : listeners_) {
        // The kind is tested before the cast, because only custom listeners have a name_.
        // Scene-graph and fixed-priority listeners are matched alike.
        if (l->registered_ && l->kind_ == EventListener::Kind::Custom &&
            static_cast<CustomEventListener*>(l)->name_ == name) {
            markRemoved(l);
        }
    }
    sweep();
}

void EventDispatcher::removeAllListeners() {
    for (EventListener* l : listeners_) markRemoved(l);
    sweep();
}

// Claims are kept: a paused touch listener gets no new touches, but still hears the moves and the
// end of one it had claimed.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forEachInTree(node, recursive, [this](Node* n) {
        for (EventListener* l : listeners_) {
            if (l->node_ == n || l->owner_ == n) l->paused_ = true;
        }
    });
}

// Clearing the flag is not enough to receive events, since isActive() also asks whether the node
// or owner is running.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forEachInTree(node, recursive, [this](Node* n) {
        for (EventListener* l : listeners_) {
            if (l->node_ == n || l->owner_ == n) l->paused_ = false;
        }
    });
}

bool EventDispatcher::hasListener(const EventListener* listener) const {
    // Turns false as soon as the listener is marked, even if it stays in listeners_ until the
    // running dispatch is over.
    return listener && listener->registered_;
}

void EventDispatcher::forget(Ref* ref) {
    for (EventListener* l : listeners_) {
        // Just the addresses are compared, because the object behind ref is being destroyed and
        // must not be used.
        if (l->registered_ && (static_cast<Ref*>(l->node_) == ref || static_cast<Ref*>(l->owner_) == ref)) {
            markRemoved(l);
        }
        // Swept listeners keep no pointer; listed-but-removed ones must not keep a dead one either.
        if (static_cast<Ref*>(l->node_) == ref) l->node_ = nullptr;
        if (static_cast<Ref*>(l->owner_) == ref) l->owner_ = nullptr;
    }
    sweep();
}

void EventDispatcher::reset() {
    for (EventListener* l : listeners_) markRemoved(l);
    depth_ = 0;
    sweep();
    std::vector<Touch*> touches;
    // The member list is emptied before the releases, so nothing run by a touch's destruction can
    // find it half released.
    touches.swap(activeTouches_);
    swallowedTouches_.clear();
    for (Touch* t : touches) t->release();
    recorded_.clear();
    recording_ = true;
}

// --- ordering

bool EventDispatcher::isActive(const EventListener* l) const {
    // The flags and the running state below are separate conditions. Dispatch loops ask again
    // before calling a handler, as an earlier handler may have changed the answer since the
    // snapshot.
    if (!l->registered_ || l->removed_ || !l->enabled_ || l->paused_) return false;
    if (l->node_ && !l->node_->isRunning()) return false;
    if (l->owner_ && !l->owner_->isRunning()) return false;
    return true;
}

// The kind travels as an int because the header only forward-declares EventListener, so its nested
// enum cannot be named there.
void EventDispatcher::ordered(int kind, const std::string* customName, std::vector<EventListener*>& out) const {
    out.clear();
    auto matches = [&](const EventListener* l) {
        if (static_cast<int>(l->kind_) != kind || !isActive(l)) return false;
        // A name is passed only together with the custom kind, which the line above has already
        // matched, so the cast holds.
        return !customName || static_cast<const CustomEventListener*>(l)->name_ == *customName;
    };
    std::vector<EventListener*> negative, graph, positive;
    std::unordered_map<const Node*, std::size_t> wanted;
    for (EventListener* l : listeners_) {
        if (!matches(l)) continue;
        if (l->node_) {
            graph.push_back(l);
            // Collects the nodes whose draw position is needed; several listeners on one node
            // share an entry.
            wanted.emplace(l->node_, 0);
        } else if (l->priority_ < 0) {
            negative.push_back(l);
        } else {
            positive.push_back(l);
        }
    }
    // Lower numbers run first and ties keep registration order. Priorities 10, -1, 1 and -5 with
    // one scene-graph listener G give -5, -1, G, 1, 10.
    auto byPriority = [](const EventListener* a, const EventListener* b) { return a->priority_ < b->priority_; };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);

    if (!graph.empty()) {
        std::unordered_map<const Node*, std::size_t> drawIndex;
        std::size_t counter = 0;
        // Without a running scene drawIndex stays empty, all ranks are equal, and the stable sort
        // leaves registration order.
        if (Node* scene = Director::getInstance()->getRunningScene()) rankNodes(scene, wanted, drawIndex, counter);
        // Running nodes outside the running scene (during a transition) come after it.
        auto rank = [&](const EventListener* l) {
            auto it = drawIndex.find(l->node_);
            // Turns the draw index round so that the last drawn sorts first: with counter 3,
            // indexes 0, 1 and 2 become ranks 3, 2 and 1. Listeners on the same node tie and keep
            // registration order.
            return it == drawIndex.end() ? std::numeric_limits<std::size_t>::max() : counter - it->second;
        };
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const EventListener* a, const EventListener* b) { return rank(a) < rank(b); });
    }
    out.insert(out.end(), negative.begin(), negative.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), positive.begin(), positive.end());
}

// --- touches

void EventDispatcher::dispatchTouchEvent(EventTouch::Code code, const std::vector<Touch*>& touches) {
    if (touches.empty() || Director::getInstance()->isInTransition()) return;
    ++depth_;
    EventTouch event(code, touches);
    std::vector<EventListener*> single, multi;
    ordered(static_cast<int>(EventListener::Kind::Touch), nullptr, single);
    // Claimers whose node stopped running still need to see their touch end.
    if (code != EventTouch::Code::Began) {
        for (EventListener* l : listeners_) {
            if (l->kind_ == EventListener::Kind::Touch && !static_cast<TouchListener*>(l)->claimed_.empty() &&
                std::find(single.begin(), single.end(), l) == single.end()) {
                single.push_back(l);
            }
        }
    }
    ordered(static_cast<int>(EventListener::Kind::MultiTouch), nullptr, multi);
    // The snapshots hold raw pointers, so they need their own retains, matched by the releases at
    // the end. A listener added by a handler is not in them and waits for the next dispatch.
    for (EventListener* l : single) l->retain();
    for (EventListener* l : multi) l->retain();

    for (Touch* t : touches) {
        if (code == EventTouch::Code::Began) {
            // A touch that is already active is not retained a second time, so the single release
            // at its end balances.
            if (!contains(activeTouches_, t)) {
                t->retain();
                activeTouches_.push_back(t);
            }
            for (EventListener* l : single) {
                auto* tl = static_cast<TouchListener*>(l);
                if (!isActive(tl) || !tl->onTouchBegan) continue;
                bool claimed;
                {
                    CallGuard guard(tl, tl->node_ ? tl->node_ : tl->owner_);
                    claimed = tl->onTouchBegan(t, &event);
                }
                if (!claimed) continue;
                // A claimer removed by its own handler gets no later phases, but its swallow holds.
                if (tl->registered_) tl->claimed_.push_back(t);
                // Without swallowing the loop goes on, so several listeners can claim the same
                // touch. Swallowing ends the search and hides the touch from multi-touch listeners
                // until it ends.
                if (tl->swallow_) {
                    swallowedTouches_.push_back(t);
                    break;
                }
            }
        } else {
            const bool ending = code != EventTouch::Code::Moved;
            for (EventListener* l : single) {
                auto* tl = static_cast<TouchListener*>(l);
                // Claims decide here, not isActive(), so a claimer that was disabled or paused in
                // the middle of a touch still learns how it ended.
                if (!tl->hasClaimed(t)) continue;
                // The claim goes before the handler runs, so if the handler calls
                // cancelAllClaimedTouches(), this listener is not told of a second end for the
                // same touch.
                if (ending) erase(tl->claimed_, t);
                if (!tl->registered_ || tl->removed_) continue;
                auto& handler = code == EventTouch::Code::Moved   ? tl->onTouchMoved
                                : code == EventTouch::Code::Ended ? tl->onTouchEnded
                                                                  : tl->onTouchCancelled;
                if (!handler) continue;
                CallGuard guard(tl, tl->node_ ? tl->node_ : tl->owner_);
                handler(t, &event);
            }
        }
    }

    // If A and B begin together and B is swallowed, multi-touch handlers are passed A alone, while
    // the event's getTouches() still lists both.
    std::vector<Touch*> open;
    for (Touch* t : touches) {
        if (!contains(swallowedTouches_, t)) open.push_back(t);
    }
    if (!open.empty()) {
        for (EventListener* l : multi) {
            auto* ml = static_cast<MultiTouchListener*>(l);
            if (!isActive(ml)) continue;
            auto& handler = code == EventTouch::Code::Began   ? ml->onTouchesBegan
                            : code == EventTouch::Code::Moved ? ml->onTouchesMoved
                            : code == EventTouch::Code::Ended ? ml->onTouchesEnded
                                                              : ml->onTouchesCancelled;
            if (!handler) continue;
            CallGuard guard(ml, ml->node_ ? ml->node_ : ml->owner_);
            handler(open, &event);
        }
    }

    // Swallow marks are cleared only after the multi-touch pass above, which needs them to hide
    // the end of a swallowed touch as well.
    if (code == EventTouch::Code::Ended || code == EventTouch::Code::Cancelled) {
        for (Touch* t : touches) {
            erase(swallowedTouches_, t);
            if (contains(activeTouches_, t)) {
                erase(activeTouches_, t);
                t->release();
            }
        }
    }
    for (EventListener* l : single) l->release();
    for (EventListener* l : multi) l->release();
    --depth_;
    sweep();
}

void EventDispatcher::cancelAllClaimedTouches() {
    if (activeTouches_.empty()) return;
    ++depth_;
    // A copy, because the event keeps a reference to the vector it is given and handlers may
    // change activeTouches_ meanwhile.
    std::vector<Touch*> touches = activeTouches_;
    EventTouch event(EventTouch::Code::Cancelled, touches);
    std::vector<EventListener*> claimers;
    for (EventListener* l : listeners_) {
        if (l->kind_ == EventListener::Kind::Touch && !static_cast<TouchListener*>(l)->claimed_.empty()) {
            claimers.push_back(l);
            l->retain();
        }
    }
    for (EventListener* l : claimers) {
        auto* tl = static_cast<TouchListener*>(l);
        std::vector<Touch*> claims;
        // Taking the claims out first means a nested call from a handler finds none left and
        // cannot cancel them twice.
        claims.swap(tl->claimed_);
        if (!tl->registered_ || !tl->onTouchCancelled) continue;
        for (Touch* t : claims) {
            CallGuard guard(tl, tl->node_ ? tl->node_ : tl->owner_);
            tl->onTouchCancelled(t, &event);
        }
    }
    std::vector<Touch*> open;
    for (Touch* t : touches) {
        if (!contains(swallowedTouches_, t)) open.push_back(t);
    }
    if (!open.empty()) {
        std::vector<EventListener*> multi;
        ordered(static_cast<int>(EventListener::Kind::MultiTouch), nullptr, multi);
        for (EventListener* l : multi) l->retain();
        for (EventListener* l : multi) {
            auto* ml = static_cast<MultiTouchListener*>(l);
            if (isActive(ml) && ml->onTouchesCancelled) {
                CallGuard guard(ml, ml->node_ ? ml->node_ : ml->owner_);
                ml->onTouchesCancelled(open, &event);
            }
        }
        for (EventListener* l : multi) l->release();
    }
    for (EventListener* l : claimers) l->release();
    swallowedTouches_.clear();
    activeTouches_.clear();
    for (Touch* t : touches) t->release();
    --depth_;
    sweep();
}

// --- custom events

void EventDispatcher::dispatchCustomEvent(const std::string& name, const void* userData) {
    dispatchCustom(name, userData, nullptr);
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, const std::string& text) {
    dispatchCustom(name, text.c_str(), &text);
}

void EventDispatcher::dispatchCustom(const std::string& name, const void* data, const std::string* text) {
    if (recording_) {
        // Drops the oldest entry at the limit, so the latest 1000 remain. Events are recorded
        // whether or not anyone listens, and pointer data is recorded as empty text.
        if (recorded_.size() >= kRecordLimit) recorded_.erase(recorded_.begin());
        recorded_.push_back(RecordedEvent{name, text ? *text : std::string()});
    }
    ++depth_;
    // The event refers to the caller's name and text without copying them, so both must outlive
    // the dispatch.
    CustomEvent event(name, data, text);
    std::vector<EventListener*> order;
    ordered(static_cast<int>(EventListener::Kind::Custom), &name, order);
    for (EventListener* l : order) l->retain();
    for (EventListener* l : order) {
        // A listener removed or paused by an earlier handler is skipped.
        if (!isActive(l)) continue;
        auto* cl = static_cast<CustomEventListener*>(l);
        if (!cl->fn_) continue;
        CallGuard guard(cl, cl->node_ ? cl->node_ : cl->owner_);
        cl->fn_(&event);
    }
    for (EventListener* l : order) l->release();
    --depth_;
    sweep();
}

}  // namespace engine
