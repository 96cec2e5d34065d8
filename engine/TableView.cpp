/*
 * Shows a long list with few cells by keeping nodes only for the indexes in view. reloadData asks
 * the data source for counts and sizes and stores cell boundaries in starts_; changes of offset
 * then reach layoutVisibleCells, which turns the offset into an index range. Cells that leave the
 * range go from used_ to queue_, and the data source can take them back with dequeueCell. Touches
 * that began on a cell are kept in touched_ until a tap, a drag or another ending. inLayout_
 * blocks nested layouts while outside callbacks run.
 */
#include "engine/TableView.h"

#include <algorithm>
#include <new>

#include "engine/Touch.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new (std::nothrow) TableView();
    if (table && table->initWithViewSize(viewSize)) {
        table->dataSource_ = dataSource;
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

bool TableView::initWithViewSize(const Size& viewSize) {
    if (!ScrollView::initWithViewSize(viewSize)) return false;
    ScrollView::setDirection(Direction::Vertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    ScrollView::setDelegate(delegate);
    tableDelegate_ = delegate;
}

// Both overloads keep the two delegate pointers on one object. A plain scroll delegate makes the
// cast give null, so it gets scroll events but no cell events.
void TableView::setDelegate(ScrollViewDelegate* delegate) {
    ScrollView::setDelegate(delegate);
    tableDelegate_ = dynamic_cast<TableViewDelegate*>(delegate);
}

void TableView::setDirection(Direction d) {
    if (d == getDirection()) return;
    ScrollView::setDirection(d);
    if (loaded_) reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    if (loaded_) reloadData();
}

// --- layout

void TableView::recomputeSizes() {
    const int n = dataSource_ ? std::max(dataSource_->numberOfCellsInTableView(this), 0) : 0;
    // starts_ holds running sums, one more than there are cells: heights 40, 60 and 50 give 0, 40,
    // 100, 150. Cell i lies between entries i and i + 1, and the last entry is the total length.
    starts_.assign(1, 0.f);
    starts_.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        const Size s = dataSource_->tableCellSizeForIndex(this, i);
        // Negative sizes count as zero, which keeps the sums in ascending order for the binary
        // searches in visibleRange.
        starts_.push_back(starts_.back() + std::max(horizontal() ? s.width : s.height, 0.f));
    }
    const Size& view = getViewSize();
    setInnerSize(horizontal() ? Size(starts_.back(), view.height) : Size(view.width, starts_.back()));
}

Rect TableView::cellRect(int idx) const {
    if (idx < 0 || idx + 1 >= static_cast<int>(starts_.size())) return Rect::ZERO;
    const float from = starts_[idx];
    const float length = starts_[idx + 1] - from;
    const Size& view = getViewSize();
    if (horizontal()) return Rect(from, 0.f, length, view.height);
    if (fillOrder_ == VerticalFillOrder::BottomUp) return Rect(0.f, from, view.width, length);
    // The y axis points up, so top-down order is mirrored: with heights 40, 60 and 50, cell 0 gets
    // y = 150 - 0 - 40 = 110 and cell 2 gets y = 0.
    return Rect(0.f, starts_.back() - from - length, view.width, length);
}

// Finds the first cell ending after lo and the last one starting before hi. With heights 40, 60
// and 50 top-down, a view of 100 and offset -50, lo is 0 and hi is 100: cells 0 and 1 are visible,
// and cell 2, starting exactly at 100, is not. With no cells, or a window wholly beyond them, last
// is less than first and callers' loops do nothing.
void TableView::visibleRange(int& first, int& last) const {
    first = 0;
    last = -1;
    const int n = static_cast<int>(starts_.size()) - 1;
    if (n <= 0) return;
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    // The window onto the cells, as distances along the fill direction.
    float lo, hi;
    if (horizontal()) {
        lo = -offset.x;
        hi = lo + view.width;
    } else if (fillOrder_ == VerticalFillOrder::BottomUp) {
        lo = -offset.y;
        hi = lo + view.height;
    } else {
        const float total = starts_.back();
        lo = total + offset.y - view.height;
        hi = total + offset.y;
    }
    // A cell is visible when it overlaps the window by more than an edge.
    auto firstEnd = std::upper_bound(starts_.begin() + 1, starts_.end(), lo);
    first = static_cast<int>(firstEnd - starts_.begin()) - 1;
    auto lastStart = std::lower_bound(starts_.begin(), starts_.end() - 1, hi);
    last = static_cast<int>(lastStart - starts_.begin()) - 1;
    first = std::max(first, 0);
    last = std::min(last, n - 1);
}

void TableView::recycle(int idx) {
    auto it = used_.find(idx);
    if (it == used_.end()) return;
    // Holds the cell while it is in neither used_ nor queue_ and the delegate is being called.
    RefPtr<TableViewCell> cell = it->second;
    used_.erase(it);
    // A touch must not carry over to whatever this cell shows next.
    if (touched_ == cell) touched_.reset();
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell.get());
    // No cleanup: buttons inside keep their listeners for the next use.
    cell->removeFromParent(false);
    cell->reset();
    queue_.push_back(cell);
}

