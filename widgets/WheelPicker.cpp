/*
 * Draws the rows as labels in one tall container and spins them by moving that container.
 * scrollPc_ holds the position: 0 puts the first row in the middle, 100 the last. The touch
 * callbacks record the finger and a velocity, update turns these into scrollPc_ frame by frame,
 * and updateItemsWithPc places and fades the rows from it. Once the wheel is slow enough,
 * situarEnCercano finds the row nearest the middle, and selectItem aligns it and tells the
 * delegate. There are no rows until reload has run.
 */
#include "widgets/WheelPicker.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"

using namespace engine;

WheelPicker* WheelPicker::create(const Size& size, const std::string& fontFile) {
    return engine::finishCreate(new (std::nothrow) WheelPicker(), [&](WheelPicker* p) { return p->init(size, fontFile); });
}

WheelPicker::~WheelPicker() {
    unscheduleUpdate();
    if (listener_) {
        // The callbacks capture this, so the listener must leave the dispatcher before the wheel
        // is gone. The release pairs with the retain in addEvents.
        if (Director* d = Director::getInstance()) d->getEventDispatcher()->removeListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
}

bool WheelPicker::init(const Size& size, const std::string& fontFile) {
    if (!NineSliceSprite::initWithFile("bbwinsBg.9.png")) return false;
    fontFile_ = fontFile;
    setup();
    // Comes after setup, because the override sizes the view and the band made there.
    setContentSize(size);
    dataSource_ = this;
    delegate_ = this;
    return true;
}

void WheelPicker::setup() {
    setColor(Color3B(250, 250, 250));
    view_ = ColorLayer::create(Color4B(0, 0, 255, 0), 100, 100);
    addChild(view_);
    band_ = ColorLayer::create(Color4B(0, 0, 0, 100), 100, 100);
    addChild(band_);
    setItemsColor(Color3B(30, 30, 30), Color3B(30, 200, 30));
    addEvents();
    scheduleUpdate();
}

void WheelPicker::setItemsColor(const Color3B& rowColour, const Color3B& selectedColour) {
    rowColour_ = rowColour;
    selectedColour_ = selectedColour;
}

void WheelPicker::addEvents() {
    listener_ = TouchListener::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        const Vec2 p = convertTouchToNodeSpace(touch);
        const Size& s = getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(p) && isVisible()) {
            touchStartY_ = touch->getLocation().y;
            velocity_ = 0.f;
            touching_ = true;
            scrollPcAtTouch_ = scrollPc_;
            return true;
        }
        touching_ = false;
        return false;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        if (!touching_) return;
        touchCurrentY_ = touch->getLocation().y;
        const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
        // Speed is held between 1 and 8% of a row height: with rows of 50, a move of 30 counts as
        // 4. Rows of 20 allow at most 1.6, so such a wheel snaps on release without coasting.
        const double limit = 0.08 * rowHeight_;
        const double m = std::max(1.0, std::min(static_cast<double>(std::fabs(dy)), limit));
        velocity_ = static_cast<float>(dy > 0 ? m : -m);
    };
    listener_->onTouchEnded = [this](Touch*, Event*) {
        touching_ = false;
        // update zeroes the velocity while a finger drags, so a finger that rested before lifting
        // ends up here and the wheel snaps. A faster release is left for update to slow down.
        if (std::fabs(velocity_) <= 2.f) {
            velocity_ = 0.f;
            situarEnCercano();
        }
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touching_ = false; };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_, this);
}

void WheelPicker::setContentSize(const Size& size) {
    NineSliceSprite::setContentSize(size);
    if (view_) {
        view_->setContentSize(size);
        view_->setPosition(0, 0);
    }
    if (band_) {
        band_->setContentSize(Size(size.width, rowHeight_));
        band_->setPosition(0, size.height * 0.5f - rowHeight_ * 0.5f);
    }
}

std::vector<std::string> WheelPicker::wheelPickerDataSourceContent(WheelPicker*) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 30; ++i) rows.push_back("Item " + std::to_string(i));
    return rows;
}

Label* WheelPicker::getRowLabel(int index) const {
    return container_ ? dynamic_cast<Label*>(container_->getChildByTag(index)) : nullptr;
}

void WheelPicker::reload() {
    ++reloads_;
    view_->removeAllChildren(true);
    // The old container has just been removed; with null here, a selectItem call made by the data
    // source returns early.
    container_ = nullptr;
    // Without a source the old list stays, but its rows are rebuilt from it.
    if (dataSource_) items_ = dataSource_->wheelPickerDataSourceContent(this);

    Label* probe = Label::createWithBMFont(fontFile_, "asgdas", TextHAlignment::Center);
    rowHeight_ = probe ? 1.5f * probe->getContentSize().height : 0.f;

    const float r = rowHeight_;
    const float width = view_->getContentSize().width;
    // One row height more than the rows fill, which puts the first row's centre one row below the
    // top and the last one's one row above the bottom.
    const float c = r * static_cast<float>(items_.size() + 1);
    container_ = ColorLayer::create(Color4B(200, 0, 0, 0), width, c);
    view_->addChild(container_);

    for (std::size_t i = 0; i < items_.size(); ++i) {
        Label* row = Label::createWithBMFont(fontFile_, items_[i], alignment_);
        if (!row) continue;
        float anchorX = 0.5f;
        float x = width * 0.5f;
        if (alignment_ == TextHAlignment::Left) {
            anchorX = 0.f;
            x = 2.f;
        } else if (alignment_ == TextHAlignment::Right) {
            anchorX = 1.f;
            x = width - 2.f;
        }
        row->setAnchorPoint(Vec2(anchorX, 0.5f));
        row->setColor(rowColour_);
        // The tag is the row's index. A label that could not be made leaves a gap, which the later
        // lookups by tag skip.
        container_->addChild(row, 0, static_cast<int>(i));
        row->setDimensions(width - 4.f, row->getDimensions().height);
        // Five rows of 20 make c = 120 and put the centres at 100, 80, 60, 40 and 20.
        row->setPosition(x, c - r - r * static_cast<float>(i));
    }

    // The size is unchanged, but the call fits the band to the new row height.
    setContentSize(getContentSize());
    if (!items_.empty()) selectItem(items_[0], false);
}

