#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

enum class TouchMode : uint8_t { None, AllAtOnce, OneByOne };

// A node of the scene graph. Positions are in the parent's space; the node's
// own space has its origin at the bottom-left of its content rectangle.
class Node : public Ref {
public:
    static Node* create();
    virtual bool init() { return true; }

    // Class name for traces and dumps.
    virtual std::string_view typeName() const { return "Node"; }

    // --- Geometry -------------------------------------------------------------
    void setPosition(Vec2 position) { position_ = position; }
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }

    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float scaleX, float scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    // The content rectangle through the node-to-parent transform, axis-aligned.
    Rect getBoundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The bounding box in the scene's (design) space.
    Rect worldBoundingBox() const;

    // --- Appearance (neither opacity nor colour cascades to children) -------
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Shown: this node and every ancestor visible.
    bool isShown() const;
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }

    // --- Tree -----------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    // Children in drawing order: by z, then by insertion.
    const std::vector<Node*>& sortedChildren();
    Node* getParent() const { return parent_; }
    Scene* getScene() const;
    void reorderChild(Node* child, int zOrder);
    int getLocalZOrder() const { return zOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- Life in the running scene ---------------------------------------------
    // A node is running while it belongs to the running scene; only then do
    // its timers, updates and actions advance.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops every action and timer of this node and its descendants.
    virtual void cleanup();

    // --- Actions --------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;
    void pauseActions() { actionsPaused_ = true; }
    void resumeActions() { actionsPaused_ = false; }
    bool actionsPaused() const { return actionsPaused_ || !running_; }
    bool timersPaused() const { return !running_; }

    // --- Timers and per-frame update -------------------------------------------
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Repeating timer, first fired one interval after it is scheduled.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    template <typename T>
    void schedule(void (T::*method)(float), float interval) {
        schedule([target = static_cast<T*>(this), method](float dt) { (target->*method)(dt); },
                 interval, methodKey(method));
    }
    template <typename T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        scheduleOnce([target = static_cast<T*>(this), method](float dt) { (target->*method)(dt); },
                     delay, methodKey(method));
    }
    template <typename T>
    void unschedule(void (T::*method)(float)) {
        unschedule(methodKey(method));
    }
    template <typename Method>
    static std::string methodKey(Method method) {
        std::string key(sizeof method, '\0');
        std::memcpy(key.data(), &method, sizeof method);
        return key;
    }

    // --- Input ------------------------------------------------------------------
    virtual void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    TouchMode touchMode() const { return touchMode_; }
    // Claims: lower priority values are asked first.
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    bool swallowsTouches() const { return swallowsTouches_; }
    void setBackKeyEnabled(bool enabled) { backKeyEnabled_ = enabled; }
    bool backKeyEnabled() const { return backKeyEnabled_; }

    // One-by-one: return true to claim the touch; its moves and end follow.
    virtual bool onTouchBegan(Touch* /*touch*/) { return false; }
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* touch) { onTouchEnded(touch); }
    // All at once: each handler reads the touches of the set it is given.
    virtual void onTouchesBegan(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }
    virtual void onBackKey() {}

    // --- Drawing ----------------------------------------------------------------
    // Draws the node and its children; `parentToWorld` places the parent.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

    // The picture (asset path) or atlas frame the node shows, for selectors.
    virtual std::string_view shownPicture() const { return {}; }
    virtual std::string_view shownFrameName() const { return {}; }
    // The text the node shows (a label's string), for dumps.
    virtual std::string_view shownText() const { return {}; }

protected:
    Node();
    ~Node() override;

    // Drawing colour: the tint with the node's opacity.
    Color4B displayColor() const { return {color_.r, color_.g, color_.b, opacity_}; }

private:
    // nodeToParentTransform, made inline where the scene walk uses it.
    AffineTransform toParent() const;
    // Draws the node among its children, in drawing order.
    [[gnu::noinline]] void visitWithChildren(Renderer& renderer, const AffineTransform& toWorld);
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);

    // Ordered so that what every frame reads (the running and paused flags,
    // the position) shares the first cache line.
    bool running_ = false;
    bool actionsPaused_ = false;
    bool visible_ = true;
    bool flippedX_ = false;
    Vec2 position_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    Color3B color_;  // then the opacity: the drawing colour is read in one go
    uint8_t opacity_ = 255;
    Vec2 anchor_;
    Size contentSize_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int zOrder_ = 0;
    int tag_ = -1;
    uint32_t arrivalOrder_ = 0;
    uint32_t nextArrival_ = 0;
    int touchPriority_ = 0;
    TouchMode touchMode_ = TouchMode::None;
    bool childrenOrderDirty_ = false;
    bool swallowsTouches_ = false;
    bool backKeyEnabled_ = false;
    bool hasTimers_ = false;
};

}  // namespace engine
