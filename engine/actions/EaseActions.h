#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Easing curves, f(0) = 0 and f(1) = 1.
float bounceOut(float t);
float backInOut(float t);

// Runs an inner action along an easing curve of its progress.
class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

protected:
    using Curve = float (*)(float);
    EaseAction(ActionInterval* inner, Curve curve);

private:
    RefPtr<ActionInterval> inner_;
    Curve curve_;
};

class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(ActionInterval* inner);

private:
    explicit EaseBounceOut(ActionInterval* inner) : EaseAction(inner, bounceOut) {}
};

class EaseBackInOut : public EaseAction {
public:
    static EaseBackInOut* create(ActionInterval* inner);

private:
    explicit EaseBackInOut(ActionInterval* inner) : EaseAction(inner, backInOut) {}
};

}  // namespace engine
