#include "engine/render/HeadlessRenderer.h"

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/EglContext.h"
#include "engine/render/GLES2Renderer.h"

namespace engine {

// The GLES2 renderer on an off-screen context. There is no swap to end a
// frame, and a driver that is never flushed keeps every frame's commands,
// and the buffers they read, until something reads the framebuffer back:
// memory grows by each frame and frame times leave out the drawing. So the
// end of each frame flushes the context it was drawn in, which the frame's
// beginning made current.
std::unique_ptr<Renderer> makeHeadlessRenderer(int viewWidth, int viewHeight) {
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::create(viewWidth, viewHeight, &error);
    if (!context) {
        logMessage("headless graphics unavailable: %s", error.c_str());
        return nullptr;
    }
    auto renderer = std::make_unique<GLES2Renderer>(std::move(context), viewWidth, viewHeight);
    if (!renderer->valid()) {
        logMessage("headless graphics unavailable: the renderer's shaders failed");
        return nullptr;
    }
    renderer->setFlushesEachFrame(true);
    return renderer;
}

}  // namespace engine
