#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/platform/headless/GameHooks.h"
#include "engine/platform/headless/HeadlessRunner.h"

namespace engine {

// The renderer the headless runner uses: EGL without a display. Null when
// the engine was built without it or no context can be made.
headless::RendererFactory headlessRendererFactory();

// The desktop window: plays the game until the window closes or the game
// ends. Returns the process exit status.
int runDesktop(const std::vector<std::string>& arguments, const GameHooks& game,
               std::ostream& errors);

}  // namespace engine
