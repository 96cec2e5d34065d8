#pragma once

#include <deque>
#include <map>
#include <vector>

#include "engine/ScrollView.h"
#include "engine/TableViewCell.h"

namespace engine {

class TableView;

// Tells a table how many cells it has, their sizes and the cell for an index. Not owned by the table.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    virtual Size cellSizeForTable(TableView* table) { return Size::ZERO; }
    virtual Size tableCellSizeForIndex(TableView* table, int idx) { return cellSizeForTable(table); }
    // Returns table->dequeueCell() filled again, or a new cell. The table adds it to its container.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
};

// Touch and recycling notices. Not owned by the table; a delegate may reload or remove the table
// from inside any call.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

// A scroll view that shows only the cells that intersect the view, recycling the others through
// one reuse queue. Vertical by default, cell 0 at the top.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(const Size& viewSize);
    const char* kindName() const override { return "TableView"; }

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate);
    void setDelegate(ScrollViewDelegate* delegate) override;
    TableViewDelegate* getTableDelegate() const { return tableDelegate_; }

    // Horizontal lays cells out left to right; anything else is vertical.
    void setDirection(Direction d) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Recycles every cell in use, re-reads the sizes and asks for the visible cells in index order.
    // The offset is kept, clamped to the new bounds; the first reload starts at the top.
    void reloadData();
    // A queued cell (owned by the caller's table again once returned from tableCellAtIndex), or null.
    TableViewCell* dequeueCell();
    // The cell in use for the index, or null when it is not on screen.
    TableViewCell* cellAtIndex(int idx) const;
    // Asks the data source again for that cell when it is on screen.
    void updateCellAtIndex(int idx);

    // The cell's rectangle in the container.
    Rect cellRect(int idx) const;
    std::size_t cellsInUse() const { return used_.size(); }
    std::size_t cellsQueued() const { return queue_.size(); }

protected:
    TableView() = default;
    void offsetDidChange() override;
    void touchDidBegin(Touch* touch) override;
    void touchDidBecomeDrag() override;
    void touchDidTap(Touch* touch) override;
    void touchDidEndOther() override;

private:
    bool horizontal() const { return getDirection() == Direction::Horizontal; }
    void recomputeSizes();
    void layoutVisibleCells();
    void recycle(int idx);
    void placeCell(int idx);
    // Visible index range [first, last], or first > last when none.
    void visibleRange(int& first, int& last) const;
    void unhighlightTouched();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    // starts_[i] is the running offset of cell i along the table; starts_[n] the total length.
    std::vector<float> starts_;
    std::map<int, RefPtr<TableViewCell>> used_;
    std::deque<RefPtr<TableViewCell>> queue_;
    RefPtr<TableViewCell> touched_;
    bool loaded_ = false;
    bool inLayout_ = false;
};

}  // namespace engine
