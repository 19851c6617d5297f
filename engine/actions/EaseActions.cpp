#include "engine/actions/EaseActions.h"

namespace engine {

float bounceOut(float t) {
    // Four parabolic arcs of shrinking height, landing at 1.
    constexpr float kStrength = 7.5625f;
    if (t < 1 / 2.75f)
        return kStrength * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return kStrength * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return kStrength * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return kStrength * t * t + 0.984375f;
}

float backInOut(float t) {
    // Pulls back a little before leaving and overshoots a little before arriving.
    constexpr float kOvershoot = 1.70158f * 1.525f;
    t *= 2;
    if (t < 1)
        return t * t * ((kOvershoot + 1) * t - kOvershoot) / 2;
    t -= 2;
    return (t * t * ((kOvershoot + 1) * t + kOvershoot)) / 2 + 1;
}

EaseAction::EaseAction(ActionInterval* inner, Curve curve)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(inner), curve_(curve) {}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

void EaseAction::stop() {
    if (inner_)
        inner_->stop();
    ActionInterval::stop();
}

void EaseAction::update(float progress) {
    if (inner_)
        inner_->update(progress >= 1 ? 1.0f : curve_(progress));
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) {
    auto* action = new EaseBounceOut(inner);
    action->autorelease();
    return action;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* inner) {
    auto* action = new EaseBackInOut(inner);
    action->autorelease();
    return action;
}

}  // namespace engine
