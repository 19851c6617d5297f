#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/GameHooks.h"
#include "engine/platform/headless/HeadlessRunner.h"

namespace engine {

class HostBridge;

// The renderer the headless runner uses: EGL without a display. Null when
// the engine was built without it or no context can be made.
headless::RendererFactory headlessRendererFactory();

// The desktop window: plays the game until the window closes or the game
// ends. Returns the process exit status.
int runDesktop(const std::vector<std::string>& arguments, const GameHooks& game,
               std::ostream& errors);

// The game on an Android phone: the same front end on the whole screen in
// portrait, assets from the app package, the writable directory in the
// app's internal storage, and `host` (the JNI bridge) for the host activity.
// Returns when the game ends or the activity goes.
int runAndroid(const GameHooks& game, std::unique_ptr<HostBridge> host, std::ostream& errors);

}  // namespace engine
