#pragma once

#include <cstdint>

namespace engine {

// A live OpenGL ES 2 context and the framebuffer that shows its frames. The
// renderer makes it current before each use, so a process may hold several.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    virtual bool makeCurrent() = 0;
    // The framebuffer the frame is drawn into (0 for a window's own).
    virtual uint32_t framebuffer() const = 0;
    // The view changed size; an off-screen view grows or shrinks its storage.
    virtual void resizeView(int /*width*/, int /*height*/) {}
};

}  // namespace engine
