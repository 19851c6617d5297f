#include "engine/render/HeadlessRenderer.h"

#include <GLES2/gl2.h>

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/EglContext.h"
#include "engine/render/GLES2Renderer.h"

namespace engine {
namespace {

// The GLES2 renderer on an off-screen context. There is no swap to end a
// frame, and a driver that is never flushed keeps every frame's commands,
// and the buffers they read, until something reads the framebuffer back:
// memory grows by each frame and frame times leave out the drawing. So the
// end of each frame flushes the context it was drawn in, which the frame's
// beginning made current.
class HeadlessRenderer final : public Renderer {
public:
    HeadlessRenderer(std::unique_ptr<EglContext> context, int viewWidth, int viewHeight)
        : renderer_(std::make_unique<GLES2Renderer>(std::move(context), viewWidth, viewHeight)) {}

    bool valid() const { return renderer_->valid(); }

    void beginFrame(int viewWidth, int viewHeight, Size designSize) override {
        renderer_->beginFrame(viewWidth, viewHeight, designSize);
    }
    void endFrame() override {
        renderer_->endFrame();
        glFlush();
    }
    void drawQuad(Texture2D* texture, const Quad& quad, BlendFunc blend) override {
        renderer_->drawQuad(texture, quad, blend);
    }
    void drawQuads(Texture2D* texture, const std::vector<Quad>& quads, BlendFunc blend) override {
        renderer_->drawQuads(texture, quads, blend);
    }
    void drawDistanceFieldQuads(Texture2D* texture, const std::vector<Quad>& quads, BlendFunc blend,
                                DistanceFieldShading shading) override {
        renderer_->drawDistanceFieldQuads(texture, quads, blend, shading);
    }
    void setColorMask(bool red, bool green, bool blue, bool alpha) override {
        renderer_->setColorMask(red, green, blue, alpha);
    }
    void pushScissor(const Rect& rect) override { renderer_->pushScissor(rect); }
    void popScissor() override { renderer_->popScissor(); }
    bool readFrame(Image& out) override { return renderer_->readFrame(out); }
    bool beginRenderTarget(Texture2D& target) override {
        return renderer_->beginRenderTarget(target);
    }
    void endRenderTarget() override { renderer_->endRenderTarget(); }
    void clearTarget(Color4F color) override { renderer_->clearTarget(color); }
    bool readRenderTarget(Texture2D& target, Image& out) override {
        return renderer_->readRenderTarget(target, out);
    }
    void keepRenderTargets() override { renderer_->keepRenderTargets(); }
    void dropKeptRenderTargets() override { renderer_->dropKeptRenderTargets(); }
    bool restoreContext(std::unique_ptr<GraphicsContext> context) override {
        return renderer_->restoreContext(std::move(context));
    }
    int64_t drawCallCount() const override { return renderer_->drawCallCount(); }
    void resetDrawCallCount() override { renderer_->resetDrawCallCount(); }

private:
    std::unique_ptr<GLES2Renderer> renderer_;
};

}  // namespace

std::unique_ptr<Renderer> makeHeadlessRenderer(int viewWidth, int viewHeight) {
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::create(viewWidth, viewHeight, &error);
    if (!context) {
        logMessage("headless graphics unavailable: %s", error.c_str());
        return nullptr;
    }
    auto renderer = std::make_unique<HeadlessRenderer>(std::move(context), viewWidth, viewHeight);
    if (!renderer->valid()) {
        logMessage("headless graphics unavailable: the renderer's shaders failed");
        return nullptr;
    }
    return renderer;
}

}  // namespace engine
