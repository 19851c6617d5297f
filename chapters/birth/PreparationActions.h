#pragma once

#include "engine/base/Math.h"

namespace engine {
class Action;
class FiniteTimeAction;
}  // namespace engine

// The steps the three kitchen preparations (milk bottle, milkshake, boiled
// egg) build their sequences from.
namespace preparation {

// Opacity switched at once: a fade-in or fade-out of 0 s.
engine::FiniteTimeAction* shown();
engine::FiniteTimeAction* hidden();

// Repeats for ever: scale-to `largeScale` in 0.5 s, scale-to 1 in 0.5 s.
engine::Action* pulseForever(float largeScale);

// Repeats for ever: move-to `away`, then move-to `home`, `eachWay` seconds
// each (a guide arrow bobbing at what to touch next).
engine::Action* bobForever(engine::Vec2 away, engine::Vec2 home, float eachWay);

// Plays a sound effect once.
void playOnce(const char* sound);
// The tap sound, once.
void playTapSound();

}  // namespace preparation
