// The renderer's own duties: batching, clips, returning from an off-screen
// target, blends on the destination alpha, and textures that outlive it.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/render/HeadlessEngine.h"

namespace render_test {
namespace {

using engine::BlendFunc;
using engine::Quad;
using engine::Rect;
using engine::Scene;
using engine::Sprite;
using engine::Texture2D;

// Corners go bottom-left, bottom-right, top-left, top-right, all in one colour. The tests often
// pass a null texture with such a quad, which then shows that colour alone.
Quad quadOver(const Rect& rect, Color4B color) {
    Quad quad;
    const engine::Vec2 corners[4] = {{rect.minX(), rect.minY()},
                                     {rect.maxX(), rect.minY()},
                                     {rect.minX(), rect.maxY()},
                                     {rect.maxX(), rect.maxY()}};
    const float us[4] = {0, 1, 0, 1};
    // v is 1 along the bottom edge because a picture's first row is its top one.
    const float vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i)
        quad.corners[i] = {corners[i], us[i], vs[i], color};
    return quad;
}

class RendererTest : public HeadlessEngineTest {
protected:
    // Drives the renderer without the director. View and design space have the same size, so quad
    // coordinates are pixels. Each call needs a matching endFrame, directly or through endAndRead.
    void beginFrame() { renderer().beginFrame(640, 960, {640, 960}); }
    Image endAndRead() {
        // Quads may still be waiting in a batch, and ending the frame sends them out, so this must
        // come before the reading.
        renderer().endFrame();
        Image frame;
        EXPECT_TRUE(renderer().readFrame(frame));
        return frame;
    }
    // A scene of `count` sprites in a row, the i-th showing textures[i % size].
    int64_t drawCallsFor(const std::vector<Texture2D*>& textures, int count) {
        Scene* scene = Scene::create();
        for (int i = 0; i < count; ++i) {
            Sprite* sprite = Sprite::createWithTexture(textures[i % textures.size()]);
            // The step of 12 keeps sprites 8 wide from touching.
            sprite->setPosition(10.0f + 12 * i, 100);
            scene->addChild(sprite);
        }
        engine.director().runWithScene(scene);
        // A test may call this helper more than once, so the new scene is made current before
        // counting starts.
        engine.director().applyPendingScene();
        // Reset last, so that the count covers just the one frame drawn below.
        renderer().resetDrawCallCount();
        engine.director().drawFrame();
        return renderer().drawCallCount();
    }
};

TEST_F(RendererTest, QuadsSharingTextureAndBlendGoOutInOneDrawCall) {
    Texture2D* first = solidTexture(8, 8, kRed);
    Texture2D* second = solidTexture(8, 8, kBlue);
    EXPECT_EQ(drawCallsFor({first}, 50), 1);
    // Alternating textures change at every sprite, so none can share a batch with its neighbour
    // and 50 sprites take 50 calls.
    EXPECT_EQ(drawCallsFor({first, second}, 50), 50);
}

TEST_F(RendererTest, BlendChangesAndColourLayersBreakTheBatch) {
    Texture2D* texture = solidTexture(8, 8, kRed);
    Scene* scene = Scene::create();
    Sprite* normal = Sprite::createWithTexture(texture);
    Sprite* additive = Sprite::createWithTexture(texture);
    additive->setBlendFunc(BlendFunc::additive());
    scene->addChild(normal);
    scene->addChild(additive);
    scene->addChild(engine::LayerColor::create({0, 0, 0, 10}));
    scene->addChild(Sprite::createWithTexture(texture));
    engine.director().runWithScene(scene);
    renderer().resetDrawCallCount();
    engine.director().drawFrame();
    // One call each for the normal sprite, the additive one, the layer and the last sprite. The
    // last matches the first in texture and blend but cannot join it, since drawing order has to
    // be kept.
    EXPECT_EQ(renderer().drawCallCount(), 4);
}

TEST_F(RendererTest, ManyQuadsOfOneTextureSplitOnlyAtTheBatchCapacity) {
    // The first call holds a full batch and the second the 10 quads left over. The single quad
    // drawn afterwards must join those 10; if it opened a batch of its own there would be three
    // calls.
    const int count = engine::GLES2Renderer::kMaxQuadsPerBatch + 10;
    // All the quads lie on the same spot, as only the number of calls matters here.
    const std::vector<Quad> quads(count, quadOver({0, 0, 4, 4}, kWhite));
    beginFrame();
    renderer().resetDrawCallCount();
    renderer().drawQuads(nullptr, quads, BlendFunc::alphaBlend());
    renderer().drawQuad(nullptr, quads.front(), BlendFunc::alphaBlend());
    renderer().endFrame();
    EXPECT_EQ(renderer().drawCallCount(), 2);
}

TEST_F(RendererTest, QuadsBuiltInPlaceShareTheBatchWithCopiedOnesInDrawingOrder) {
    beginFrame();
    renderer().resetDrawCallCount();
    *renderer().appendQuad(nullptr, BlendFunc::alphaBlend()) = quadOver({0, 0, 20, 20}, kRed);
    // Overlaps the red quad from x = 10 to 20 and is copied in between two quads written in place.
    // Green at (15, 5) shows that both ways of adding a quad keep one common order.
    renderer().drawQuad(nullptr, quadOver({10, 0, 20, 20}, kGreen), BlendFunc::alphaBlend());
    *renderer().appendQuad(nullptr, BlendFunc::alphaBlend()) = quadOver({20, 0, 20, 20}, kBlue);
    *renderer().appendQuad(nullptr, BlendFunc::alphaBlend()) = quadOver({100, 0, 20, 20}, kWhite);
    const Image frame = endAndRead();
    EXPECT_EQ(renderer().drawCallCount(), 1);
    EXPECT_TRUE(colorNear(pixelAt(frame, 5, 5), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, 15, 5), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(frame, 35, 5), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(frame, 110, 5), kWhite));
}

