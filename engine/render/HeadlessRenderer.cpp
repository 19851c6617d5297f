#include "engine/render/HeadlessRenderer.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/EglContext.h"
#include "engine/render/GLES2Renderer.h"

namespace engine {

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
    return renderer;
}

}  // namespace engine
