/*
 * Bends the progress on its way to an inner action, which is started and stopped together with the
 * wrapper. The wrapper takes over the inner duration, and a null inner action gives one of length
 * 0 that does nothing.
 */
#include "engine/actions/EaseActions.h"

#include "engine/actions/Tween.h"

namespace engine {

EaseAction::EaseAction(ActionInterval* inner, Easing easing)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(inner), easing_(easing) {}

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
        inner_->update(eased(easing_, progress));
}

bool EaseAction::asTween(Tween& out) const {
    // A tween has room for one easing, so an already eased one is refused and runs through nested
    // updates instead. The output may have been written even when the result is false.
    if (!inner_ || !inner_->asTween(out) || out.easing != Easing::Linear)
        return false;
    out.easing = easing_;
    return true;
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
