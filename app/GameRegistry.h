#pragma once

#include "engine/platform/headless/GameHooks.h"

// The game's screens by class name and its class-level variables and globals
// by qualified name, for the headless runner's `goto`, `set var` and
// `expect var`, and the launch for every front end.
engine::GameHooks makeGameHooks();
