/*
 * Creates the tween actions and runs them. Each create call returns an autoreleased object, so a
 * caller that wants to keep it must take its own reference. TweenAction leaves the arithmetic to
 * its Tween: starting records the node's values, and updates compute from those, not from the
 * previous frame.
 */
#include "engine/actions/IntervalActions.h"

namespace engine {
namespace {

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

TweenAction::TweenAction(float duration, Tween::Kind kind, Vec2 given) : ActionInterval(duration) {
    tween_.kind = kind;
    tween_.given = given;
}

void TweenAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start values are read now, not at creation, so a move later in a sequence leaves from
    // where the earlier parts put the node. The target must not be null.
    tween_.begin(*target);
}

void TweenAction::update(float progress) {
    tween_.apply(*target_, progress);
}

bool TweenAction::asTween(Tween& out) const {
    // The copy's start values are whatever this object last recorded, so it needs its own begin
    // before it is applied.
    out = tween_;
    return true;
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

MoveTo* MoveTo::create(float duration, Vec2 destination) {
    return autoreleased(new MoveTo(duration, destination));
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

}  // namespace engine