void WheelPicker::updateItemsWithPc() {
    if (!container_) return;
    const float v = view_->getContentSize().height;
    const float r = rowHeight_;
    const float c = container_->getContentSize().height;
    // For those five rows in a view of 100, scroll 0 gives -50 and scroll 100 gives 30, which
    // bring the centres at 100 and 20 to the middle, 50.
    const float containerY = v * 0.5f + r - c + (c - 2.f * r) * scrollPc_ / 100.f;
    container_->setPositionY(containerY);
    const double half = v * 0.5;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Node* row = container_->getChildByTag(static_cast<int>(i));
        if (!row) continue;
        // The factor 1.1 makes rows vanish a little before the edge. In a view of 100, a row 20
        // from the middle has d = 22 and f = 0.56, hence opacity 142 and scale 0.912.
        const double d = std::fabs(static_cast<double>(row->getPositionY() + containerY - v * 0.5f) * 1.1);
        if (half < d) {
            row->setOpacity(0);
            continue;
        }
        const double f = std::fabs(1.0 - d / half);
        row->setOpacity(static_cast<std::uint8_t>(255.0 * f));
        row->setScale(static_cast<float>(0.8 + 0.2 * f));
    }
}

void WheelPicker::update(float) {
    // During a drag, a velocity other than zero only marks that the finger has moved since the
    // last frame.
    if (!container_ || velocity_ == 0.f) return;
    const float c = container_->getContentSize().height;
    float p;
    if (touching_) {
        velocity_ = 0.f;
        // The drag counts as a percentage of the container height: 24 units up in a container of
        // 120 adds 20.
        p = scrollPcAtTouch_ + (touchCurrentY_ - touchStartY_) / c * 100.f;
    } else {
        const float mag = std::fabs(velocity_);
        // Speed drops by 6% a frame: from 4 it reaches 2 or less on the twelfth frame, and the
        // wheel snaps.
        const float next = mag - 0.06f * mag;
        if (next <= 2.f) {
            velocity_ = 0.f;
            situarEnCercano();
            // Takes over the position the snap has just set, which the clamp below would otherwise
            // overwrite.
            p = scrollPc_;
        } else {
            velocity_ = velocity_ > 0 ? next : -next;
            p = scrollPc_ + velocity_;
        }
    }
    scrollPc_ = std::max(0.f, std::min(100.f, p));
    updateItemsWithPc();
}

void WheelPicker::situarEnCercano() {
    if (!container_ || items_.empty()) return;
    const float middle = view_->getContentSize().height * 0.5f;
    const float containerY = container_->getPositionY();
    float best = 100000.f;
    int candidate = -1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Node* row = container_->getChildByTag(static_cast<int>(i));
        if (!row) continue;
        const float dist = std::fabs(containerY + row->getPositionY() - middle);
        // "<=" so that on a tie the later row wins.
        if (dist <= best) {
            best = dist;
            candidate = static_cast<int>(i);
        }
    }
    if (candidate >= 0) selectItem(items_[candidate], true);
}

// Rows are matched by text, so if several share it, the last of them ends up in the middle. The
// loop goes on after a match to take the selected colour off the rows further down. A text that
// matches no row resets the colours but leaves scroll and selection as they were.
void WheelPicker::selectItem(const std::string& wanted, bool notify) {
    if (items_.empty() || wanted.empty() || !container_) return;
    // A copy: `wanted` may be one of our rows, and the delegate may reload them.
    const std::string item = wanted;
    const unsigned reloadsBefore = reloads_;
    const float r = rowHeight_;
    const float c = container_->getContentSize().height;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Node* row = container_->getChildByTag(static_cast<int>(i));
        if (!row) continue;
        row->setColor(rowColour_);
        if (items_[i] != item) continue;
        row->setColor(selectedColour_);
        const float span = c - 2.f * r;
        // Of five rows of 20, the third has its centre at 60, which gives (120 - 60 - 20) / 80, or
        // 50%.
        const float pc = (c - row->getPositionY() - r) / span * 100.f;
        // A single row leaves no range to scroll (0 / 0).
        scrollPc_ = (span == 0.f || std::isnan(pc)) ? 0.f : pc;
        updateItemsWithPc();
        indexSelected_ = static_cast<int>(i);
        itemSelected_ = item;
        if (notify && delegate_) {
            delegate_->onWheelPickerSelectItem(this, static_cast<int>(i), item);
            // Reloaded from the notice: the rows this loop walked are gone.
            if (reloads_ != reloadsBefore) return;
        }
    }
}

void WheelPicker::selectItem(int index, bool notify) {
    if (items_.empty() || index < 0 || index > static_cast<int>(items_.size()) - 1) return;
    // Goes by the row's text, so a row with an empty text cannot be selected by index either.
    selectItem(items_[static_cast<std::size_t>(index)], notify);
}
