#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace engine {

// Runs an inner action along an easing curve of its progress.
class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    // An eased tween is a tween; an eased anything else is not.
    bool asTween(Tween& out) const override;

protected:
    EaseAction(ActionInterval* inner, Easing easing);

private:
    RefPtr<ActionInterval> inner_;
    Easing easing_;
};

class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(ActionInterval* inner);

private:
    explicit EaseBounceOut(ActionInterval* inner) : EaseAction(inner, Easing::BounceOut) {}
};

class EaseBackInOut : public EaseAction {
public:
    static EaseBackInOut* create(ActionInterval* inner);

private:
    explicit EaseBackInOut(ActionInterval* inner) : EaseAction(inner, Easing::BackInOut) {}
};

}  // namespace engine
