// Touch and text input of the EngineTest fixture, through the real dispatcher and input method.
#include <map>

#include "engine/EventDispatcher.h"
#include "engine/InputMethod.h"
#include "engine/InputMethodDelegate.h"
#include "engine/Touch.h"
#include "tests/support/EngineTest.h"

using namespace engine;

// The header only declares this type. That works with shared_ptr because the deleter is fixed
// where make_shared runs, here in this file, where the type is complete.
struct EngineTest::InputState {
    std::map<int, RefPtr<Touch>> touches;  // fingers down, by id
};

namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Sends one touch per event, so fingers that are down together reach the dispatcher as separate
// calls.
void send(EventTouch::Code code, Touch* touch) {
    std::vector<Touch*> touches{touch};
    dispatcher()->dispatchTouchEvent(code, touches);
}

// Taps use an id of their own so they never collide with fingers a test holds down.
constexpr int kTapId = 1000;

}  // namespace

// Creates the input state on first use. A second press with an id that is still down is reported
// as a test failure and sends nothing.
void EngineTest::touchDown(int id, const Vec2& point) {
    if (!input_) input_ = std::make_shared<InputState>();
    if (input_->touches.count(id)) {
        ADD_FAILURE() << "touch " << id << " is already down";
        return;
    }
    RefPtr<Touch> touch(Touch::create(id, point));
    // Stored before the event goes out, so a handler that runs during the dispatch already finds
    // the touch down. The map's reference also keeps it alive across later frames.
    input_->touches[id] = touch;
    send(EventTouch::Code::Began, touch.get());
}

void EngineTest::touchMove(int id, const Vec2& point) {
    if (!input_ || !input_->touches.count(id)) {
        ADD_FAILURE() << "touch " << id << " is not down";
        return;
    }
    RefPtr<Touch> touch = input_->touches[id];
    // The position changes before the dispatch, so handlers read the new location.
    touch->moveTo(point);
    send(EventTouch::Code::Moved, touch.get());
}

namespace {
// Ends a touch the test holds down, moving it to `point` first when it is elsewhere.
void endTouch(std::map<int, RefPtr<Touch>>* touches, int id, const Vec2& point, EventTouch::Code code) {
    if (!touches || !touches->count(id)) {
        ADD_FAILURE() << "touch " << id << " is not down";
        return;
    }
    RefPtr<Touch> touch = (*touches)[id];
    // Erased before the dispatch, so the id is free again while handlers run; the local reference
    // keeps the touch alive until the event is done.
    touches->erase(id);
    // A finger lifted elsewhere gets the new position without a separate Moved event.
    if (touch->getLocation() != point) touch->moveTo(point);
    send(code, touch.get());
}
}  // namespace

void EngineTest::touchUp(int id, const Vec2& point) {
    // With no input state yet, the null map leads to the same "is not down" failure as an unknown
    // id.
    endTouch(input_ ? &input_->touches : nullptr, id, point, EventTouch::Code::Ended);
}

void EngineTest::touchCancel(int id, const Vec2& point) {
    endTouch(input_ ? &input_->touches : nullptr, id, point, EventTouch::Code::Cancelled);
}

// Press and release happen without a frame between them, so no timer runs during a tap. Callers
// that want frames to pass afterwards must step themselves.
void EngineTest::tapAt(const Vec2& point) {
    touchDown(kTapId, point);
    touchUp(kTapId, point);
}

void EngineTest::tap(Node* node) {
    if (!node) {
        ADD_FAILURE() << "tap on a null node";
        return;
    }
    // Aims at the middle of the box in world coordinates: a box at (100, 200) of 50 x 20 is tapped
    // at (125, 210). Whatever the dispatcher finds there gets the touch, which may be another node
    // lying on top.
    const Rect box = worldBox(node);
    tapAt(Vec2(box.getMidX(), box.getMidY()));
}

// Spreads the way evenly over the frames, with one step before each move: from (0, 0) to (100, 0)
// in 4 frames gives x = 25, 50, 75 and 100. A count below 1 is treated as 1. The release follows
// the last move within the same frame.
void EngineTest::drag(const Vec2& from, const Vec2& to, int frames) {
    touchDown(kTapId, from);
    const int n = frames < 1 ? 1 : frames;
    for (int i = 1; i <= n; ++i) {
        stepFrame();
        const float t = static_cast<float>(i) / n;
        touchMove(kTapId, from + (to - from) * t);
    }
    touchUp(kTapId, to);
}

void EngineTest::longPress(Node* node, double seconds) {
    if (!node) {
        ADD_FAILURE() << "long press on a null node";
        return;
    }
    const Rect box = worldBox(node);
    // Worked out once before the hold, so the release lands on the same point even if the node
    // moves or goes away meanwhile.
    const Vec2 centre(box.getMidX(), box.getMidY());
    touchDown(kTapId, centre);
    // Frames run while the finger is down, which lets timers that wait for a long press fire: 0.5
    // seconds is 30 frames.
    advance(seconds);
    touchUp(kTapId, centre);
}

void EngineTest::typeText(const std::string& text) {
    if (!InputMethod::getInstance()->dispatchInsertText(text))
        ADD_FAILURE() << "typing with no field attached";
}

void EngineTest::deleteBackward(int n) {
    // Stops at the first refusal, so a missing field is reported once and not n times. A count of
    // zero or less does nothing.
    for (int i = 0; i < n; ++i) {
        if (!InputMethod::getInstance()->dispatchDeleteBackward()) {
            ADD_FAILURE() << "deleting with no field attached";
            return;
        }
    }
}

// The return key is sent as a newline through the same path as typed text.
void EngineTest::pressReturn() {
    if (!InputMethod::getInstance()->dispatchInsertText("\n"))
        ADD_FAILURE() << "return with no field attached";
}

InputMethodDelegate* EngineTest::attachedField() const {
    return InputMethod::getInstance()->attachedDelegate();
}

bool EngineTest::isKeyboardShown() const {
    return InputMethod::getInstance()->isKeyboardShown();
}

// Copies the dispatcher's record, so the result does not change when later events arrive.
std::vector<EngineTest::DispatchedEvent> EngineTest::dispatchedEvents() const {
    std::vector<DispatchedEvent> out;
    for (const auto& e : dispatcher()->recordedEvents()) out.push_back(DispatchedEvent{e.name, e.text});
    return out;
}