TEST_F(RendererTest, AQuadBuiltInPlaceIsDrawnUnderTheStateItWasAskedUnder) {
    // Each change of state draws what is pending first: the red quad with
    // every channel writable, unclipped, then green with red only masked out.
    beginFrame();
    *renderer().appendQuad(nullptr, BlendFunc::alphaBlend()) = quadOver({0, 0, 20, 20}, kRed);
    // The clip is pushed and popped with nothing drawn in between. Were the red quad sent out only
    // now, under the clip, its pixel at (15, 15) would be cut off and stay black.
    renderer().pushScissor({0, 0, 10, 10});
    renderer().popScissor();
    *renderer().appendQuad(nullptr, BlendFunc::alphaBlend()) = quadOver({40, 0, 20, 20}, kRed);
    // The mask stays on until the frame ends, so the green quad is drawn without writing red.
    // Green over the kept red gives yellow at (50, 10); had the earlier red quad gone out under
    // the mask as well, the pixel would be plain green.
    renderer().setColorMask(false, true, true, true);
    *renderer().appendQuad(nullptr, BlendFunc::alphaBlend()) = quadOver({40, 0, 20, 20}, kGreen);
    const Image frame = endAndRead();
    EXPECT_TRUE(colorNear(pixelAt(frame, 15, 15), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, 50, 10), {255, 255, 0, 255}));
}

TEST_F(RendererTest, SpritesBuiltInPlaceSplitOnlyAtTheBatchCapacity) {
    Texture2D* texture = solidTexture(8, 8, kRed);
    // Exactly a full batch still takes one call, and a single sprite more starts the second.
    EXPECT_EQ(drawCallsFor({texture}, engine::GLES2Renderer::kMaxQuadsPerBatch), 1);
    EXPECT_EQ(drawCallsFor({texture}, engine::GLES2Renderer::kMaxQuadsPerBatch + 1), 2);
}

