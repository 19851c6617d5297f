/*
 * Turns frame times into progress: an interval action divides elapsed time by its duration, an
 * instant one goes straight to 1, and startWithTarget resets either for another run.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // The end is tested here directly, not through the overridable isDone.
    const bool ended = elapsed_ + kActionTimeEpsilon >= duration_;
    // A duration of 0 has already ended here, so nothing divides by it; 0.5 of 2 seconds gives
    // 0.25.
    update(ended ? 1.0f : static_cast<float>(elapsed_ / duration_));
}

bool ActionInterval::isDone() const {
    return elapsed_ + kActionTimeEpsilon >= duration_;
}

double ActionInterval::overshoot() const {
    return std::max(0.0, elapsed_ - duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/) {
    done_ = true;
    update(1);
}

}  // namespace engine
