/*
 * Keeps the tree of retained children, turns each node's geometry into transforms, and passes
 * actions and timers to the engine's managers with the node as their target. Children are attached
 * in insertChild and, outside the destructor, detached in detachChild, so the parent link, the
 * reference count and the running state change together. Drawing goes down from visit, which hands
 * each child its parent's world transform and sorts children only after their order has changed.
 * Calls that need the engine do nothing, or return an empty result, when there is none.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {

// `second` applied after `first`, with the arithmetic of
// AffineTransform::after written where the compiler sees it: the scene walk
// composes its transforms without calls, and only what is exact folds away
// (a product with one), so the results are the same to the bit.
inline AffineTransform compose(const AffineTransform& second, const AffineTransform& first) {
    return {second.a * first.a + second.c * first.b,
            second.b * first.a + second.d * first.b,
            second.a * first.c + second.c * first.d,
            second.b * first.c + second.d * first.d,
            second.a * first.tx + second.c * first.ty + second.tx,
            second.b * first.tx + second.d * first.ty + second.ty};
}

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node() {
    // The scheduler holds plain pointers to its targets, so this node's entries must go before its
    // memory does.
    if (Engine* engine = Engine::current()) {
        if (hasTimers_)
            engine->scheduler().unscheduleAllForTarget(this);
    }
    // A child may outlive this node if something else retains it. Clearing its parent link keeps
    // its upward walks from reaching freed memory.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

inline AffineTransform Node::toParent() const {
    // Scale and turn about the anchor point, which sits at the position.
    const Vec2 anchorInPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // With anchor (0.5, 0.5), size 100 x 40, scale 2 and position (10, 10), the corner (0, 0)
    // moves to (-50, -20), scales to (-100, -40) and lands at (-90, -30).
    AffineTransform transform =
        compose(AffineTransform::scaling(scaleX_, scaleY_),
                AffineTransform::translation(-anchorInPoints.x, -anchorInPoints.y));
    if (rotation_ != 0)
        transform = compose(AffineTransform::rotationClockwise(rotation_), transform);
    return compose(AffineTransform::translation(position_.x, position_.y), transform);
}

AffineTransform Node::nodeToParentTransform() const {
    return toParent();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform transform = nodeToParentTransform();
    // Each ancestor's transform is applied after what has been gathered so far, so the walk must
    // go from the node up to the root.
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        transform = compose(ancestor->nodeToParentTransform(), transform);
    }
    return transform;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

bool Node::isShown() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->visible_)
            return false;
    }
    return true;
}

void Node::addChild(Node* child) {
    // A null child must not be read for its z; the overload below then ignores it.
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    if (!child)
        return;
    if (child->parent_) {
        // A node has one parent; adding it elsewhere is a programming error.
        ENGINE_ASSERT(false, "child already added to another node");
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // the loops that climb parent_ run for ever.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            ENGINE_ASSERT(false, "a node cannot be added under itself");
            return;
        }
    }
    insertChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child)
        return;
    child->setTag(tag);
    addChild(child, zOrder);
}

void Node::insertChild(Node* child, int zOrder) {
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    // The counter only grows, so among children of equal z the later arrival sorts, and draws,
    // last.
    child->arrivalOrder_ = nextArrival_++;
    children_.push_back(child);
    childrenOrderDirty_ = true;
    // Entering comes last, so that onEnter already finds the child linked to its parent and
    // present in the list.
    if (running_)
        child->onEnter();
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child leaves the running state and is cleaned up while still attached, so both hooks can
    // reach its parent.
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    child->parent_ = nullptr;
    // Callers must pass a child that is in the list: removeChild checks the parent link, and
    // removeAllChildrenWithCleanup takes the child from the list itself.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    // This may destroy the child, so nothing may touch it afterwards.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is read afresh on each pass, so a child added by an onExit or cleanup hook is
    // removed as well. Taking the last one saves shifting the others.
    while (!children_.empty())
        detachChild(children_.back(), cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only. When tags repeat, the first in the current list order wins,
    // and sortedChildren may have changed that order.
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::sortedChildren() {
    if (childrenOrderDirty_) {
        // std::sort is not stable, so the arrival number settles ties. Children with z 1, 0, 1
        // that arrived as 0, 1, 2 come out as arrivals 1, 0, 2.
        std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
            return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_
                                            : a->arrivalOrder_ < b->arrivalOrder_;
        });
        childrenOrderDirty_ = false;
    }
    return children_;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this)
        return;
    child->zOrder_ = zOrder;
    // A new arrival number puts the child after its siblings of equal z, even when its z stays the
    // same.
    child->arrivalOrder_ = nextArrival_++;
    childrenOrderDirty_ = true;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_)
        node = node->parent_;
    // The cast gives null when the topmost node is not a Scene, as in a tree that is not yet
    // attached to one.
    return const_cast<Scene*>(dynamic_cast<const Scene*>(node));
}

void Node::onEnter() {
    // Set before the children are entered, so a child added during the loop is entered by
    // insertChild, though the copy below lacks it.
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        // The running check keeps a child from being entered twice.
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
}

void Node::onExit() {
    // Timers and actions stay registered: timersPaused and actionsPaused read this flag, so they
    // wait and can go on after the next onEnter.
    running_ = false;
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this && child->running_)
            child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    // Descendants are cleaned up whether or not they are running.
    const std::vector<Node*> children = children_;
    for (Node* child : children)
        child->cleanup();
}

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    if (Engine* engine = Engine::current())
        engine->actionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    if (Engine* engine = Engine::current())
        engine->actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (Engine* engine = Engine::current())
        engine->actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Engine* engine = Engine::current())
        engine->actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Engine* engine = Engine::current();
    return engine ? engine->actionManager().getActionByTag(tag, this) : nullptr;
}

int Node::getNumberOfRunningActions() const {
    Engine* engine = Engine::current();
    return engine ? engine->actionManager().numberOfRunningActionsInTarget(this) : 0;
}

void Node::scheduleUpdate() {
    if (Engine* engine = Engine::current()) {
        // Never reset once set. It lets nodes that have never scheduled anything skip the
        // scheduler's linear searches.
        hasTimers_ = true;
        engine->scheduler().scheduleUpdate(this);
    }
}

void Node::unscheduleUpdate() {
    if (!hasTimers_)
        return;
    if (Engine* engine = Engine::current())
        engine->scheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    if (Engine* engine = Engine::current()) {
        hasTimers_ = true;
        engine->scheduler().schedule(this, key, std::move(callback), interval);
    }
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    if (Engine* engine = Engine::current()) {
        hasTimers_ = true;
        // The delay is passed as the interval, and a repeat count of 0 means one firing with none
        // after it.
        engine->scheduler().schedule(this, key, std::move(callback), delay, 0);
    }
}

void Node::unschedule(const std::string& key) {
    if (!hasTimers_)
        return;
    if (Engine* engine = Engine::current())
        engine->scheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (!hasTimers_)
        return;
    // This drops the per-frame update entry along with the keyed timers.
    if (Engine* engine = Engine::current())
        engine->scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    Engine* engine = Engine::current();
    return hasTimers_ && engine && engine->scheduler().isScheduled(this, key);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Returning here hides the whole subtree, whatever the children's own flags say.
    if (!visible_)
        return;
    const AffineTransform toWorld = compose(parentToWorld, toParent());
    if (children_.empty())
        draw(renderer, toWorld);
    else
        visitWithChildren(renderer, toWorld);
}

void Node::visitWithChildren(Renderer& renderer, const AffineTransform& toWorld) {
    const std::vector<Node*>& children = sortedChildren();
    size_t i = 0;
    // Children with negative z go behind the node and the rest in front: z values -1, 0, 2 draw as
    // -1, the node, 0, 2. The second loop goes on from where this one stops.
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i)
        children[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, toWorld);
}

}  // namespace engine
