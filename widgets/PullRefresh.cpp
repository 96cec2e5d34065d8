/*
 * Draws a pull-down bar for a list and starts its refresh, all from the scroll callback. The bar
 * is made at the first scroll, then widens, fades in and changes colour with the pull. A release
 * past the distance runs the refresh function, and triggered_ blocks a second run until the list
 * is dragged while pulled down by less than that distance.
 */
#include "widgets/PullRefresh.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace engine;

namespace {
const Color3B kPullStart(254, 236, 0);
const Color3B kPullEnd(251, 175, 23);
const Color3B kPullReady(55, 200, 10);
constexpr float kBarHeight = 10.f;
}  // namespace

void PullRefresh::scrollViewDidScroll(ScrollView* view) {
    if (!tableView_ || !view) return;
    if (!indicator_) {
        indicator_.reset(GradientLayer::create(Color4B(kPullStart, 0), Color4B(kPullEnd, 255)));
        indicator_->setContentSize(Size(tableView_->getInnerSize().width, kBarHeight));
        indicator_->setVisible(false);
        view->addChild(indicator_.get(), INT_MAX);
    }
    // Zero with the list at its top, negative when pulled past it. With content 1000 and view 400
    // high, an offset of -650 gives -50, a pull of 50.
    const float pull =
        tableView_->getInnerSize().height - tableView_->getViewSize().height + tableView_->getContentOffset().y;
    if (pull >= 0) {
        indicator_->setVisible(false);
        return;
    }
    const float d = std::fabs(pull);
    const float distance = static_cast<float>(pullDist_);
    const float share = distance > 0 ? std::min(d / distance, 1.f) : 1.f;
    indicator_->setVisible(true);
    indicator_->setOpacity(static_cast<std::uint8_t>(share * 255));
    const Size content = view->getInnerSize();
    const float h = indicator_->getContentSize().height;
    indicator_->setContentSize(Size(2 * d, h));
    indicator_->setPosition(Vec2(content.width / 2 - d, content.height - h));
    if (d < distance) {
        indicator_->setStartColor(kPullStart);
        indicator_->setEndColor(kPullEnd);
    } else {
        indicator_->setStartColor(kPullReady);
        indicator_->setEndColor(kPullReady);
    }
    indicator_->setStartOpacity(0);

    if (!triggered_ && !view->isDragging() && d > distance) {
        // Set before the call, so a scroll caused by the refresh function does not start it again.
        triggered_ = true;
        if (refresh_) refresh_();
    } else if (view->isDragging() && d < distance) {
        triggered_ = false;
    }
}
