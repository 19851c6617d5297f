/*
 * Wraps an SDL window and its GL context in owners that release them on destruction. The window
 * comes first, then a context is either created for it or adopted from the thread, and swap()
 * shows what was drawn. Both kinds of context are deleted by the same destructor, so adopting one
 * takes over its ownership.
 */
#include "engine/platform/desktop/SdlWindow.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const char* title, int width, int height,
                                             std::string* error, Kind kind) {
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                         (kind == Kind::FullScreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE);
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, flags);
    if (!window) {
        *error = SDL_GetError();
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<SdlWindow>(new SdlWindow(window));
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window_);
}

Size SdlWindow::drawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Size SdlWindow::windowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlWindow::swap() const {
    SDL_GL_SwapWindow(window_);
}

// `error` is written without a check when a step fails, so it must not be null. On success the new
// context is current on the calling thread.
std::unique_ptr<SdlGLContext> SdlGLContext::create(const SdlWindow& window, std::string* error) {
    SDL_GLContext context = SDL_GL_CreateContext(window.handle());
    if (!context) {
        *error = SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window.handle(), context) != 0) {
        *error = SDL_GetError();
        // Nothing owns the context yet, so it is deleted by hand, after SDL's reason has been
        // copied.
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return std::unique_ptr<SdlGLContext>(new SdlGLContext(window.handle(), context));
}

std::unique_ptr<SdlGLContext> SdlGLContext::adoptCurrent(const SdlWindow& window) {
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!context)
        return nullptr;
    return std::unique_ptr<SdlGLContext>(new SdlGLContext(window.handle(), context));
}

SdlGLContext::~SdlGLContext() {
    // Another context (the one made in this one's place) may be current.
    if (SDL_GL_GetCurrentContext() == context_)
        SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
}

bool SdlGLContext::makeCurrent() {
    // Already current is the usual case; asking SDL again would cost a call
    // into the driver for each use.
    if (SDL_GL_GetCurrentContext() == context_)
        return true;
    return SDL_GL_MakeCurrent(window_, context_) == 0;
}

// The swap interval belongs to the current context, so this one must be current when it is called.
bool SdlGLContext::enableVsync() {
    // Adaptive vsync first (late frames are not held back), else plain.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

}  // namespace engine
