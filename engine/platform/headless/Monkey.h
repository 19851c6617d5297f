#pragma once

#include <iosfwd>

#include "engine/platform/headless/HeadlessRunner.h"

namespace engine::headless {

// Plays `options.monkeyEvents` made-up events against the game (see
// MonkeyEvents) and stops at the first fault: an assertion, a line the
// runner cannot carry out, a crash or a sanitizer's report. Each launch of
// the game runs in a child process of its own, as each start of the game
// on a device is a fresh process; when the game ends, the next launch goes
// on with the same data directory, from `--from SCREEN` again if given.
//
// Every line played is written, before it is played, to the monkey script:
// `options.monkeyScriptPath` for the first launch, then PATH.2, PATH.3 ...
// Run in order with the plain runner, the same seed and a data directory as
// empty as the monkey's was, they replay the same events and the same
// trace. At the end `out` gets the events played and the screens reached
// with their visit counts; a fault goes to `errors` with how to replay it.
// Returns 0 when no fault was found, 1 when one was, 2 for bad usage.
int runMonkey(const RunnerOptions& options, const GameHooks& game, const RendererFactory& renderers,
              std::ostream& out, std::ostream& errors);

}  // namespace engine::headless
