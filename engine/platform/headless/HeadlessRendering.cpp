/*
 * Supplies a factory that makes a headless renderer of the width and height asked for.
 */
#include "engine/platform/FrontEnds.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

headless::RendererFactory headlessRendererFactory() {
    return [](int width, int height) { return makeHeadlessRenderer(width, height); };
}

}  // namespace engine