void TableView::placeCell(int idx) {
    if (!dataSource_) return;
    RefPtr<TableViewCell> cell(dataSource_->tableCellAtIndex(this, idx));
    if (!cell) return;
    // The data source may hand back a cell already in use elsewhere or still queued. Both entries
    // are removed so that one cell cannot serve two indexes or be dequeued while on screen.
    for (auto it = used_.begin(); it != used_.end(); ++it) {
        if (it->second == cell) {
            used_.erase(it);
            break;
        }
    }
    queue_.erase(std::remove(queue_.begin(), queue_.end(), cell), queue_.end());
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(cellRect(idx).origin);
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParent(false);
        getContainer()->addChild(cell.get());
    }
    used_[idx] = cell;
}

void TableView::layoutVisibleCells() {
    if (inLayout_) return;
    inLayout_ = true;
    // Callbacks may drop the last outside reference to the table; this one keeps it alive until
    // inLayout_ is reset.
    RefPtr<TableView> keep(this);
    int first, last;
    visibleRange(first, last);
    // Recycle before asking for new cells, so the data source finds them in the queue.
    std::vector<int> gone;
    for (const auto& entry : used_)
        if (entry.first < first || entry.first > last) gone.push_back(entry.first);
    // The indexes were collected first because recycle erases from used_, which would upset a loop
    // over it.
    for (int idx : gone) recycle(idx);
    for (int idx = first; idx <= last; ++idx)
        if (!used_.count(idx)) placeCell(idx);
    inLayout_ = false;
}

void TableView::offsetDidChange() { layoutVisibleCells(); }

void TableView::reloadData() {
    if (inLayout_) return;
    RefPtr<TableView> keep(this);
    inLayout_ = true;
    std::vector<int> all;
    for (const auto& entry : used_) all.push_back(entry.first);
    for (int idx : all) recycle(idx);
    recomputeSizes();
    const Vec2 before = getContentOffset();
    // The first load starts at the top left: a view 100 high over 150 of content gives y = -50.
    // Later reloads keep the position as far as the new size allows.
    const Vec2 offset = loaded_ ? clampOffset(before) : Vec2(maxContainerOffset().x, minContainerOffset().y);
    loaded_ = true;
    // Moves the container directly, so that listeners hear of the change only after the new cells
    // are in place.
    getContainer()->setPosition(offset);
    inLayout_ = false;
    layoutVisibleCells();
    if (offset != before) notifyDidScroll();
}

TableViewCell* TableView::dequeueCell() {
    if (queue_.empty()) return nullptr;
    // The returned cell stays alive until the end of the frame even if nobody takes it.
    TableViewCell* cell = queue_.front().get();
    // Taken before pop_front, which drops the queue's own reference.
    cell->retain();
    cell->autorelease();
    queue_.pop_front();
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = used_.find(idx);
    return it == used_.end() ? nullptr : it->second.get();
}

void TableView::updateCellAtIndex(int idx) {
    int first, last;
    visibleRange(first, last);
    // Indexes out of view need no work, since their cells are requested when they scroll in. Sizes
    // are not asked for again here; a changed size needs reloadData.
    if (idx < first || idx > last || inLayout_) return;
    RefPtr<TableView> keep(this);
    inLayout_ = true;
    recycle(idx);
    placeCell(idx);
    inLayout_ = false;
}

// --- touch

void TableView::touchDidBegin(Touch* touch) {
    const Vec2 p = getContainer()->convertToNodeSpace(touch->getLocation());
    for (const auto& entry : used_) {
        if (cellRect(entry.first).containsPoint(p)) {
            touched_ = entry.second;
            RefPtr<TableViewCell> cell = touched_;
            if (tableDelegate_) tableDelegate_->tableCellHighlight(this, cell.get());
            // Leaves the loop at once, as the delegate may have changed used_ during the call.
            return;
        }
    }
}

void TableView::unhighlightTouched() {
    RefPtr<TableViewCell> cell = touched_;
    // Cleared before the callback, so a nested call finds nothing and the cell is not
    // unhighlighted twice.
    touched_.reset();
    if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

void TableView::touchDidBecomeDrag() { unhighlightTouched(); }

void TableView::touchDidTap(Touch*) {
    RefPtr<TableViewCell> cell = touched_;
    touched_.reset();
    if (!cell) return;
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
    // The delegate is tested again because the callback just before may have replaced or removed
    // it.
    if (tableDelegate_) tableDelegate_->tableCellTouched(this, cell.get());
}

// After a drag touched_ is already empty, so the release sends no second unhighlight.
void TableView::touchDidEndOther() { unhighlightTouched(); }

}  // namespace engine
