/*
 * Lets a picture follow the finger and decides on release whether it landed in the target zone.
 * Both factories load the picture first and then register a touch listener, whose callbacks lead
 * from touchBegan through touchMoved to touchEnded. A drop inside the zone leaves the item where
 * it is; any other release sends it back to initialPos_. The public callbacks report each stage
 * and may be left empty.
 */
#include "widgets/KWDragItem.h"

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Touch.h"

using namespace engine;

KWDragItem* KWDragItem::createSpriteItem(const std::string& file) {
    return finishCreate(new KWDragItem(), [&](KWDragItem* item) {
        if (!item->initWithFile(file)) return false;
        item->fileImage_ = file;
        item->addEvents();
        return true;
    });
}

KWDragItem* KWDragItem::createLabelItem(const std::string& file, const std::string& fontFile,
                                        const std::string& text, int fontSize) {
    return finishCreate(new KWDragItem(), [&](KWDragItem* item) {
        if (!item->initWithFile(file)) return false;
        item->addLabel(fontFile, text, fontSize);
        item->addEvents();
        return true;
    });
}

void KWDragItem::addLabel(const std::string& fontFile, const std::string& text, int fontSize) {
    label_ = Label::createWithTTF(text, fontFile, static_cast<float>(fontSize), Size::ZERO, TextHAlignment::Left,
                                  TextVAlignment::Top);
    // Without a label the item is still created, as a plain picture whose kind_ stays 1.
    if (!label_) return;
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    kind_ = 0;
    const Size& s = getContentSize();
    // Centred on the picture, together with the middle anchor point.
    label_->setPosition(Vec2(s.width / 2, s.height / 2));
    addChild(label_);
    letters_ = text;
}

// The label is tinted separately here; it is null for picture items.
void KWDragItem::setColor(const Color3B& color) {
    Sprite::setColor(color);
    if (label_) label_->setColor(color);
}

void KWDragItem::addEvents() {
    listener_.reset(TouchListener::create());
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    // A cancelled drag must not leave the item wherever the finger was: it ends like a release.
    listener_->onTouchCancelled = [this](Touch* t, Event*) { touchEnded(t); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_.get(), this);
}

// Returning false leaves the touch to whatever lies below; true claims it, and the later move and
// end events then come to this item.
bool KWDragItem::touchBegan(Touch* touch) {
    const Vec2 local = convertTouchToNodeSpace(touch);
    const Rect box = getBoundingBox();
    if (!Rect(0, 0, box.size.width, box.size.height).containsPoint(local)) return false;
    if (!isVisible() || !touchEnabled_) return false;
    if (onDragStart) onDragStart(this);
    return true;
}

void KWDragItem::touchMoved(Touch* touch) {
    // The touch is in world coordinates, while a position is relative to the parent, so it has to
    // be converted.
    if (getParent()) setPosition(getParent()->convertToNodeSpace(touch->getLocation()));
    if (onDragMove) onDragMove(this);
}

void KWDragItem::touchEnded(Touch* touch) {
    RefPtr<KWDragItem> keep(this);  // a callback may remove the item
    // Tests the finger's position, not the item's outline, against a zone in world coordinates.
    if (targetZone_.containsPoint(touch->getLocation())) {
        if (onDropInTarget) onDropInTarget(this);
        return;
    }
    // The way back starts before the callback, so onDropOutside can still stop it or replace it
    // with another action.
    animateToInitialPos();
    if (onDropOutside) onDropOutside(this);
}

// The callback is the second step of the sequence, so it runs only if the move reaches its end. A
// stopped action does not report.
void KWDragItem::animateToInitialPos() {
    runAction(Sequence::create({MoveTo::create(0.4f, initialPos_), CallFunction::create([this]() {
                                    if (onBackToInitialPos) onBackToInitialPos(this);
                                })}));
}
