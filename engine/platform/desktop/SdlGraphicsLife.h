#pragma once

#include <functional>
#include <memory>

union SDL_Event;

namespace engine {

class Director;
class GraphicsContext;

// Follows the graphics context through the app's life, as SDL tells it on a
// phone: when the app is about to leave the foreground the context may be
// lost, so the render textures' pixels are read back while it still works;
// when SDL reports that it had to make a new context (a render device
// reset, after the app came back) the engine is restored into it; when the
// app came back and no reset followed, what was read back is let go.
class SdlGraphicsLife {
public:
    // Gives the context SDL made after a reset (current on this thread).
    using ContextAdopter = std::function<std::unique_ptr<GraphicsContext>()>;

    SdlGraphicsLife(Director& director, ContextAdopter adopt)
        : director_(director), adopt_(std::move(adopt)) {}

    void handle(const SDL_Event& event);
    // Called once the events of a poll are handled: SDL reports a reset in
    // the same poll as the return to the foreground.
    void eventsHandled();
    // True when a reset was met and the engine could not draw in the new context.
    bool restoreFailed() const { return restoreFailed_; }

private:
    Director& director_;
    const ContextAdopter adopt_;
    bool kept_ = false;
    bool cameBack_ = false;
    bool restoreFailed_ = false;
};

}  // namespace engine
