#pragma once

#include <functional>

#include "engine/Easing.h"
#include "engine/Node.h"

namespace engine {

class ScrollView;
class Touch;
class TouchListener;

// Told of every change of a scroll view's offset. Not owned by the view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
};

// A window of view size onto a container of inner size. The offset is the container's position:
// vertically in [vh - ch, max(vh - ch, 0)] (short content rests top-aligned), horizontally in
// [min(vw - cw, 0), 0] (left-aligned). Children added to the view go into the container.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // The container (made when null) is retained as the view's only own child.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    const char* kindName() const override { return "ScrollView"; }

    // ---- sizes
    // The node's content size is the view size.
    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    // The scrolled area: the container's content size. The offset is left where it is.
    void setInnerSize(const Size& size);
    const Size& getInnerSize() const;
    Node* getContainer() const { return container_; }

    // ---- children go into the container
    // Every addChild form ends here.
    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    // ---- behaviour
    virtual void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Kept for a renderer; touches outside the view are never taken anyway.
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }

    // ---- offset
    Vec2 getContentOffset() const;
    // Animated: 0.15 s, sine out. Not clamped; a drag or a release brings it back in bounds.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Linear over the given time; the end value is exact.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // ---- percent: (0, 0) shows the left and top edges, (100, 100) the right and bottom ones.
    // Attenuated moves ease out (sine), others are linear; seconds <= 0 jumps.
    void jumpToPercent(const Vec2& percent);
    void scrollToPercent(const Vec2& percent, float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100.f, seconds, attenuated); }
    void scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0.f, seconds, attenuated); }
    void jumpToBottom();

    // ---- events
    virtual void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    // Called after the delegate on every change of offset.
    void setOnScroll(std::function<void(ScrollView*)> fn) { onScroll_ = std::move(fn); }
    // A held touch moved more than 10 points: the container follows the finger.
    bool isDragging() const { return dragging_; }
    // Dragged, or moving by itself (animation, inertia, bounce back).
    bool isScrolling() const { return dragging_ || motion_ != Motion::None; }

    void onExit() override;

    static constexpr float kDragThreshold = 10.f;

protected:
    ScrollView() = default;
    void dumpProperties(std::string& out, const DumpOptions& options) const override;

    // Moves the container and reports the change (no-op when unchanged).
    void applyOffset(const Vec2& offset);
    // offsetDidChange, then the delegate, then the scroll function.
    void notifyDidScroll();
    // Runs first on every change of offset, before the delegate (the table view lays out here).
    virtual void offsetDidChange() {}
    // Touch phases for subclasses: a claimed touch began, became a drag, ended without a drag,
    // or ended some other way (drag release or cancel).
    virtual void touchDidBegin(Touch* touch) {}
    virtual void touchDidBecomeDrag() {}
    virtual void touchDidTap(Touch* touch) {}
    virtual void touchDidEndOther() {}

    Vec2 clampOffset(const Vec2& offset) const;
    void stopMotion();

private:
    enum class Motion { None, Animating, Inertia };

    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded(Touch* touch, bool cancelled);
    void tick(float dt);
    void startAnimation(const Vec2& to, float seconds, Easing easing);
    void startBounceBackIfNeeded();
    void startTicking();
    void stopTickingIfIdle();
    Vec2 percentOffset(const Vec2& percent) const;
    Vec2 axisMask(const Vec2& v) const;
    bool insideView(const Vec2& world) const;

    Node* container_ = nullptr;
    TouchListener* listener_ = nullptr;
    ScrollViewDelegate* delegate_ = nullptr;
    std::function<void(ScrollView*)> onScroll_;
    Direction direction_ = Direction::Both;
    bool bounce_ = true;
    bool touchEnabled_ = true;
    bool clipping_ = true;

    // The held touch.
    int touchId_ = -1;
    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 touchStartLocal_;
    Vec2 offsetAtTouch_;
    // Offsets of the last frames while held, for the release speed.
    struct Sample {
        double time;
        Vec2 offset;
    };
    static constexpr int kSamples = 4;
    Sample samples_[kSamples] = {};
    int sampleCount_ = 0;

    Motion motion_ = Motion::None;
    bool ticking_ = false;
    double clock_ = 0;  // stepped seconds seen by tick
    // Animation
    Vec2 animFrom_;
    Vec2 animTo_;
    double animElapsed_ = 0;
    float animDuration_ = 0;
    Easing animEasing_ = Easing::Linear;
    // Inertia, points per second
    Vec2 velocity_;
};

}  // namespace engine
