#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Scene;
class Touch;

struct DumpOptions {
    // Measured label sizes depend on the font in use; snapshot tests leave them out.
    bool labelSizes = true;
};

// Numbers in dumps: at most two decimals, trailing zeros cut ("12", "0.5", "-3.25").
std::string dumpNumber(float value);

// A node of the scene graph. A parent retains its children; everything else that keeps a node
// retains it too (RefPtr). Callbacks run by the engine hold a retain on their node, so a handler may
// remove its own node.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // ---- tree
    // The child must have no parent. The parent retains it; a running parent enters it at once.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Sorted by local z, ties in order of arrival.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene at the root, or null.
    Scene* getScene() const;

    virtual void removeFromParent(bool cleanup = true);
    virtual void removeChild(Node* child, bool cleanup = true);
    // The first match only; no effect when absent.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // ---- identity
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTutorialName(const std::string& name) { tutorialName_ = name; }
    const std::string& getTutorialName() const { return tutorialName_; }
    // Direct children only, first in child order; null when absent.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTutorialName(const std::string& name) const;
    // "//name": depth-first pre-order over the whole subtree, stopping at the first match;
    // without the prefix, direct children only.
    Node* findByTutorialName(const std::string& path) const;

    // ---- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionZ(float z) { positionZ_ = z; }
    float getPositionZ() const { return positionZ_; }
    void setPosition3D(const Vec3& p);
    Vec3 getPosition3D() const { return {position_.x, position_.y, positionZ_}; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, positive turns clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation3D_.z; }
    // x and y rotations are kept for a renderer; only z moves hit tests and boxes.
    virtual void setRotation3D(const Vec3& degrees);
    const Vec3& getRotation3D() const { return rotation3D_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // (0, 0, w, h) in the parent's space.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // ---- visibility, opacity, colour
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return visible_; }
    // Own flag and every ancestor's.
    bool isVisibleInTree() const;

    virtual void setOpacity(std::uint8_t opacity);
    virtual std::uint8_t getOpacity() const { return opacity_; }
    // own x parent's displayed / 255 when the parent cascades, else own.
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    virtual void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- life cycle (overrides call the base first)
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Recursive: stops actions, timers and the listeners the node owns.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // The node's own schedules, actions and listeners (not the children's).
    virtual void pause();
    virtual void resume();

    // ---- actions (the action manager owns running actions)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t getNumberOfRunningActions() const;

    // ---- scheduling (registered paused while the node is not running)
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls the virtual update(dt) every step.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // ---- dump
    virtual const char* kindName() const { return "Node"; }
    std::string dump(const DumpOptions& options = DumpOptions()) const;

protected:
    Node();
    // Appends this kind's part of a dump line (" key=value" items).
    virtual void dumpProperties(std::string& out, const DumpOptions& options) const;
    // True when the content size comes from measuring text (left out of snapshot dumps).
    virtual bool hasMeasuredSize() const { return false; }

private:
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    void dumpInto(std::string& out, int depth, const DumpOptions& options) const;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;

    int tag_ = INVALID_TAG;
    std::string name_;
    std::string tutorialName_;

    Vec2 position_;
    float positionZ_ = 0.f;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    Vec3 rotation3D_;
    bool ignoreAnchorForPosition_ = false;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    // Set by onEnterTransitionDidFinish: children added before it get that hook from it, not twice.
    bool entryFinished_ = false;
};

}  // namespace engine
