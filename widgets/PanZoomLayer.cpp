/*
 * Moves and scales a layer by touch. The handlers keep a list of held fingers: one drags the layer
 * and builds up a glide, and with two or more the first two pinch and pan it. Once no finger is
 * held, update() plays the glide out frame by frame. Both gestures go through the overridden
 * setPosition() and setScale(), which apply the limits. Fingers count when they begin inside the
 * touch rectangle, so its owner must set one; while holding_ is set, touch events are ignored.
 */
#include "widgets/PanZoomLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

using namespace engine;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

bool contains(const std::vector<Touch*>& touches, const Touch* t) {
    return std::find(touches.begin(), touches.end(), t) != touches.end();
}

// Where the touch was before this event: a finger that did not move in it stands still.
Vec2 previousIn(const std::vector<Touch*>& moved, const Touch* t) {
    return contains(moved, t) ? t->getPreviousLocation() : t->getLocation();
}

}  // namespace

PanZoomLayer* PanZoomLayer::create() {
    return finishCreate(new PanZoomLayer(), [](PanZoomLayer* l) { return l->init(); });
}

PanZoomLayer::~PanZoomLayer() { releaseTouches(); }

bool PanZoomLayer::init() {
    const Size win = Director::getInstance()->getWinSize();
    if (!initWithColor(Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    setAnchorPoint(Vec2(0, 0));
    touchRect_ = Rect::ZERO;
    return true;
}

// The bounds are in unscaled units, so the limits depend on the scale: x is held between minX *
// scale + width and maxX * scale, and y likewise. With width 400, scale 2 and bounds from -500 to
// 100, x stays within -600 to 200. Corrections use the base setter, as this one would recurse.
// Both tests of an axis look at the requested position, so if both fail the later one wins.
void PanZoomLayer::setPosition(const Vec2& p) {
    ColorLayer::setPosition(p);
    if (panBounds_.equals(Rect::ZERO)) return;
    const float s = getScale();
    const Size& size = getContentSize();
    const Rect r(p / s, Size(size.width / s, size.height / s));
    const Rect& b = panBounds_;
    if (r.getMinX() < b.getMinX() + r.size.width) {
        ColorLayer::setPosition(Vec2((b.getMinX() + r.size.width) * s, getPositionY()));
    }
    if (r.getMaxX() > b.getMaxX() + r.size.width) {
        ColorLayer::setPosition(Vec2((b.getMaxX() + r.size.width) * s - size.width, getPositionY()));
    }
    if (r.getMaxY() > b.getMaxY() + r.size.height) {
        ColorLayer::setPosition(Vec2(getPositionX(), (b.getMaxY() + r.size.height) * s - size.height));
    }
    if (r.getMinY() < b.getMinY() + r.size.height) {
        ColorLayer::setPosition(Vec2(getPositionX(), (b.getMinY() + r.size.height) * s));
    }
}

void PanZoomLayer::setScale(float scale) {
    ColorLayer::setScale(std::min(std::max(scale, minScale_), maxScale_));
    // The limits in setPosition() depend on the scale, so the old position may now lie outside
    // them.
    setPosition(getPosition());
}

void PanZoomLayer::onEnter() {
    ColorLayer::onEnter();
    scheduleUpdateWithPriority(0);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // One listener for the layer's life; entering again must not add a second.
    if (listener_ && dispatcher->hasListener(listener_.get())) return;
    listener_.reset(MultiTouchListener::create());
    listener_->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    listener_->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    listener_->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    listener_->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
    dispatcher->addListenerWithSceneGraphPriority(listener_.get(), this);
}

void PanZoomLayer::onExit() {
    unscheduleAllCallbacks();
    unscheduleUpdate();
    // Fingers held now must not count towards a drag or pinch when the layer enters again.
    releaseTouches();
    ColorLayer::onExit();
}

void PanZoomLayer::releaseTouches() { touches_.clear(); }

void PanZoomLayer::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (holding_) return;
    for (Touch* t : touches) {
        if (!inTouchRect(t->getLocation())) continue;
        const bool held = std::any_of(touches_.begin(), touches_.end(),
                                      [t](const RefPtr<Touch>& h) { return h.get() == t; });
        if (!held) touches_.emplace_back(t);
    }
    // Stops a running glide, even when the new touch fell outside the touch rectangle.
    glideDirection_ = Vec2::ZERO;
    accelerationFactor_ = 0;
}

void PanZoomLayer::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    if (holding_) return;
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [&](const RefPtr<Touch>& h) { return contains(touches, h.get()); }),
                   touches_.end());
}

