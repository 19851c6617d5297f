/*
 * Drives inner actions from one clock. Sequence maps its own progress to the current part and
 * walks on through the parts that are due, giving each a final update of 1 before stopping it.
 * RepeatForever steps its inner action and restarts it when done. Both check stopped() after
 * running inner code, since a call-back may have ended them.
 */
#include "engine/actions/CompositeActions.h"

#include <cmath>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> parts) {
    return create(std::vector<FiniteTimeAction*>(parts));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts) {
    std::vector<Part> kept;
    double total = 0;
    for (FiniteTimeAction* part : parts) {
        if (!part)
            continue;
        // Each part begins where the last ended: durations 1 and 3 give 0 to 1 and 1 to 4. Null
        // parts take no time.
        const double begin = total;
        total += part->getDuration();
        kept.push_back({RefPtr<FiniteTimeAction>(part), begin, total});
    }
    auto* sequence = new Sequence(std::move(kept), static_cast<float>(total));
    sequence->autorelease();
    return sequence;
}

Sequence::Sequence(std::vector<Part> parts, float duration)
    : ActionInterval(duration), parts_(std::move(parts)) {}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // When a call-back stops the sequence from inside update, this stops the running part, and
    // update returns without stopping it again.
    if (current_ < parts_.size() && currentStarted_)
        currentAction_->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float progress) {
    const double now = static_cast<double>(progress) * duration_;
    while (current_ < parts_.size()) {
        if (!currentStarted_) {
            const Part& current = parts_[current_];
            currentAction_ = current.action.get();
            currentBegin_ = current.begin;
            currentEnd_ = current.end;
            currentAction_->startWithTarget(target_);
            currentStarted_ = true;
        }
        FiniteTimeAction* part = currentAction_;
        // Full progress finishes every remaining part, whatever rounding does to the times. A part
        // of no length is finished as soon as it is reached, so the division below never gets a
        // zero length. With the parts 0 to 1 and 1 to 4, progress 0.5 is 2 s: the first finishes
        // and the second gets 1/3.
        const bool finished = progress >= 1.0f || now + kActionTimeEpsilon >= currentEnd_;
        if (!finished) {
            part->update(static_cast<float>((now - currentBegin_) / (currentEnd_ - currentBegin_)));
            return;
        }
        part->update(1.0f);
        // A call-back may have stopped this sequence (the node's actions
        // stopped, the node removed): nothing more of it runs.
        if (stopped())
            return;
        part->stop();
        ++current_;
        currentStarted_ = false;
    }
}

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    auto* action = new RepeatForever(inner);
    action->autorelease();
    return action;
}

RepeatForever::RepeatForever(ActionInterval* inner) : ActionInterval(0), inner_(inner) {}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_)
        inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_)
        return;
    inner_->step(dt);
    if (stopped() || !inner_->isDone())
        return;
    const double period = inner_->getDuration();
    // Read before the restart, as it belongs to the round that just ended.
    double carried = inner_->overshoot();
    inner_->stop();  // each round ends as a finished action does
    inner_->startWithTarget(target_);
    // An inner action of no length runs once a frame, not again at once.
    if (period <= 0)
        return;
    // Whole missed rounds are dropped: with a period of 2 s, 5 s carried over becomes 1 s.
    if (carried > period)
        carried = std::fmod(carried, period);
    inner_->step(0.0f);  // starts the clock at the restart
    // Even a step of 0 can run a call-back at the head of the inner action, and it may stop this
    // one.
    if (stopped())
        return;
    inner_->step(static_cast<float>(carried));
}

}  // namespace engine
