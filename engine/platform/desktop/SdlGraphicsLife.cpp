/*
 * Keeps two flags in step with SDL's app events: kept_ says pixels were read back, cameBack_ that
 * the return is still to be settled. handle() must see the whole poll before eventsHandled() runs,
 * or the copies could go before a reset needs them.
 */
#include "engine/platform/desktop/SdlGraphicsLife.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/render/GraphicsContext.h"
#include "engine/scene/Director.h"

namespace engine {

void SdlGraphicsLife::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            if (!kept_) {
                director_.preserveGraphics();
                kept_ = true;
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            cameBack_ = kept_;
            break;
        case SDL_RENDER_DEVICE_RESET: {
            std::unique_ptr<GraphicsContext> context = adopt_ ? adopt_() : nullptr;
            restoreFailed_ = !context || !director_.graphicsContextRestored(std::move(context));
            if (restoreFailed_)
                logMessage("the graphics context was lost and could not be made again");
            // Clearing cameBack_ here makes the eventsHandled() that follows do nothing.
            kept_ = cameBack_ = false;
            break;
        }
        default:
            break;
    }
}

void SdlGraphicsLife::eventsHandled() {
    if (!cameBack_)
        return;
    director_.forgetPreservedGraphics();
    kept_ = cameBack_ = false;
}

}  // namespace engine
