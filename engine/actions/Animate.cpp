/*
 * Turns an action's progress into a frame index and shows that frame on the target sprite. The
 * index last shown is remembered between updates, so the sprite is touched only when it changes. A
 * target that is not a sprite is accepted and left alone.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit) {
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames)
        animation->frames_.emplace_back(frame);
    animation->delayPerUnit_ = std::max(0.0f, delayPerUnit);
    animation->autorelease();
    return animation;
}

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation ? animation->duration() : 0), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Forces the first update to set a frame, even when an earlier run ended on the same index.
    shownIndex_ = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target))
        originalFrame_ = sprite->getSpriteFrame();
}

void Animate::stop() {
    if (animation_ && animation_->restoreOriginalFrame() && originalFrame_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_))
            sprite->setSpriteFrame(originalFrame_.get());
    }
    ActionInterval::stop();
}

void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->frames().empty())
        return;
    const int count = static_cast<int>(animation_->frames().size());
    // The small addition absorbs rounding just below a frame boundary: with 4 frames, progress
    // 0.49999 gives 1.99996, which becomes 2.00006 and index 2. Progress 1 gives 4, clamped to 3.
    const int index =
        std::clamp(static_cast<int>(std::floor(progress * count + 1e-4f)), 0, count - 1);
    if (index == shownIndex_)
        return;
    shownIndex_ = index;
    if (SpriteFrame* frame = animation_->frames()[static_cast<size_t>(index)].get())
        sprite->setSpriteFrame(frame);
}

}  // namespace engine