TEST_F(RendererTest, NestedClipsIntersectAndPoppingRestoresTheOuterClip) {
    beginFrame();
    renderer().pushScissor({100, 100, 200, 200});
    // The outer clip spans 100 to 300 on both axes and this one 200 to 400, so only 200 to 300 is
    // left for the white quad, which is as large as the view.
    renderer().pushScissor({200, 200, 200, 200});
    renderer().drawQuad(nullptr, quadOver({0, 0, 640, 960}, kWhite), BlendFunc::alphaBlend());
    renderer().popScissor();
    // With the outer clip back, this quad shows only for x from 100 to 300 and y from 100 to 150.
    // That is why (150, 120) is red and (50, 120), under the same quad, stays black.
    renderer().drawQuad(nullptr, quadOver({0, 0, 640, 150}, kRed), BlendFunc::alphaBlend());
    renderer().popScissor();
    renderer().drawQuad(nullptr, quadOver({600, 900, 40, 60}, kBlue), BlendFunc::alphaBlend());
    const Image frame = endAndRead();
    EXPECT_TRUE(colorNear(pixelAt(frame, 250, 250), kWhite, 0));  // inside both clips
    EXPECT_TRUE(colorNear(pixelAt(frame, 199, 250), kBlack, 0));  // inside the outer only
    EXPECT_TRUE(colorNear(pixelAt(frame, 300, 300), kBlack, 0));  // edge excluded
    EXPECT_TRUE(colorNear(pixelAt(frame, 150, 120), kRed, 0));    // outer clip again
    EXPECT_TRUE(colorNear(pixelAt(frame, 50, 120), kBlack, 0));
    EXPECT_TRUE(colorNear(pixelAt(frame, 620, 930), kBlue, 0));  // no clip left
}

TEST_F(RendererTest, ColourMaskKeepsMaskedChannels) {
    beginFrame();
    renderer().drawQuad(nullptr, quadOver({0, 0, 640, 960}, {0, 0, 200, 255}),
                        BlendFunc::alphaBlend());
    // Only red and alpha are written from here on. The second quad brings red 100, while its green
    // 100 and blue 0 are held back, so the left half ends as (100, 0, 200).
    renderer().setColorMask(true, false, false, true);
    renderer().drawQuad(nullptr, quadOver({0, 0, 320, 960}, {100, 100, 0, 255}),
                        BlendFunc::alphaBlend());
    // Changing the mask must draw the waiting quad first, or it would go out with all its
    // channels.
    renderer().setColorMask(true, true, true, true);
    const Image frame = endAndRead();
    EXPECT_TRUE(colorNear(pixelAt(frame, 100, 100), {100, 0, 200, 255}, 0));
    EXPECT_TRUE(colorNear(pixelAt(frame, 400, 100), {0, 0, 200, 255}, 0));
}

TEST_F(RendererTest, FrameDrawingResumesAfterAnOffScreenTarget) {
    engine::RefPtr<Texture2D> canvas = Texture2D::createRenderTarget(16, 16, "canvas");
    beginFrame();
    renderer().drawQuad(nullptr, quadOver({0, 0, 100, 100}, kRed), BlendFunc::alphaBlend());
    // The red quad may still be waiting at this point and has to reach the frame before the target
    // changes.
    ASSERT_TRUE(renderer().beginRenderTarget(*canvas));
    renderer().drawQuad(nullptr, quadOver({0, 0, 8, 8}, kGreen), BlendFunc::alphaBlend());
    renderer().endRenderTarget();
    // Lies far outside a 16 x 16 area, so it appears only if the frame's own viewport and
    // projection are back in force.
    renderer().drawQuad(nullptr, quadOver({500, 800, 100, 100}, kBlue), BlendFunc::alphaBlend());
    const Image frame = endAndRead();
    EXPECT_TRUE(colorNear(pixelAt(frame, 50, 50), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(frame, 550, 850), kBlue, 0));
    EXPECT_TRUE(colorNear(pixelAt(frame, 4, 4), kRed, 0));  // the canvas quad stayed off screen

    Image pixels;
    ASSERT_TRUE(renderer().readRenderTarget(*canvas, pixels));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 2, 2), kGreen, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 12, 12), {0, 0, 0, 0}, 0));  // new canvases are clear
}

// One blend drawn into a cleared canvas. The expected colour is the canvas's own content, so its
// alpha is checked as well as its colour.
struct AlphaCase {
    const char* name;
    BlendFunc blend;
    uint8_t sourceAlpha;
    Color4B expected;  // white quad over a transparent canvas
};

