#pragma once

// What the three kitchen preparations (milk bottle, milkshake, boiled egg)
// share besides the chapter's action shorthands (BirthActions.h): their
// sounds and the way back to the kitchen.
namespace preparation {

// The tap sound, once.
void playTapSound();

// Replaces the running scene with a new kitchen, which shows what the
// kitchen's class-level variables say is prepared (the back key).
void openKitchen();
// Counts one more finished preparation, then opens the kitchen (the end of
// a task, once its own flag is set).
void countPreparationAndOpenKitchen();

}  // namespace preparation
