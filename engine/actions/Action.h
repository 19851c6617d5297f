#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;
struct Tween;

// Base of every action. The action manager drives top-level actions with
// `step(dt)` (or, for those it runs as flat tracks, does what their step
// would do); composite actions drive their parts with `update(t)`, t going
// from 0 to 1 over the action's duration.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) {
        target_ = target;
        stopped_ = false;
    }
    // Ends the action; a stopped action is never stepped again.
    virtual void stop() { stopped_ = true; }
    virtual void step(float dt) = 0;
    virtual void update(float progress) = 0;
    virtual bool isDone() const = 0;

    bool stopped() const { return stopped_; }
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
    bool stopped_ = false;

private:
    friend class ActionManager;
    bool removedFromManager_ = false;  // the manager's entry for it is dead
    uint64_t managerSerial_ = 0;       // which manager entry is its live one
};

// An action with a known duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // The tween this action steps, when it is one (a move, scale, turn, fade
    // or delay, eased or not), for the action manager's flat tracks.
    virtual bool asTween(Tween& /*out*/) const { return false; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}

    float duration_;
};

// Duration-driven action. Its first step only starts the clock (the frame in
// which it starts counts as time 0); an action of duration 0 completes in
// that same step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double elapsed() const { return elapsed_; }
    // Time past the end after the last step (carried over by repeats).
    double overshoot() const;

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

private:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Completes at once: `update(1)` does its work.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}

private:
    bool done_ = false;
};

// Tolerance for comparing accumulated frame times with durations.
constexpr double kActionTimeEpsilon = 1e-4;

}  // namespace engine
