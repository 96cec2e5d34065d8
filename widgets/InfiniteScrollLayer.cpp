/*
 * Scrolls two overlapping sprites left in timed steps and reuses them in turn. A step applies any
 * pending speed change, moves both halves, then puts a half that has passed the left edge behind
 * the other and gives it the next file. The named events only set speedChange_; later steps act on
 * it until the speed passes a limit.
 */
#include "widgets/InfiniteScrollLayer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

using namespace engine;

namespace {
constexpr float kOverlap = 3.f;  // the halves overlap so no seam shows
}

InfiniteScrollLayer* InfiniteScrollLayer::createWithFiles(const std::vector<std::string>& files, int speed,
                                                          float acceleration, const std::string& name) {
    return finishCreate(new InfiniteScrollLayer(), [&](InfiniteScrollLayer* l) {
        return l->initWithFile(files, speed, acceleration, name);
    });
}

bool InfiniteScrollLayer::initWithFile(const std::vector<std::string>& files, int speed, float acceleration,
                                       const std::string& name) {
    // The band needs two halves; fewer files would index past the list.
    if (files.size() < 2) return false;
    if (!Layer::init()) return false;
    first_ = Sprite::create(files[0]);
    second_ = Sprite::create(files[1]);
    if (!first_ || !second_) return false;

    // Index of the file handed out last: files 0 and 1 are already on the halves, so the first
    // wrap takes file 2 or starts over.
    nextFileIndex_ = 1;
    ciclo_ = 1;
    files_ = files;
    delegate_ = nullptr;

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomListener("slow_" + name, [this](CustomEvent*) { speedChange_ = -(acceleration_ * 0.5f); },
                                  this);
    // The handlers read acceleration_ when the event fires, so setAcceleration affects the next
    // event, not a change under way.
    dispatcher->addCustomListener("stop_" + name, [this](CustomEvent*) { speedChange_ = -acceleration_; }, this);
    dispatcher->addCustomListener("start_" + name, [this](CustomEvent*) { speedChange_ = acceleration_; }, this);

    acceleration_ = acceleration;
    // The initial speed, in points per step, is also the ceiling that a start event returns to.
    speed_ = maxSpeed_ = static_cast<float>(speed);
    speedChange_ = 0;

    first_->setAnchorPoint(Vec2(0, 0));
    first_->setPosition(Vec2(0, 0));
    second_->setAnchorPoint(Vec2(0, 0));
    second_->setPosition(Vec2(first_->getBoundingBox().size.width - kOverlap, 0));
    addChild(first_, 0);
    addChild(second_, 0);

    schedule([this](float) { scrollBk(); }, 0.01f, "scrollBk");
    return true;
}

void InfiniteScrollLayer::scrollBk() {
    if (delegate_) delegate_->onInfiniteScrollStepBegin();
    if (speedChange_ != 0) {
        speed_ += speedChange_;
        // From speed 4 with a change of -0.5, eight steps reach 0 and the ninth goes below it,
        // which clamps the speed and ends the change.
        if (speed_ < 0) {
            speed_ = 0;
            speedChange_ = 0;
        } else if (speed_ > maxSpeed_) {
            speed_ = maxSpeed_;
            speedChange_ = 0;
        }
    }
    first_->setPosition(Vec2(first_->getPositionX() - speed_, first_->getPositionY()));
    second_->setPosition(Vec2(second_->getPositionX() - speed_, second_->getPositionY()));
    // Both halves have moved by now, so the position taken from the other half is current.
    wrap(first_, second_);
    wrap(second_, first_);
    if (delegate_) delegate_->onInfiniteScrollStepEnd();
}

void InfiniteScrollLayer::wrap(Sprite* sprite, Sprite* other) {
    if (sprite->getPositionX() >= -sprite->getBoundingBox().size.width) return;
    // With halves 400 wide, one at -401 and the other at -4, the first goes to -4 + 400 - 3 = 393.
    sprite->setPosition(
        Vec2(other->getPositionX() + other->getBoundingBox().size.width - kOverlap, sprite->getPositionY()));
    takeNextFile(sprite);
}

// With three files the wraps take 2, 0, 1, 2 and so on. The delegate gets the number of the
// finished cycle before ciclo_ goes up.
void InfiniteScrollLayer::takeNextFile(Sprite* sprite) {
    int i = nextFileIndex_ + 1;
    if (i < static_cast<int>(files_.size())) {
        nextFileIndex_ = i;
    } else {
        if (delegate_) delegate_->onInfiniteScrollCycleEnd(ciclo_);
        nextFileIndex_ = 0;
        ++ciclo_;
        i = 0;
    }
    prepareFrame(i, sprite);
}

void InfiniteScrollLayer::prepareFrame(int index, Sprite* sprite) {
    if (!sprite || index < 0 || index >= static_cast<int>(files_.size())) return;
    sprite->setTexture(files_[index]);
    if (delegate_) delegate_->onInfiniteScrollPrepareFrame(index, sprite);
}

Node* InfiniteScrollLayer::getObjectInRect(const Rect& rect) const {
    const Rect box = getBoundingBox();
    const Rect local(rect.origin - box.origin, rect.size);
    Sprite* chosen = first_->getBoundingBox().intersectsRect(local) ? first_ : second_;
    for (Node* child : chosen->getChildren()) {
        Rect b = child->getBoundingBox();
        // Child boxes are relative to their half, whose anchor is its lower left corner, so adding
        // its position brings them into the layer's space.
        b.origin += chosen->getPosition();
        if (b.intersectsRect(local)) return child;
    }
    return nullptr;
}

void InfiniteScrollLayer::pause() {
    Layer::pause();
    for (Sprite* half : {first_, second_}) {
        if (!half) continue;
        for (Node* child : half->getChildren()) child->pause();
    }
}

void InfiniteScrollLayer::resume() {
    Layer::resume();
    for (Sprite* half : {first_, second_}) {
        if (!half) continue;
        for (Node* child : half->getChildren()) child->resume();
    }
}
