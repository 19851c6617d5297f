#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/assets/SpriteFrame.h"

namespace engine {

// Frames shown one after another with a fixed delay per frame. A null frame
// (one an atlas lacked) keeps its slot: the frame before it stays shown for
// its time, so an animation lasts as long whatever frames are missing.
class Animation : public Ref {
public:
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerUnit() const { return delayPerUnit_; }
    float duration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite: frame i shows from i x delay on; the last
// frame stays when the action ends.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    explicit Animate(Animation* animation);

    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    int shownIndex_ = -1;
};

}  // namespace engine
