/*
 * Declares the interval actions that a single Tween can express. The subclasses add no behaviour:
 * each constructor picks a kind and packs its arguments into one Vec2, and TweenAction does the
 * rest. A new kind therefore also needs its cases in Tween's begin and apply.
 */
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/actions/Tween.h"
#include "engine/base/Math.h"

namespace engine {

// An interval action that is one tween of its target: it starts the tween
// when it starts and applies it at every progress.
class TweenAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    bool asTween(Tween& out) const override;

protected:
    TweenAction(float duration, Tween::Kind kind, Vec2 given);

private:
    Tween tween_;
};

// Waits by running a tween that changes nothing. Being a tween, it can be stepped in place in a
// flat track.
class DelayTime : public TweenAction {
public:
    static DelayTime* create(float duration);

private:
    explicit DelayTime(float duration) : TweenAction(duration, Tween::Kind::Delay, {}) {}
};

class MoveTo : public TweenAction {
public:
    static MoveTo* create(float duration, Vec2 destination);

private:
    MoveTo(float duration, Vec2 destination)
        : TweenAction(duration, Tween::Kind::MoveTo, destination) {}
};

// Each update sets the position to start plus a share of the offset, so two of these running at
// once on a node do not add up: the last to update wins.
class MoveBy : public TweenAction {
public:
    static MoveBy* create(float duration, Vec2 delta);

private:
    MoveBy(float duration, Vec2 delta) : TweenAction(duration, Tween::Kind::MoveBy, delta) {}
};

class ScaleTo : public TweenAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

private:
    ScaleTo(float duration, float scaleX, float scaleY)
        : TweenAction(duration, Tween::Kind::ScaleTo, {scaleX, scaleY}) {}
};

// Turns to an angle the shorter way round.
class RotateTo : public TweenAction {
public:
    static RotateTo* create(float duration, float degrees);

private:
    // From 350 to 10 degrees the raw turn is -340, which becomes +20, so the node ends at 370
    // rather than turning back.
    RotateTo(float duration, float degrees)
        : TweenAction(duration, Tween::Kind::RotateTo, {degrees, 0}) {}
};

// The turn is not reduced to the shorter way: 720 degrees makes two full rounds.
class RotateBy : public TweenAction {
public:
    static RotateBy* create(float duration, float degrees);

private:
    RotateBy(float duration, float degrees)
        : TweenAction(duration, Tween::Kind::RotateBy, {degrees, 0}) {}
};

// Fades from the opacity the node has when the action starts.
class FadeTo : public TweenAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);

protected:
    FadeTo(float duration, uint8_t opacity)
        : TweenAction(duration, Tween::Kind::FadeTo, {static_cast<float>(opacity), 0}) {}
};

// Does not set the opacity to 0 first: a node already at 255 shows no change.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// From an opacity of 200, half the progress gives 100.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
