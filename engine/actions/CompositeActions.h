#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its parts one after another. A part starts when the one before it has
// finished; parts of duration 0 complete in the frame they start, and one
// frame may finish several parts.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> parts);
    static Sequence* create(const std::vector<FiniteTimeAction*>& parts);

    struct Part {
        RefPtr<FiniteTimeAction> action;
        double begin;  // within the sequence, in seconds
        double end;
    };

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    const std::vector<Part>& parts() const { return parts_; }

private:
    Sequence(std::vector<Part> parts, float duration);

    std::vector<Part> parts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
    // The running part, kept here so a frame reads no more than this object.
    FiniteTimeAction* currentAction_ = nullptr;
    double currentBegin_ = 0;
    double currentEnd_ = 0;
};

// Restarts its inner action whenever it finishes, carrying over the time
// that overshot the end, forever.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    ActionInterval* inner() const { return inner_.get(); }

private:
    explicit RepeatForever(ActionInterval* inner);

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
