/*
 * Lays menu items out in pages of columns and rows and slides between the pages by swipe or
 * gotoPage(). The whole layer moves, so its own position belongs to the paging and is overwritten
 * by page moves. initWithArray() builds the menu, places the items and counts the pages; the touch
 * handlers then tell a tap on an item from a swipe, sharing selectedItem_, swiping_ and
 * touchInProgress_. Finished moves are reported to the delegate.
 */
#include "widgets/SlidingMenuGrid.h"

#include <cmath>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Touch.h"

using namespace engine;

namespace {
constexpr float kPageMoveSeconds = 0.3f;
}

SlidingMenuGrid* SlidingMenuGrid::createWithArray(const std::vector<MenuItem*>& items, int cols, int rows,
                                                  const Vec2& position, const Vec2& spacing, bool vertical) {
    return finishCreate(new SlidingMenuGrid(), [&](SlidingMenuGrid* g) {
        return g->initWithArray(items, cols, rows, position, spacing, vertical);
    });
}

SlidingMenuGrid::~SlidingMenuGrid() { delegate_ = nullptr; }

bool SlidingMenuGrid::init() {
    if (!Layer::init()) return false;
    pageSize_ = Director::getInstance()->getWinSize();
    return true;
}

bool SlidingMenuGrid::initWithArray(const std::vector<MenuItem*>& items, int cols, int rows,
                                    const Vec2& position, const Vec2& spacing, bool vertical) {
    if (!Layer::init()) return false;
    pageSize_ = Director::getInstance()->getWinSize();
    selectedItem_ = nullptr;
    addTouchListener();

    menu_ = Menu::create();
    // The grid drives the items itself; the menu's own touch handling would swallow the swipe.
    menu_->setEnabled(false);
    menu_->setPosition(Vec2::ZERO);
    addChild(menu_, 0);
    for (MenuItem* item : items) {
        if (item) menu_->addChild(item, 1, item->getTag());
    }

    spacing_ = spacing;
    position_ = position;
    rows_ = rows;
    verticalPaging_ = vertical;
    currentPage_ = 0;
    swipeDeadZone_ = 10.f;
    swiping_ = false;
    touchInProgress_ = false;
    moveDurationFactor_ = 1.0f;
    if (cols < 1 || rows < 1) return true;  // nothing can be laid out; an empty grid of 0 pages
    if (vertical) {
        buildGridVertical(cols, rows);
    } else {
        buildGrid(cols, rows);
    }
    return true;
}

