// A lost graphics context: the context is destroyed and a new one made, as a
// phone does to an app in the background, and the next frame must draw the
// same picture: pictures uploaded again, shaders and buffers made again,
// and what only the GPU held (a render texture's canvas) put back.
#include <memory>
#include <string>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/EglContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/render/HeadlessEngine.h"

namespace render_test {
namespace {

using engine::RenderTexture;
using engine::Sprite;

class ContextLossTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        engine.assetRoots().setRoots({QUENNA_ASSET_FIXTURES});
        engine::Scene* scene = engine::Scene::create();
        // A decoded picture, a picture from the asset folder, a solid
        // rectangle and a canvas painted off-screen.
        Sprite* red = Sprite::createWithTexture(solidTexture(100, 80, kRed));
        red->setPosition(120, 200);
        scene->addChild(red);
        Sprite* file = Sprite::create("twins.png");
        ASSERT_NE(file, nullptr);
        file->setPosition(320, 700);
        file->setScale(4);
        scene->addChild(file);
        Sprite* solid = Sprite::create();
        solid->setTextureRect({0, 0, 60, 60});
        solid->setColor({0, 0, 255});
        solid->setPosition(520, 200);
        scene->addChild(solid);
        canvas = RenderTexture::create(64, 32);
        Sprite* stripe = Sprite::createWithTexture(solidTexture(64, 16, kGreen));
        stripe->setPosition(32, 24);
        canvas->beginWithClear(1, 1, 1, 1);
        canvas->drawNode(stripe);
        canvas->end();
        canvas->setPosition(320, 400);
        canvas->setScale(3);
        scene->addChild(canvas);
        engine.director().runWithScene(scene);
    }

    // Destroys the context the renderer draws with and gives it a new one.
    bool loseAndRemakeContext() {
        std::string error;
        std::unique_ptr<engine::EglContext> fresh = engine::EglContext::create(640, 960, &error);
        EXPECT_NE(fresh, nullptr) << error;
        return fresh && engine.director().graphicsContextRestored(std::move(fresh));
    }

    RenderTexture* canvas = nullptr;
};

TEST_F(ContextLossTest, TheNextFrameDrawsTheSamePicture) {
    const Image before = drawAndRead();
    int toldOfForeground = 0;
    engine.director().addComeToForegroundListener([&] { ++toldOfForeground; });

    engine.director().preserveGraphics();
    ASSERT_TRUE(loseAndRemakeContext());

    EXPECT_EQ(toldOfForeground, 1);
    const Image after = drawAndRead();
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    EXPECT_TRUE(after.pixels == before.pixels) << "the frame differs after the context was lost";
    // The canvas is still white and green where it was painted.
    EXPECT_TRUE(colorNear(pixelAt(after, 320, 400 + 30), kGreen, 0));
    EXPECT_TRUE(colorNear(pixelAt(after, 320, 400 - 30), kWhite, 0));
}

TEST_F(ContextLossTest, CanvasesTakeNewDrawingAfterTheLoss) {
    engine.director().preserveGraphics();
    ASSERT_TRUE(loseAndRemakeContext());
    Sprite* dot = Sprite::createWithTexture(solidTexture(8, 8, kBlue));
    dot->setPosition(4, 4);
    canvas->begin();
    canvas->drawNode(dot);
    canvas->end();
    Image pixels;
    ASSERT_TRUE(canvas->readPixels(pixels));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 2, 2), kBlue, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 30, 10), kWhite, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 30, 28), kGreen, 0));
}

// Coming back with the context intact: nothing read back is kept, and the
// canvas goes on as it was.
TEST_F(ContextLossTest, AContextThatWasNotLostKeepsItsCanvas) {
    const Image before = drawAndRead();
    engine.director().preserveGraphics();
    EXPECT_FALSE(canvas->getTexture()->keptPixels.empty());
    engine.director().forgetPreservedGraphics();
    EXPECT_TRUE(canvas->getTexture()->keptPixels.empty());
    EXPECT_TRUE(drawAndRead().pixels == before.pixels);
}

TEST(ContextLossWithoutRenderer, IsNotRestored) {
    engine::Engine engine;
    int told = 0;
    engine.director().addComeToForegroundListener([&] { ++told; });
    engine.director().preserveGraphics();
    EXPECT_FALSE(engine.director().graphicsContextRestored(nullptr));
    EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace render_test
