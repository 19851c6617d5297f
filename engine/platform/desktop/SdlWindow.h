#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/GraphicsContext.h"

struct SDL_Window;

namespace engine {

// The game's window, made for an OpenGL ES 2 context: resizable on the
// desktop, the whole screen on a phone.
class SdlWindow {
public:
    enum class Kind { Resizable, FullScreen };

    // Null, with SDL's reason in `error`, when no window can be made. A full
    // screen window takes the screen's size; `width` and `height` are for
    // a resizable one.
    static std::unique_ptr<SdlWindow> create(const char* title, int width, int height,
                                             std::string* error, Kind kind = Kind::Resizable);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    // The drawable area in pixels (larger than the window on a high-density screen).
    Size drawableSize() const;
    // The window in the units of mouse coordinates.
    Size windowSize() const;
    void swap() const;

private:
    explicit SdlWindow(SDL_Window* window) : window_(window) {}
    SDL_Window* const window_;
};

// An OpenGL ES 2 context drawing into a window's own framebuffer (0). The
// window must outlive it.
class SdlGLContext final : public GraphicsContext {
public:
    // Null, with the reason in `error`, when the context cannot be made.
    static std::unique_ptr<SdlGLContext> create(const SdlWindow& window, std::string* error);
    // Takes over the context current on this thread: the one SDL made in
    // place of a lost one. Null when none is current.
    static std::unique_ptr<SdlGLContext> adoptCurrent(const SdlWindow& window);
    ~SdlGLContext() override;
    SdlGLContext(const SdlGLContext&) = delete;
    SdlGLContext& operator=(const SdlGLContext&) = delete;

    bool makeCurrent() override;
    uint32_t framebuffer() const override { return 0; }

    // Asks for swaps in step with the display; false when it cannot be had.
    bool enableVsync();

private:
    SdlGLContext(SDL_Window* window, void* context) : window_(window), context_(context) {}
    SDL_Window* const window_;
    void* const context_;  // SDL_GLContext
};

}  // namespace engine
