#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"

namespace engine {

// The OpenGL ES 2 renderer. Quads arrive in drawing order and are kept in one
// vertex buffer until the texture or blend changes (or the colour mask,
// the clip or the target does); then they go to the GPU in one draw call.
//
// Alpha is straight (not premultiplied) throughout the engine. The usual
// blend (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) is applied to the colour
// channels only; the destination alpha uses (GL_ONE, GL_ONE_MINUS_SRC_ALPHA)
// so that an off-screen canvas builds up coverage (an opaque quad leaves
// alpha 1, a half-transparent one over nothing leaves 0.5). Every other
// blend pair acts on colour and alpha alike, so (GL_ZERO,
// GL_ONE_MINUS_SRC_ALPHA) with only alpha writable turns the canvas alpha
// into alpha * (1 - brush alpha).
class GLES2Renderer final : public Renderer {
public:
    static constexpr int kMaxQuadsPerBatch = 16384;  // 65536 corners: 16-bit indices

    // The context is current and will stay so; frames go to `framebuffer`.
    GLES2Renderer(uint32_t framebuffer, int viewWidth, int viewHeight);
    // Owns the context: it is made current before each use and outlives the
    // renderer's own GL objects.
    GLES2Renderer(std::unique_ptr<GraphicsContext> context, int viewWidth, int viewHeight);
    ~GLES2Renderer() override;
    GLES2Renderer(const GLES2Renderer&) = delete;
    GLES2Renderer& operator=(const GLES2Renderer&) = delete;

    // False when the shaders or buffers could not be made.
    bool valid() const { return program_ != 0; }

    // For a context with no swap to end its frames (off-screen): each
    // frame's end hands the frame's commands to the driver, as a swap would,
    // so the driver never queues more than a frame or two.
    void setFlushesEachFrame(bool flushes) { flushesEachFrame_ = flushes; }

    // After the context was lost and made again (in place, or as `context`,
    // which replaces the old one): forgets every GL object of the old
    // context, which went with it, and makes the shaders, buffers and state
    // anew; textures upload again on their next use, render targets with the
    // pixels keepRenderTargets read back.
    bool restoreContext(std::unique_ptr<GraphicsContext> context) override;
    void keepRenderTargets() override;
    void dropKeptRenderTargets() override;

    void beginFrame(int viewWidth, int viewHeight, Size designSize) override;
    void endFrame() override;

    void drawQuad(Texture2D* texture, const Quad& quad, BlendFunc blend) override;
    void drawQuads(Texture2D* texture, const std::vector<Quad>& quads, BlendFunc blend) override;
    void drawDistanceFieldQuads(Texture2D* texture, const std::vector<Quad>& quads, BlendFunc blend,
                                DistanceFieldShading shading) override;

    void setColorMask(bool red, bool green, bool blue, bool alpha) override;
    void pushScissor(const Rect& rect) override;
    void popScissor() override;

    bool readFrame(Image& out) override;

    bool beginRenderTarget(Texture2D& target) override;
    void endRenderTarget() override;
    void clearTarget(Color4F color) override;
    bool readRenderTarget(Texture2D& target, Image& out) override;

    int64_t drawCallCount() const override { return drawCalls_; }
    void resetDrawCallCount() override { drawCalls_ = 0; }

protected:
    Quad* startQuadRun(Texture2D* texture, BlendFunc blend) override;

private:
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Where drawing goes: a framebuffer, its size, and the space quads use.
    struct Target {
        uint32_t framebuffer = 0;
        int pixelsWide = 0;
        int pixelsHigh = 0;
        float spaceWidth = 1;  // the target's width in the quads' units
        float spaceHeight = 1;
        std::vector<PixelBox> scissors;
    };
    // How a batch is shaded: as pictures are, or as a distance field whose
    // range covers `screenRange` pixels of the target.
    struct Shading {
        bool distanceField = false;
        bool multiChannel = false;
        float screenRange = 1;