void PanZoomLayer::onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {
    onTouchesEnded(touches, event);
}

void PanZoomLayer::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (holding_ || touches_.empty()) return;
    const Size& size = getContentSize();

    if (touches_.size() == 1) {
        Touch* t = touches_[0].get();
        if (!contains(touches, t)) return;
        const Vec2 c = t->getLocation();
        const Vec2 q = t->getPreviousLocation();
        if (!inTouchRect(c)) return;
        const Vec2 d = c - q;
        setPosition(getPosition() + d);
        const float angle = d.getAngle() * kDegreesPerRadian;
        const float lastAngle = lastMove_.getAngle() * kDegreesPerRadian;
        if (std::fabs(angle - lastAngle) <= 30.f) glideDirection_ = Vec2::ZERO;
        lastMove_ = d;
        // Kept as a share of the layer's size, which update() multiplies back in. After a reset,
        // 40 points across an 800 wide layer give a length of 0.05, which adds 0.2 to the speed.
        glideDirection_ += Vec2(d.x / size.width, d.y / size.height);
        accelerationFactor_ += 4.0 * glideDirection_.length();
        return;
    }

    Touch* t1 = touches_[0].get();
    Touch* t2 = touches_[1].get();
    if (!contains(touches, t1) && !contains(touches, t2)) return;
    log("touch1 %f", t1->getLocation().x);
    log("touch2 %f", t2->getLocation().x);
    const Vec2 c1 = t1->getLocation();
    const Vec2 c2 = t2->getLocation();
    const Vec2 q1 = previousIn(touches, t1);
    const Vec2 q2 = previousIn(touches, t2);
    if (!inTouchRect(c1) || !inTouchRect(c2)) return;
    const Vec2 cm = (c1 + c2) * 0.5f;
    const Vec2 qm = (q1 + q2) * 0.5f;
    log("curPosLayer %f %f", cm.x, cm.y);
    log("prevPosLayer %f %f", qm.x, qm.y);

    const float before = q1.distance(q2);
    const float s0 = getScale();
    // Taken before the scale changes, so that this point stays under the fingers.
    const Vec2 a = convertToNodeSpaceAR(cm);
    if (before > 0.f) {
        const float requested = s0 * c1.distance(c2) / before;
        setScale(requested);
        log("setScale %f", requested);
    }
    const float s1 = getScale();
    // A point shows at position + point * scale, so this shift keeps the point in place, using the
    // scale reached after clamping. With a at (100, 50) and the scale going from 1 to 1.5, the
    // layer moves by (-50, -25).
    if (s1 != s0) setPosition(getPosition() - a * (s1 - s0));
    if (cm != qm) setPosition(getPosition() + (cm - qm));
}

void PanZoomLayer::update(float dt) {
    // Frames longer than about 18 ms are passed over whole, with neither movement nor decay.
    if (dt > 1.0f / 55.0f) return;
    if (touches_.size() == 1) {
        // A finger resting after a drag bleeds the glide off: a frame of 1/60 s keeps about 63 %
        // of the speed.
        accelerationFactor_ *= dt * 40 * 0.95;
        return;
    }
    if (touches_.size() >= 2) return;
    const double a = std::fabs(accelerationFactor_);
    if (a < FLT_EPSILON) {
        accelerationFactor_ = a;
    } else if (a < 0.004) {
        accelerationFactor_ = 0;
    } else {
        const double b = std::min(dt * 60.0, 0.99);
        // At 1/60 s, b is 0.99 and about 96.6 % of the speed is left, so 0.2 becomes 0.193. With a
        // direction of 0.05 on an 800 wide layer, that frame moves it about 19 points.
        accelerationFactor_ = (a - a * 0.025 * b) * b;
        const Size& size = getContentSize();
        const float speed = static_cast<float>(accelerationFactor_);
        setPosition(getPosition() + Vec2(speed * glideDirection_.x * size.width * 2.5f,
                                         speed * glideDirection_.y * size.height * 2.5f));
    }
}
