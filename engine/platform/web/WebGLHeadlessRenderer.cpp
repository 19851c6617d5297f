// The headless runner's renderer in a web page: a WebGL context on the
// page's canvas, drawing each frame into a framebuffer object of the view
// size so that it can be read back, as the desktop's EGL context does. Under
// node there is no page, so no renderer, and the runner draws nothing.
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/HeadlessRenderer.h"

namespace engine {
namespace {

constexpr char kCanvas[] = "#canvas";

// The typeof test comes first because naming an undeclared `document` outright would throw under
// node.
EM_JS(bool, pageHasCanvas, (),
      { return typeof document != "undefined" && document.querySelector("#canvas") != null; });

// Owns a WebGL context and the texture and framebuffer made in it. The steps in create() have an
// order: the context must be current before createView, as GL calls go to whichever context is
// current.
class WebGLViewContext final : public GraphicsContext {
public:
    static std::unique_ptr<WebGLViewContext> create(int width, int height) {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 1;
        attributes.antialias = false;
        attributes.premultipliedAlpha = false;
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
            emscripten_webgl_create_context(kCanvas, &attributes);
        // Emscripten reports failure as zero or a negative error code, so a plain test for zero
        // would let errors through.
        if (handle <= 0)
            return nullptr;
        // From here the object owns the handle: if either step below fails, its destructor
        // destroys the context.
        std::unique_ptr<WebGLViewContext> context(new WebGLViewContext(handle));
        if (!context->makeCurrent() || !context->createView(width, height))
            return nullptr;
        return context;
    }

    ~WebGLViewContext() override {
        // The names mean something in this context alone, so they are deleted only when it could
        // be made current. GL ignores a name of 0, as left by a create() that stopped early.
        if (makeCurrent()) {
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteTextures(1, &colorTexture_);
        }
        emscripten_webgl_destroy_context(handle_);
    }
    WebGLViewContext(const WebGLViewContext&) = delete;
    WebGLViewContext& operator=(const WebGLViewContext&) = delete;

    bool makeCurrent() override {
        return emscripten_webgl_get_current_context() == handle_ ||
               emscripten_webgl_make_context_current(handle_) == EMSCRIPTEN_RESULT_SUCCESS;
    }

    uint32_t framebuffer() const override { return framebuffer_; }

    // Gives the same texture name new storage, so its attachment to the framebuffer stays and
    // framebuffer() does not change. The old contents are lost, and texture unit state is left
    // with nothing bound.
    void resizeView(int width, int height) override {
        if (width <= 0 || height <= 0 || !makeCurrent())
            return;
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

private:
    explicit WebGLViewContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle) : handle_(handle) {}

    // The texture gets its storage before the completeness test, since an attachment without a
    // size is incomplete. That is also how a width or height of 0 makes create() return null:
    // resizeView leaves the texture without storage.
    bool createView(int width, int height) {
        glGenTextures(1, &colorTexture_);
        glGenFramebuffers(1, &framebuffer_);
        resizeView(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_,
                               0);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle_;
    GLuint framebuffer_ = 0;
    GLuint colorTexture_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> makeHeadlessRenderer(int viewWidth, int viewHeight) {
    if (!pageHasCanvas())
        return nullptr;
    std::unique_ptr<WebGLViewContext> context = WebGLViewContext::create(viewWidth, viewHeight);
    if (!context) {
        logMessage("headless graphics unavailable: no WebGL context on the page's canvas");
        return nullptr;
    }
    // The renderer takes the context over, so dropping an invalid renderer below drops the context
    // with it.
    auto renderer = std::make_unique<GLES2Renderer>(std::move(context), viewWidth, viewHeight);
    if (!renderer->valid()) {
        logMessage("headless graphics unavailable: the renderer's shaders failed");
        return nullptr;
    }
    return renderer;
}

}  // namespace engine
