/*
 * Declares a layer that keeps menu items in one child menu and shows them a page at a time. The
 * fields hold the state of one touch (its start and current points, the swipe flag, the picked
 * item) beside the page number, page size and page count. An owner may set a delegate that locks
 * pages and hears of finished moves; the delegate counts pages from 0, whereas gotoPage counts
 * from 1.
 */
#pragma once

#include <vector>

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/TouchListener.h"
#include "widgets/SlidingMenuGridProtocol.h"

namespace engine {
class Event;
class Touch;
}

// Menu items in a grid of cols x rows per page, pages side by side (or one under the other),
// paged by a swipe; a tap activates the item under the finger.
class SlidingMenuGrid : public engine::Layer {
public:
    static SlidingMenuGrid* createWithArray(const std::vector<engine::MenuItem*>& items, int cols, int rows,
                                            const engine::Vec2& position, const engine::Vec2& spacing,
                                            bool vertical);
    ~SlidingMenuGrid() override;

    bool init() override;
    bool initWithArray(const std::vector<engine::MenuItem*>& items, int cols, int rows,
                       const engine::Vec2& position, const engine::Vec2& spacing, bool vertical);
    void onEnter() override;
    void onExit() override;

    // Virtual, like the three below, so a subclass can change one stage of a touch. By the usual
    // touch listener contract, false here means that the later stages do not follow for that
    // touch.
    virtual bool TouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void TouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void TouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void TouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual SlidingMenuGridProtocol* getDelegate() { return delegate_; }
    // Kept as a plain pointer that owns nothing: a delegate that dies before the grid must first
    // be replaced, if need be by null, the starting value.
    virtual void setDelegate(SlidingMenuGridProtocol* delegate) { delegate_ = delegate; }

    // Pages from 1, clamped to the first and the last.
    void gotoPage(int page);
    void setPageLabel(int page, engine::Node* node, bool above);

    float GetSwipeDeadZone() const { return swipeDeadZone_; }
    // Stores any value as given, with no range check; the zone is 10 until this is called.
    void SetSwipeDeadZone(float zone) { swipeDeadZone_ = zone; }
    // Tells how paging is set now, which can differ from the direction the items were laid out in.
    bool IsVerticallyPaged() const { return verticalPaging_; }
    // Does not lay the items out again.
    void SetVerticalPaging(bool vertical) { verticalPaging_ = vertical; }

    engine::Vec2 GetPositionOfCurrentPage() const;
    engine::Vec2 GetPositionOfCurrentPageWithOffset(float offset) const;
    void moveToCurrentPage();
    engine::MenuItem* GetItemWithinTouch(engine::Touch* touch) const;

    int getCurrentPage() const { return currentPage_; }
    int getPageCount() const { return pageCount_; }
    engine::Menu* getMenu() const { return menu_; }

protected:
    SlidingMenuGrid() = default;
    void buildGrid(int cols, int rows);
    void buildGridVertical(int cols, int rows);

private:
    void addTouchListener();
    void countPages(int cols, int rows, bool vertical);

    bool touchInProgress_ = false;
    engine::MenuItem* selectedItem_ = nullptr;  // a child of the menu
    engine::Vec2 spacing_;
    engine::Vec2 position_;
    engine::Vec2 touchStart_;
    engine::Vec2 touchCurrent_;
    engine::Size pageSize_;
    int pageCount_ = 0;
    bool swiping_ = false;
    bool verticalPaging_ = false;
    float moved_ = 0.f;
    float swipeDeadZone_ = 10.f;
    float moveDurationFactor_ = 1.0f;
    int rows_ = 0;
    int currentPage_ = 0;
    engine::Menu* menu_ = nullptr;  // a child
    SlidingMenuGridProtocol* delegate_ = nullptr;
    // A counted reference, unlike the plain pointers above, so the listener stays valid while this
    // field holds it.
    engine::RefPtr<engine::TouchListener> listener_;
};
