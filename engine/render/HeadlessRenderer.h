#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

// A renderer drawing off-screen through a headless EGL context, for the
// headless runner, tests and benchmarks: engine.setRendererFactory([] {
// return makeHeadlessRenderer(640, 960); }). Each frame is handed to the
// driver as it ends, as a window's swap would, so the driver never queues
// more than a frame or two however many are drawn. Null, with a log line,
// when no context can be made.
std::unique_ptr<Renderer> makeHeadlessRenderer(int viewWidth, int viewHeight);

}  // namespace engine
