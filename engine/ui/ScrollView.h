#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {

// A clipped window onto a larger container. The view is the rectangle
// (0, 0, viewWidth, viewHeight) in the scroll view's own space (anchor
// (0, 0)); the container is a child whose position is the content offset,
// so container->convertToNodeSpace(worldPoint) gives content-space points
// wherever it has been scrolled to. It starts at offset (0, 0): the
// content's origin at the view's origin.
//
// Dragging a touch that began inside the shown view moves the container by
// the drag (along the allowed axes). When bounceable, a drag past an end
// follows the finger and, when the finger lifts, the container glides back
// to the nearest end; otherwise the offset stays within the ends. There is
// no flinging: the container stops where the finger lifts.
//
// The view claims its touches one by one without swallowing, so the
// screen's own multi-touch handlers see the same touches (screens pick the
// item under a touch that starts a drag).
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };
    static constexpr float kBounceSeconds = 0.2f;

    static ScrollView* create(Size viewSize, Node* container = nullptr);
    std::string_view typeName() const override { return "ScrollView"; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }

    // The view rectangle's size; this node's own content size.
    void setViewSize(Size size);
    Size getViewSize() const { return Node::getContentSize(); }
    // The container's size. Through a Node pointer getContentSize() gives
    // the view size (which the bounding box uses), as for any node.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    Node* getContainer() const { return container_.get(); }

    // Where the container's origin sits in the view's space.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    // The offset range the ends allow.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }

    bool isDragging() const { return trackedTouch_ >= 0; }
    bool isSettling() const { return settling_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ScrollView() = default;

private:
    bool initWithViewSize(Size viewSize, Node* container);
    Vec2 clampedOffset(Vec2 offset) const;
    Vec2 alongAllowedAxes(Vec2 delta) const;
    void settleTo(Vec2 offset, float seconds);
    void endDrag();

    RefPtr<Node> container_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    int trackedTouch_ = -1;
    bool settling_ = false;
    Vec2 settleFrom_;
    Vec2 settleTo_;
    float settleElapsed_ = 0;
    float settleSeconds_ = 0;
};

}  // namespace engine