        bool operator==(const Shading&) const = default;
    };
    // A linked program and the uniforms it is drawn with.
    struct Program {
        uint32_t name = 0;
        int projection = -1;
        int multiChannel = -1;
        int screenRange = -1;
        uint64_t projectionSerial = 0;  // the target projection it was last given
    };
    // Shared with the release call-backs that textures keep, so a texture
    // freed after the renderer is gone does nothing.
    struct Life {
        GLES2Renderer* renderer = nullptr;
    };

    void createObjects();
    void warmUpShaderVariants();
    void uploadDecodedPictures();
    void destroyObjects();
    void applyPipelineState();
    bool makeCurrent();
    Target frameTarget() const;
    Target& currentTarget();
    void applyTarget();
    void applyScissor();
    void flush();
    // Counts the quads handed out by the open run into the pending batch,
    // and closes the run.
    void settleQuadRun();
    void useProgram(Program& program);
    void appendQuads(const Quad* quads, size_t count, uint32_t textureName, bool flipped,
                     BlendFunc blend, Shading shading);
    // Makes the pending batch the one for this texture, blend and shading,
    // drawing what was pending first if it differs. False when there is no
    // target to draw into.
    bool joinBatch(uint32_t textureName, bool flipped, BlendFunc blend, Shading shading);
    // The screen pixels that one page pixel of the quad covers, in the current target.
    float screenPixelsPerTexel(const Quad& quad, const Texture2D& texture);
    // The GL texture to draw `texture` with, uploading it first if needed;
    // 0 when it cannot be drawn.
    uint32_t textureName(Texture2D* texture);
    uint32_t uploadImage(Texture2D& texture);
    uint32_t createTargetStorage(Texture2D& texture);
    uint32_t framebufferOf(uint32_t textureName) const;
    bool fitsTexture(int width, int height);
    void adopt(Texture2D& texture, uint32_t name);
    void releaseTexture(uint32_t name, uint64_t generation);
    bool readPixels(uint32_t framebuffer, int width, int height, Image& out);
    // The framebuffer's rows as GL keeps them, bottom-up.
    std::vector<uint8_t> readRows(uint32_t framebuffer, int width, int height);

    std::unique_ptr<GraphicsContext> context_;  // first: destroyed last
    std::shared_ptr<Life> life_;
    uint64_t generation_ = 0;

    uint32_t program_ = 0;  // the picture program's name; 0 when nothing can be drawn
    Program pictureProgram_;
    Program distanceProgram_;  // name 0 when it did not build: such quads draw as pictures
    uint32_t usedProgram_ = 0;
    float projection_[4] = {1, 1, -1, -1};
    uint64_t projectionSerial_ = 1;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    uint32_t whiteTexture_ = 0;
    int maxTextureSide_ = 0;
    // A render target's storage: its texture, the framebuffer drawing into
    // it, and the texture object it belongs to (which tells the renderer
    // when it goes, through releaseTexture).
    struct TargetStorage {
        uint32_t texture = 0;
        uint32_t framebuffer = 0;
        Texture2D* owner = nullptr;
    };
    std::vector<TargetStorage> targetStorage_;

    uint32_t frameFramebuffer_ = 0;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    Size designSize_;
    bool frameDrawn_ = false;
    std::vector<Target> targets_;

    // The pending batch, uploaded as it is (four packed corners a quad).
    std::vector<Quad> quads_;
    size_t quadCount_ = 0;
    // Where a quad goes that was asked room for but cannot be drawn (its
    // texture does not upload): filled, then dropped.
    Quad undrawnQuad_;
    uint32_t batchTexture_ = 0;
    bool batchFlipped_ = false;
    BlendFunc batchBlend_;
    Shading batchShading_;

    // What GL has now, to skip redundant calls.
    uint32_t boundTexture_ = 0;
    BlendFunc appliedBlend_;
    bool blendApplied_ = false;
    bool colorMask_[4] = {true, true, true, true};

    int64_t drawCalls_ = 0;
    bool refusedTextureLogged_ = false;
    bool variantsWarmed_ = false;
    bool flushesEachFrame_ = false;
};

}  // namespace engine
