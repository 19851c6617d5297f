#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GraphicsContext.h"

namespace engine {

class Texture2D;
struct Image;

// A corner of a textured quad, in the space the current target draws in
// (design points for the frame, canvas pixels for a render texture).
struct QuadVertex {
    Vec2 position;
    float u = 0;
    float v = 0;
    Color4B color;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    QuadVertex corners[4];
};

// How a distance-field page is turned into coverage: the distance to the
// glyph's edge is kept in alpha, or as the median of red, green and blue;
// `range` is the span of the field in page pixels (0.5 is the edge).
struct DistanceFieldShading {
    bool multiChannel = false;
    float range = 4;

    constexpr bool operator==(const DistanceFieldShading&) const = default;
};

// What nodes draw through. The scene walk emits quads in drawing order; the
// GLES2 implementation batches consecutive quads that share texture, blend
// and colour mask into one draw call.
class Renderer {
public:
    virtual ~Renderer() = default;

    // The frame: the design space (width x height points, origin bottom-left)
    // is stretched over the whole view of viewWidth x viewHeight pixels.
    virtual void beginFrame(int viewWidth, int viewHeight, Size designSize) = 0;
    virtual void endFrame() = 0;

    // `texture` null draws a solid quad in the vertex colours.
    virtual void drawQuad(Texture2D* texture, const Quad& quad, BlendFunc blend) = 0;
    // Room for one quad at the end of what is pending, for a caller that
    // builds its quad in place rather than copying it in: the caller fills
    // every field of every corner before its next call to the renderer, and
    // the quad is drawn as drawQuad would draw it. Null when this renderer
    // takes quads only through drawQuad (or not this texture's that way).
    // Consecutive quads of one texture and blend are handed out here,
    // without a call, from the run of room the renderer left open.
    Quad* appendQuad(Texture2D* texture, BlendFunc blend) {
        if (texture == runTexture_ && blend == runBlend_ && runNext_ != runEnd_)
            return runNext_++;
        return startQuadRun(texture, blend);
    }
    // A batch of quads with one texture and blend, drawn in one call (particles).
    virtual void drawQuads(Texture2D* texture, const std::vector<Quad>& quads, BlendFunc blend) = 0;
    // Quads of a distance-field page, drawn with an edge as sharp as the
    // screen allows at any scale; the vertex colour's alpha scales the
    // coverage. A renderer without the shader draws them as plain quads.
    virtual void drawDistanceFieldQuads(Texture2D* texture, const std::vector<Quad>& quads,
                                        BlendFunc blend, DistanceFieldShading /*shading*/) {
        drawQuads(texture, quads, blend);
    }

    virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
    // Clipping to a rectangle in the current target's space; nested clips intersect.
    virtual void pushScissor(const Rect& rect) = 0;
    virtual void popScissor() = 0;

    // Reads the last finished frame as RGBA rows from the top down, opaque as
    // the screen shows it.
    virtual bool readFrame(struct Image& out) = 0;

    // Off-screen drawing into a render-target texture (Texture2D::createRenderTarget).
    // Until the matching end, quads are in the target's pixels (origin
    // bottom-left) and land in its texture; the end draws what is pending and
    // returns to the previous target. Targets nest.
    virtual bool beginRenderTarget(Texture2D& /*target*/) { return false; }
    virtual void endRenderTarget() {}
    // Fills the current target with a colour, ignoring clips and the colour mask.
    virtual void clearTarget(Color4F /*color*/) {}
    // The target's pixels as RGBA rows from the top down.
    virtual bool readRenderTarget(Texture2D& /*target*/, Image& /*out*/) { return false; }

    // The graphics context may be lost from now on (the app leaves the
    // foreground): every render target's pixels are read back and kept, so
    // that a context made again can be given them.
    virtual void keepRenderTargets() {}
    // The context was not lost after all: the kept pixels are let go.
    virtual void dropKeptRenderTargets() {}
    // The context was lost and `context` made in its place (null: the same
    // one, made again): the renderer's shaders, buffers and state are made
    // anew; textures upload again from their pictures on their next use,
    // render targets with the pixels kept for them. False when nothing can
    // be drawn in the new context.
    virtual bool restoreContext(std::unique_ptr<GraphicsContext> /*context*/) { return false; }

    // Draw calls issued since the counter was last reset (tests and benchmarks).
    virtual int64_t drawCallCount() const = 0;
    virtual void resetDrawCallCount() = 0;

protected:
    // appendQuad when the open run does not serve: the room for this quad,
    // after which the renderer may open a run for more of the same (null, as
    // appendQuad's).
    virtual Quad* startQuadRun(Texture2D* /*texture*/, BlendFunc /*blend*/) { return nullptr; }
    // Quads of `texture` and `blend` go from `next` up to `end`, which lie in
    // the renderer's pending batch; it closes the run (quadRunNext tells how
    // far it went) before it does anything else with that batch.
    void openQuadRun(Texture2D* texture, BlendFunc blend, Quad* next, Quad* end) {
        runTexture_ = texture;
        runBlend_ = blend;
        runNext_ = next;
        runEnd_ = end;
    }
    void closeQuadRun() { openQuadRun(nullptr, {}, nullptr, nullptr); }
    Quad* quadRunNext() const { return runNext_; }

private:
    Texture2D* runTexture_ = nullptr;
    BlendFunc runBlend_;
    Quad* runNext_ = nullptr;
    Quad* runEnd_ = nullptr;
};

}  // namespace engine
