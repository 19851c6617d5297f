/*
 * Builds engine actions for callers to run on a node. The looping ones never finish by themselves,
 * so callers end them with stopAllActions.
 */
#include "chapters/birth/BirthActions.h"

#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"

engine::FiniteTimeAction* shown() {
    return engine::FadeIn::create(0);
}

engine::FiniteTimeAction* hidden() {
    return engine::FadeOut::create(0);
}

engine::FiniteTimeAction* delay(float seconds) {
    return engine::DelayTime::create(seconds);
}

engine::FiniteTimeAction* placeAt(engine::Vec2 position) {
    return engine::MoveTo::create(0, position);
}

engine::ActionInterval* steps(std::initializer_list<engine::FiniteTimeAction*> parts) {
    return engine::Sequence::create(parts);
}

engine::ActionInterval* repeated(int times,
                                 const std::function<engine::FiniteTimeAction*()>& makeRound) {
    // The rounds are all built here, before the action runs; with `times` at 0 or below,
    // `makeRound` is not called and the list stays empty.
    std::vector<engine::FiniteTimeAction*> rounds;
    for (int round = 0; round < times; ++round)
        rounds.push_back(makeRound());
    return engine::Sequence::create(rounds);
}

engine::ActionInterval* pulse(float halfPeriod, float largeScale) {
    // Scales are absolute: a node resting at another scale ends each round at 1.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(halfPeriod, largeScale), engine::ScaleTo::create(halfPeriod, 1)}));
}

engine::ActionInterval* blink() {
    // The wait comes first, so the node keeps its starting opacity for 1.5 s and should start
    // hidden.
    return engine::RepeatForever::create(steps({delay(1.5f), shown(), delay(0.2f), hidden()}));
}

engine::ActionInterval* nextArrowPulse() {
    return engine::RepeatForever::create(
        steps({engine::ScaleTo::create(1, 0.8f), engine::ScaleTo::create(1, 1)}));
}

engine::ActionInterval* bob(engine::Vec2 home, engine::Vec2 away, float seconds) {
    // The first leg starts wherever the node stands, so place it at `home` beforehand.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(seconds, away), engine::MoveTo::create(seconds, home)}));
}
