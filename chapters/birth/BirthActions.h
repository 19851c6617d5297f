#pragma once

#include <functional>
#include <initializer_list>

#include "engine/base/Math.h"

namespace engine {
class ActionInterval;
class FiniteTimeAction;
}  // namespace engine

// The action shorthands the bath and the kitchen are written in: faces and
// props switched at once by opacity, pulses that invite a touch, and arrows
// that bob towards the next thing to touch.

// Opacity 255 at once (a fade-in over 0 s).
engine::FiniteTimeAction* shown();
// Opacity 0 at once (a fade-out over 0 s).
engine::FiniteTimeAction* hidden();
engine::FiniteTimeAction* delay(float seconds);
// A jump: a move-to over 0 s.
engine::FiniteTimeAction* placeAt(engine::Vec2 position);

// The steps in order, as one sequence.
engine::ActionInterval* steps(std::initializer_list<engine::FiniteTimeAction*> parts);
// `times` rounds one after another, each a fresh action from `makeRound`
// (an action object runs in one place only).
engine::ActionInterval* repeated(int times,
                                 const std::function<engine::FiniteTimeAction*()>& makeRound);

// Repeats for ever: scale to `largeScale` in `halfPeriod` seconds, back to 1
// in as long again.
engine::ActionInterval* pulse(float halfPeriod, float largeScale = 1.15f);
// Repeats for ever: the closed eyes shown for 0.2 s every 1.7 s.
engine::ActionInterval* blink();
// Repeats for ever: the next arrow shrinks to 0.8 in 1 s and grows back in 1 s.
engine::ActionInterval* nextArrowPulse();
// Repeats for ever: move to `away` in `seconds`, then back to `home` in as long.
engine::ActionInterval* bob(engine::Vec2 home, engine::Vec2 away, float seconds);
