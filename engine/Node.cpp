/*
 * Keeps a retained tree of nodes and drives their place, looks and life cycle through it. Adding a
 * child retains it, sorts it in and, under a running parent, enters it; removal runs the exit
 * hooks and optional cleanup before the release. Timers, actions and listeners live in managers
 * fetched from the Director and are registered under the node: entering resumes them, exiting
 * pauses them and cleanup drops them. World transforms and displayed opacity or colour are worked
 * out afresh on each call by climbing the parents.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

namespace {
// Shared by all parents and counted up on each add, so two added children do not tie in
// childBefore. Zero is left for nodes not yet added.
std::uint64_t g_nextArrival = 1;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

bool childBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Hooks run over a retained snapshot: a hook may add or remove siblings.
template <typename Fn>
void forEachChild(const std::vector<Node*>& children, Fn fn) {
    if (children.empty()) return;
    // A child removed by an earlier hook still gets its call, so an fn that minds must test the
    // parent, as onEnter does.
    std::vector<RefPtr<Node>> snapshot(children.begin(), children.end());
    for (auto& child : snapshot) fn(child.get());
}

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

std::string dumpNumber(float value) {
    double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    char buf[64];
    // Two decimals are printed even for whole numbers, so cutting zeros stops at the point: 100
    // becomes "100.00", then "100.", then "100".
    std::snprintf(buf, sizeof buf, "%.2f", rounded);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

Node::Node() = default;

Node* Node::create() {
    return finishCreate(new (std::nothrow) Node(), [&](Node* node) { return node->init(); });
}

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : children_) {
        // Others may still retain the child, so its back pointer is cleared before the release. No
        // exit or cleanup hooks run here.
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the add, so that an onEnter run by it already sees the tag.
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild: null child");
    assert(child->parent_ == nullptr && "addChild: the child already has a parent");
    assert(child != this);
    if (!child || child->parent_ || child == this) return;
    child->retain();
    // Z and arrival are the sort keys, so they must be set before insertChild searches by them. A
    // child added again gets a new number and goes behind siblings of equal z.
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextArrival++;
    child->parent_ = this;
    insertChild(child);
    if (running_) {
        // onEnter may remove the child again, which drops the parent's retain.
        RefPtr<Node> keep(child);
        child->onEnter();
        Scene* scene = getScene();
        // The finish hook is held back until this node has had its own, which then reaches the
        // child, and while the scene is in its enter transition.
        if (entryFinished_ && (!scene || !scene->isInEnterTransition())) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child) {
    // children_ must already be sorted. With z values 0, 0, 5, a new child of z 0 goes to index 2.
    auto at = std::upper_bound(children_.begin(), children_.end(), child, childBefore);
    children_.insert(at, child);
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool doCleanup) {
    RefPtr<Node> keep(child);
    // The hooks run while parent_ is still set, so they can reach the parent and the scene.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's timers, actions and listeners stay registered but paused until
    // it enters again.
    if (doCleanup) child->cleanup();
    // A hook may already have moved the child elsewhere.
    auto it = std::find(children_.begin(), children_.end(), child);
    // Whoever took it out has also released it, so a second release here would be one too many.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The front is fetched anew each turn, since hooks may change children_ and spoil an iterator.
    while (!children_.empty()) {
        std::size_t before = children_.size();
        detachChild(children_.front(), cleanup);
        if (children_.size() >= before) break;  // a hook re-added something; do not spin
    }
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    if (!parent_) {
        localZOrder_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    // Taken out before its z changes, because insertChild needs a sorted vector. The arrival
    // number stays: a node with arrival 4 moved to a z held by arrivals 2 and 7 lands between
    // them.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    localZOrder_ = z;
    parent_->insertChild(this);
}

// --- identity

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::getChildByTutorialName(const std::string& name) const {
    for (Node* c : children_)
        if (c->tutorialName_ == name) return c;
    return nullptr;
}

namespace {
Node* findTutorialDeep(const Node* node, const std::string& name) {
    for (Node* c : node->getChildren()) {
        if (c->getTutorialName() == name) return c;
        if (Node* found = findTutorialDeep(c, name)) return found;
    }
    return nullptr;
}
}  // namespace

Node* Node::findByTutorialName(const std::string& path) const {
    if (path.compare(0, 2, "//") == 0) {
        std::string name = path.substr(2);
        // An empty name would match the first node without a tutorial name.
        if (name.empty()) return nullptr;
        return findTutorialDeep(this, name);
    }
    if (path.empty()) return nullptr;
    return getChildByTutorialName(path);
}

// --- geometry

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::setPosition3D(const Vec3& p) {
    // Goes through the virtual setPosition so that an override sees this change too.
    setPosition(Vec2(p.x, p.y));
    positionZ_ = p.z;
}

void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }

void Node::setRotation(float degrees) { rotation3D_.z = degrees; }
void Node::setRotation3D(const Vec3& degrees) { rotation3D_ = degrees; }

AffineTransform Node::getNodeToParentTransform() const {
    // p_parent = position (+ anchor when ignored) + R*S*(p - anchor)
    Vec2 ap = getAnchorPointInPoints();
    float rad = rotation3D_.z * kDegToRad;
    float s = std::sin(rad), c = std::cos(rad);
    AffineTransform t;
    t.a = c * scaleX_;
    // The minus sits on b so that positive degrees turn clockwise with y up: at 90, (1, 0) goes to
    // (0, -1).
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    Vec2 base = position_;
    if (ignoreAnchorForPosition_) base += ap;
    // The offset puts the anchor on the base point. Size 100 by 50, anchor (0.5, 0.5), scale 2 and
    // position (10, 20) give ap (50, 25) and an offset of (-90, -30), so ap maps to (100 - 90, 50
    // - 30) = (10, 20).
    t.tx = base.x - (t.a * ap.x + t.c * ap.y);
    t.ty = base.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The node's own transform comes first, then each parent's in turn up to the root; another
    // order would scale and turn about the wrong points.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    // The result is measured from the anchor: in a 100 by 100 node anchored at its middle, (70,
    // 50) becomes (20, 0).
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// --- visibility, opacity, colour

void Node::setVisible(bool visible) { visible_ = visible; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->isVisible()) return false;
    return true;
}

void Node::setOpacity(std::uint8_t opacity) { opacity_ = opacity; }

std::uint8_t Node::getDisplayedOpacity() const {
    unsigned own = getOpacity();
    // The climb ends at the first parent that does not cascade. Division rounds down: 128 under a
    // displayed 128 gives 16384 / 255 = 64.
    if (parent_ && parent_->cascadeOpacity_) return static_cast<std::uint8_t>(own * parent_->getDisplayedOpacity() / 255);
    return static_cast<std::uint8_t>(own);
}

void Node::setColor(const Color3B& color) { color_ = color; }

Color3B Node::getDisplayedColor() const {
    Color3B own = getColor();
    if (!parent_ || !parent_->cascadeColor_) return own;
    Color3B p = parent_->getDisplayedColor();
    return Color3B(static_cast<std::uint8_t>(own.r * p.r / 255), static_cast<std::uint8_t>(own.g * p.g / 255),
                   static_cast<std::uint8_t>(own.b * p.b / 255));
}

// --- life cycle

void Node::onEnter() {
    entryFinished_ = false;
    // A child's onEnter may add or remove siblings: enter those still here, then those that came.
    std::vector<Node*> entered;
    // Passes repeat until one finds nobody new.
    for (bool more = true; more;) {
        more = false;
        forEachChild(children_, [&](Node* c) {
            // Skips snapshot members that a sibling's hook removed and children entered in an
            // earlier pass.
            if (c->getParent() != this || std::find(entered.begin(), entered.end(), c) != entered.end()) return;
            entered.push_back(c);
            c->onEnter();
            more = true;
        });
    }
    // Set only after the children have entered, or addChild would enter a child added by a hook
    // and the loop would enter it again.
    running_ = true;
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the pass, so a child added by one of these hooks gets its own hook from addChild,
    // being absent from the snapshot.
    entryFinished_ = true;
    forEachChild(children_, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(children_, [](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Cleared first, so that a child added by an exit hook is not entered, and new timers and
    // actions begin paused.
    running_ = false;
    entryFinished_ = false;
    pause();
    forEachChild(children_, [](Node* c) { c->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    scheduler()->unscheduleAllForTarget(this);
    dispatcher()->removeEventListenersForTarget(this);
    forEachChild(children_, [](Node* c) { c->cleanup(); });
}

void Node::pause() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
    dispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
    dispatcher()->resumeEventListenersForTarget(this);
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused when the node is not running; onEnter's resume starts it.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) actions()->removeAction(action);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actions()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(std::move(fn), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    scheduler()->schedule(std::move(fn), this, 0.f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(this, priority, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

// --- dump

void Node::dumpProperties(std::string&, const DumpOptions&) const {}

namespace {
void appendQuoted(std::string& out, const char* key, const std::string& value) {
    out += ' ';
    out += key;
    out += "=\"";
    // Newlines are escaped to keep each node on one line, and quotes and backslashes so that the
    // closing quote stays clear.
    for (char ch : value) {
        if (ch == '\n') out += "\\n";
        else if (ch == '"' || ch == '\\') { out += '\\'; out += ch; }
        else out += ch;
    }
    out += '"';
}
}  // namespace

void Node::dumpInto(std::string& out, int depth, const DumpOptions& options) const {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += kindName();
    if (!name_.empty()) appendQuoted(out, "name", name_);
    if (tag_ != INVALID_TAG) out += " tag=" + std::to_string(tag_);
    if (!tutorialName_.empty()) appendQuoted(out, "tuto", tutorialName_);
    out += " pos=(" + dumpNumber(position_.x) + "," + dumpNumber(position_.y) + ")";
    if (options.labelSizes || !hasMeasuredSize())
        out += " size=(" + dumpNumber(contentSize_.width) + "," + dumpNumber(contentSize_.height) + ")";
    if (localZOrder_ != 0) out += " z=" + std::to_string(localZOrder_);
    if (!isVisible()) out += " hidden";
    // Printed as own/displayed, also when only a parent dims the node: 255 under a cascading 128
    // shows 255/128.
    unsigned displayed = getDisplayedOpacity();
    if (getOpacity() != 255 || displayed != 255)
        out += " opacity=" + std::to_string(getOpacity()) + "/" + std::to_string(displayed);
    dumpProperties(out, options);
    out += '\n';
    for (const Node* c : children_) c->dumpInto(out, depth + 1, options);
}

std::string Node::dump(const DumpOptions& options) const {
    std::string out;
    dumpInto(out, 0, options);
    return out;
}

}  // namespace engine