void SlidingMenuGrid::addTouchListener() {
    listener_.reset(TouchListener::create());
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return TouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { TouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { TouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { TouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_.get(), this);
}

void SlidingMenuGrid::onEnter() {
    Layer::onEnter();
    // onExit drops the listener; a grid that comes back (a pushed screen popped) needs a new one.
    if (!listener_ || !Director::getInstance()->getEventDispatcher()->hasListener(listener_.get())) {
        addTouchListener();
    }
}

void SlidingMenuGrid::onExit() {
    Layer::onExit();
    Director::getInstance()->getEventDispatcher()->removeListenersForTarget(this);
    // With the listener gone, no end or cancel will clear these, and a grid that returns must not
    // start in mid-swipe.
    touchInProgress_ = false;
    swiping_ = false;
    selectedItem_ = nullptr;
}

// Fills row by row, then page by page; horizontal pages lie to the right of the first, vertical
// ones below it. In a 3 by 2 grid, 13 items give two full pages and a third for the last item,
// while 12 items give two.
void SlidingMenuGrid::countPages(int cols, int rows, bool vertical) {
    const std::vector<Node*> children = menu_->getChildren();
    const Size& pageSize = pageSize_;
    // Centre of the first cell: the grid is centred on position_, whose y is measured down from
    // the top of the page. With 3 columns 100 apart and x 400, the columns stand at 300, 400 and
    // 500; with 2 rows 80 apart, y 200 and a page 600 high, the rows stand at 440 and 360.
    const float x0 = position_.x - cols * spacing_.x / 2.f + spacing_.x / 2.f;
    const float y0 = (pageSize.height - position_.y) + rows * spacing_.y / 2.f - spacing_.y / 2.f;
    pageCount_ = 0;
    int col = 0;
    int row = 0;
    for (Node* item : children) {
        const float x = x0 + col * spacing_.x;
        const float y = y0 - row * spacing_.y;
        if (vertical) {
            item->setPosition(Vec2(x, y - pageCount_ * pageSize.height));
        } else {
            item->setPosition(Vec2(x + pageCount_ * pageSize.width, y));
        }
        if (++col == cols) {
            col = 0;
            if (++row == rows) {
                row = 0;
                ++pageCount_;
            }
        }
    }
    // The partly filled last page.
    if (cols * rows * pageCount_ < static_cast<int>(children.size())) ++pageCount_;
}

void SlidingMenuGrid::buildGrid(int cols, int rows) { countPages(cols, rows, false); }

void SlidingMenuGrid::buildGridVertical(int cols, int rows) { countPages(cols, rows, true); }

// Pages count from 1 here and from 0 in currentPage_. The lower limit is applied last, so an empty
// grid, with 0 pages, ends at index 0 and not at -1.
void SlidingMenuGrid::gotoPage(int page) {
    if (page > pageCount_) page = pageCount_;
    if (page < 1) page = 1;
    currentPage_ = page - 1;
    moveToCurrentPage();
}

// The label becomes a child of the grid and so slides with its page. It touches the outer edge of
// the rows: with 2 rows 80 apart centred at height 400 and a label 20 high, its centre is at 490
// above or 310 below.
void SlidingMenuGrid::setPageLabel(int page, Node* node, bool above) {
    if (!node) return;
    addChild(node, 10);
    if (page > pageCount_) page = pageCount_;
    if (page < 1) page = 1;
    const int index = page - 1;
    const float h = node->getContentSize().height;
    const float half = rows_ * spacing_.y / 2.f;
    const Size& ps = pageSize_;
    float y = above ? (ps.height - position_.y) + half + h / 2.f : (ps.height - position_.y) - half - h / 2.f;
    float x = position_.x;
    if (verticalPaging_) {
        y -= index * ps.height;
    } else {
        x += index * ps.width;
    }
    node->setPosition(Vec2(x, y));
}

// The layer moves against the page order: index 2 on 800 wide pages needs x -1600, while vertical
// pages lie downwards and need a positive y.
Vec2 SlidingMenuGrid::GetPositionOfCurrentPage() const {
    if (verticalPaging_) return Vec2(0.f, currentPage_ * pageSize_.height);
    return Vec2(-currentPage_ * pageSize_.width, 0.f);
}

Vec2 SlidingMenuGrid::GetPositionOfCurrentPageWithOffset(float offset) const {
    Vec2 p = GetPositionOfCurrentPage();
    if (verticalPaging_) {
        p.y += offset;
    } else {
        p.x += offset;
    }
    return p;
}

void SlidingMenuGrid::moveToCurrentPage() {
    auto* move = MoveTo::create(moveDurationFactor_ * kPageMoveSeconds, GetPositionOfCurrentPage());
    // Runs at the end of the move even when the page is unchanged, as after a swipe that slides
    // back.
    auto* done = CallFunction::create([this]() {
        if (delegate_) delegate_->onPageChanged();
    });
    runAction(Sequence::create({move, done}));
}

// Gives the first item in child order whose box holds the touch, enabled or not, so callers check
// isEnabled(). Without a menu, as after a plain init(), the result is null.
MenuItem* SlidingMenuGrid::GetItemWithinTouch(Touch* touch) const {
    if (!menu_) return nullptr;
    const Vec2 world = touch->getLocation();
    for (Node* child : menu_->getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item) continue;
        const Vec2 local = item->convertToNodeSpace(world);
        const Size& s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool SlidingMenuGrid::TouchBegan(Touch* touch, Event*) {
    touchStart_ = touch->getLocationInView();
    if (touchInProgress_) return true;
    if (!swiping_) {
        selectedItem_ = GetItemWithinTouch(touch);
        if (selectedItem_ && selectedItem_->isEnabled()) selectedItem_->selected();
    }
    touchInProgress_ = true;
    // Claiming touches beside the items too keeps their move and end events coming, which a swipe
    // needs.
    return true;
}

// While an item is picked and the finger is over an item, nothing moves. Leaving the items drops
// the pick, and later moves count as a swipe: the first just sets swiping_, and the grid follows
// from the next one by the full distance from touchStart_.
void SlidingMenuGrid::TouchMoved(Touch* touch, Event*) {
    MenuItem* over = GetItemWithinTouch(touch);
    if (!over && selectedItem_) {
        if (selectedItem_->isEnabled()) selectedItem_->unselected();
        selectedItem_ = nullptr;
        touchInProgress_ = false;
        return;
    }
    if (over && selectedItem_) return;

    touchCurrent_ = touch->getLocationInView();
    const float dx = touchCurrent_.x - touchStart_.x;
    // View coordinates grow downwards, so this order makes an upward move positive, like the
    // layer's y.
    const float dy = touchStart_.y - touchCurrent_.y;
    moved_ = verticalPaging_ ? dy : dx;

    if (!swiping_) {
        swiping_ = true;
        return;
    }
    // Moves mainly across the paging axis leave the layer where it is, but moved_ is already
    // updated and counts at release.
    if (verticalPaging_ && std::fabs(dx) > std::fabs(dy)) return;
    if (!verticalPaging_ && std::fabs(dx) < std::fabs(dy)) return;
    if (delegate_ && currentPage_ + 1 < pageCount_ && delegate_->isPageLocked(currentPage_ + 1)) return;
    setPosition(GetPositionOfCurrentPageWithOffset(moved_));
}

void SlidingMenuGrid::TouchEnded(Touch* touch, Event*) {
    if (swiping_) {
        swiping_ = false;
        if (pageCount_ < 2) {
            if (pageCount_ == 1) moveToCurrentPage();
        } else if (std::fabs(moved_) > swipeDeadZone_) {
            // The page changes by one at most, and the move below also brings the layer back when
            // it does not change. With horizontal pages 800 wide, moved_ of -60 at index 0 leads
            // to index 1 and x -800 if that page exists and is not locked. The signs differ by
            // axis: a positive value means the previous page horizontally, the next one
            // vertically.
            if (verticalPaging_) {
                if (moved_ > 0) {
                    if (currentPage_ + 1 < pageCount_) ++currentPage_;
                } else if (currentPage_ > 0) {
                    --currentPage_;
                }
            } else if (moved_ > 0) {
                if (currentPage_ > 0 && !(delegate_ && delegate_->isPageLocked(currentPage_ - 1))) --currentPage_;
            } else if (currentPage_ + 1 < pageCount_ && !(delegate_ && delegate_->isPageLocked(currentPage_ + 1))) {
                ++currentPage_;
            }
            moveToCurrentPage();
            if (selectedItem_) {
                if (selectedItem_->isEnabled()) selectedItem_->unselected();
                selectedItem_ = nullptr;
            }
            touchInProgress_ = false;
            return;
        }
    } else if (!selectedItem_ || !selectedItem_->isEnabled()) {
        selectedItem_ = nullptr;
        touchInProgress_ = false;
        return;
    }
    if (selectedItem_) {
        // The callback may remove the grid; nothing of it is touched afterwards.
        RefPtr<MenuItem> item(selectedItem_);
        // The touch state is cleared before the callback, and the local reference keeps the item
        // alive while that callback runs.
        selectedItem_ = nullptr;
        touchInProgress_ = false;
        item->unselected();
        item->activate();
        return;
    }
    touchInProgress_ = false;
}

void SlidingMenuGrid::TouchCancelled(Touch*, Event*) {
    if (selectedItem_) {
        if (selectedItem_->isEnabled()) selectedItem_->unselected();
        selectedItem_ = nullptr;
    }
    touchInProgress_ = false;
    // A swipe cut short must not leave the pages half-way.
    if (swiping_) {
        swiping_ = false;
        moveToCurrentPage();
    }
}
