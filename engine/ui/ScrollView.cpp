/*
 * Slides a container node behind a fixed view rectangle, by finger or by a timed glide, and clips
 * what sticks out. The node's own content size is the view, while setContentSize() and
 * getContentSize() are redirected to the container, whose position is the scroll offset. A drag
 * moves the container directly; settleTo() only records a glide, which update() then carries out
 * frame by frame.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Eases out: fast at first, gently into the end.
float easeOut(float t) {
    // Halfway through the time, t = 0.5 gives 0.75 of the distance.
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* view = new ScrollView();
    view->initWithViewSize(viewSize, container);
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    // Not Layer::init: a scroll view's own size is its view, not the window.
    container_ = container ? container : Node::create();
    // With anchor and position at zero the container's bottom-left corner meets the view's, so its
    // position can serve as the offset.
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_.get());
    setViewSize(viewSize);
    setTouchModeOneByOne();
    setTouchEnabled(true);
    setTouchPriority(0);
    setSwallowsTouches(false);
    return true;
}

void ScrollView::setViewSize(Size size) {
    // The qualified call matters: this class's own setContentSize() would resize the container
    // instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_)
        container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return container_->getContentSize();
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::minContainerOffset() const {
    const Size view = getViewSize();
    const Size content = container_->getContentSize();
    // A view 300 wide over content 1000 wide can go down to -700. Content only 200 wide gives
    // min(0, 100) = 0, so content smaller than the view gets no negative range.
    return {std::min(0.0f, view.width - content.width * container_->getScaleX()),
            std::min(0.0f, view.height - content.height * container_->getScaleY())};
}

Vec2 ScrollView::clampedOffset(Vec2 offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

Vec2 ScrollView::alongAllowedAxes(Vec2 delta) const {
    switch (direction_) {
        case Direction::Horizontal:
            return {delta.x, 0};
        case Direction::Vertical:
            return {0, delta.y};
        case Direction::Both:
            return delta;
        case Direction::None:
            break;
    }
    return {0, 0};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    // A bouncing view takes an offset outside the range as it is; otherwise the target is clamped
    // first.
    const Vec2 target = bounceable_ ? offset : clampedOffset(offset);
    if (animated) {
        settleTo(target, kBounceSeconds);
        return;
    }
    // Without this a glide in progress would overwrite the new position on the next update().
    settling_ = false;
    container_->setPosition(target);
}

void ScrollView::settleTo(Vec2 offset, float seconds) {
    settling_ = true;
    // Starting from the present position lets a new glide replace a running one without a jump.
    settleFrom_ = getContentOffset();
    settleTo_ = offset;
    settleElapsed_ = 0;
    settleSeconds_ = seconds;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (isDragging() || !isRunning() || !isShown() || !isTouchEnabled())
        return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size view = getViewSize();
    if (!Rect(0, 0, view.width, view.height).containsPoint(local))
        return false;
    trackedTouch_ = touch->getId();
    settling_ = false;  // the finger catches a gliding container
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch->getId() != trackedTouch_)
        return;
    // The drag measured in this view's space, so a scaled parent scrolls
    // the content as far as the finger moves over it.
    const Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    const Vec2 moved = getContentOffset() + alongAllowedAxes(delta);
    // A bouncing view may be pulled past its edges here; endDrag() sends it back.
    container_->setPosition(bounceable_ ? moved : clampedOffset(moved));
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch->getId() != trackedTouch_)
        return;
    endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (touch->getId() != trackedTouch_)
        return;
    endDrag();
}

void ScrollView::endDrag() {
    trackedTouch_ = -1;
    const Vec2 inside = clampedOffset(getContentOffset());
    // A container released inside its range stays where it is, with no glide.
    if (!(inside == getContentOffset()))
        settleTo(inside, kBounceSeconds);
}

void ScrollView::onEnter() {
    Layer::onEnter();
    // Glides advance only in update(), so it has to be scheduled whenever the view is in a scene.
    scheduleUpdate();
}

void ScrollView::onExit() {
    // A touch in progress is lost with the scene; settle at once.
    if (isDragging()) {
        trackedTouch_ = -1;
        container_->setPosition(clampedOffset(getContentOffset()));
    }
    if (settling_) {
        // An unfinished glide jumps to its target, so the view does not come back stopped halfway.
        settling_ = false;
        container_->setPosition(settleTo_);
    }
    Layer::onExit();
}

void ScrollView::update(float dt) {
    if (!settling_)
        return;
    settleElapsed_ += dt;
    // A duration of zero or less finishes on the first update instead of dividing by it.
    const float t = settleSeconds_ > 0 ? std::min(1.0f, settleElapsed_ / settleSeconds_) : 1.0f;
    const float eased = easeOut(t);
    // Computed from the recorded start rather than the current position, so errors do not build up
    // from frame to frame.
    container_->setPosition(settleFrom_ + (settleTo_ - settleFrom_) * eased);
    if (t >= 1)
        settling_ = false;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible())
        return;
    const Size view = getViewSize();
    // The view's rectangle is in this node's space, so the clip needs the node's own transform as
    // well; Layer::visit() is still given the parent's.
    const AffineTransform toTarget = parentToWorld.after(nodeToParentTransform());
    renderer.pushScissor(toTarget.applyToRect({0, 0, view.width, view.height}));
    Layer::visit(renderer, parentToWorld);
    // Popped once the children are drawn, so nodes visited later are not clipped; the early return
    // above comes before the push and keeps the two paired.
    renderer.popScissor();
}

}  // namespace engine