TEST_F(RendererTest, DestinationAlphaAccumulatesUnderTheUsualBlendOnly) {
    // At source alpha 128 the white quad gives colour 255 * 128 / 255 = 128. The usual blend adds
    // the source alpha whole and keeps 128, while the additive one scales it by itself: 128 * 128
    // / 255 is about 64.
    const std::vector<AlphaCase> cases = {
        // Colour by source alpha, alpha by (ONE, ONE_MINUS_SRC_ALPHA).
        {"usual blend", BlendFunc::alphaBlend(), 128, {128, 128, 128, 128}},
        {"usual blend, opaque", BlendFunc::alphaBlend(), 255, kWhite},
        // Other pairs act on alpha as on colour: 0.5 * 0.5.
        {"additive", BlendFunc::additive(), 128, {128, 128, 128, 64}},
        {"replace", {engine::blend::kOne, engine::blend::kZero}, 128, {255, 255, 255, 128}},
    };
    engine::RefPtr<Texture2D> canvas = Texture2D::createRenderTarget(8, 8, "canvas");
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(renderer().beginRenderTarget(*canvas));
        // All cases share one canvas, so without this clear each would blend over the result of
        // the one before.
        renderer().clearTarget({0, 0, 0, 0});
        renderer().drawQuad(nullptr, quadOver({0, 0, 8, 8}, {255, 255, 255, c.sourceAlpha}),
                            c.blend);
        renderer().endRenderTarget();
        Image pixels;
        ASSERT_TRUE(renderer().readRenderTarget(*canvas, pixels));
        // The default tolerance leaves room for rounding, as in the 64.25 of the additive case.
        EXPECT_TRUE(colorNear(pixelAt(pixels, 4, 4), c.expected));
    }
}

TEST_F(RendererTest, TextureWithTooFewPixelsIsSkipped) {
    // A 16 x 16 picture needs 16 * 16 * 4 = 1024 bytes and this one has 10. The quad is white, so
    // falling back to its plain colour would show at (50, 50); black proves the draw was dropped.
    Image broken{16, 16, std::vector<uint8_t>(10, 255)};
    Texture2D* texture = Texture2D::createWithImage(std::move(broken), "broken");
    beginFrame();
    renderer().drawQuad(texture, quadOver({0, 0, 100, 100}, kWhite), BlendFunc::alphaBlend());
    const Image frame = endAndRead();
    EXPECT_TRUE(colorNear(pixelAt(frame, 50, 50), kBlack, 0));
}

// A texture kept past its engine is drawn again by the next one: the new
// renderer uploads it afresh, and freeing it after both are gone is safe.
TEST(RendererLifetimeTest, TexturesOutliveTheirRendererAndUploadAgain) {
    // Declared outside the loop, so this reference keeps the texture alive when each pass destroys
    // its engine.
    engine::RefPtr<Texture2D> texture;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first engine" : "second engine");
        engine::Engine engine;
        engine.setLogsToStandardError(false);
        engine.setRendererFactory([] { return engine::makeHeadlessRenderer(64, 64); });
        engine.director().setFrameSize({64, 64});
        engine.director().setDesignResolutionSize(64, 64, engine::ResolutionPolicy::ExactFit);
        ASSERT_NE(engine.renderer(), nullptr) << "no headless EGL context";
        // Made in the first pass only. The second engine gets the same object, and can upload it
        // because a picture made in memory keeps its pixels after the first upload.
        if (!texture)
            texture = solidTexture(8, 8, {10, 200, 30, 255});
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        // The middle of the 64 x 64 view. The 8 x 8 picture covers 28 to 36 on both axes, so the
        // sample at (32, 32) falls well within it.
        sprite->setPosition(32, 32);
        scene->addChild(sprite);
        engine.director().runWithScene(scene);
        ASSERT_TRUE(engine.director().drawFrame());
        Image frame;
        ASSERT_TRUE(engine.renderer()->readFrame(frame));
        EXPECT_TRUE(colorNear(pixelAt(frame, 32, 32), {10, 200, 30, 255}, 0));
    }
    texture.reset();
}

}  // namespace
}  // namespace render_test
