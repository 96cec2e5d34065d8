#pragma once

#include <functional>

#include "engine/GradientLayer.h"
#include "engine/TableView.h"

// Base of table delegates that show a bar over the list while it is pulled down past its top and
// call `refresh` once when the player lets go beyond the pull distance. The deriving list sets the
// table view, the refresh function and the distance.
class PullRefresh : public engine::TableViewDelegate {
public:
    void scrollViewDidScroll(engine::ScrollView* view) override;
    virtual int getPullDist() { return pullDist_; }
    virtual void setPullDist(int points) { pullDist_ = points; }

    engine::GradientLayer* getPullIndicator() const { return indicator_.get(); }

protected:
    PullRefresh() = default;

    engine::TableView* tableView_ = nullptr;       // not owned
    engine::RefPtr<engine::GradientLayer> indicator_;  // a child of the table's container
    bool triggered_ = false;
    std::function<void()> refresh_;
    int pullDist_ = 0;
};
