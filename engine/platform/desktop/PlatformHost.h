#pragma once

#include <memory>

#include "engine/platform/HostBridge.h"

namespace engine {

// The host the window front end talks to where it runs: the desktop's (pages
// open through xdg-open) or the browser's (pages open in a new tab).
std::unique_ptr<HostBridge> makePlatformHostBridge();

}  // namespace engine
