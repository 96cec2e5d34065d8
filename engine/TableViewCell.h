#pragma once

#include "engine/Node.h"

namespace engine {

// One row (or column) of a table view. The table owns the cells it shows and the ones queued for
// reuse; a data source fills a dequeued cell again or makes a new one.
class TableViewCell : public Node {
public:
    static TableViewCell* create();
    const char* kindName() const override { return "TableViewCell"; }

    // The index the cell shows, -1 while queued.
    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    // Called when the cell joins the reuse queue.
    virtual void reset() { idx_ = -1; }

protected:
    TableViewCell() = default;
    void dumpProperties(std::string& out, const DumpOptions& options) const override;

private:
    int idx_ = -1;
};

}  // namespace engine
