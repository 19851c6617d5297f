#pragma once

#include "engine/base/Math.h"

namespace engine {
class Action;
class FiniteTimeAction;
}  // namespace engine

// What the three kitchen preparations (milk bottle, milkshake, boiled egg)
// share: the steps their sequences are built from, their sounds, and the
// way back to the kitchen.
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

// Replaces the running scene with a new kitchen, which shows what the
// kitchen's class-level variables say is prepared (the back key).
void openKitchen();
// Counts one more finished preparation, then opens the kitchen (the end of
// a task, once its own flag is set).
void countPreparationAndOpenKitchen();

}  // namespace preparation
