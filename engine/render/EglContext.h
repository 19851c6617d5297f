#pragma once

#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace engine {

// A headless OpenGL ES 2 context: EGL on Mesa's surfaceless platform (no
// display server), drawing the frame into a framebuffer object of the view
// size so it can be read back.
class EglContext final : public GraphicsContext {
public:
    // Null, with the reason in `error`, when EGL or the platform is missing.
    static std::unique_ptr<EglContext> create(int viewWidth, int viewHeight, std::string* error);
    ~EglContext() override;
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent() override;
    uint32_t framebuffer() const override { return framebuffer_; }
    void resizeView(int width, int height) override;

private:
    EglContext() = default;
    bool createView(int width, int height, std::string* error);

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    uint32_t framebuffer_ = 0;
    uint32_t colorTexture_ = 0;
};

}  // namespace engine
