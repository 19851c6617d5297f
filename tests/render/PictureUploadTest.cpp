// Pictures on the GPU: a picture read from the assets lets its decoded
// pixels go once uploaded (a picture made in memory keeps them), and a
// decoded picture nothing drew yet is uploaded after a frame's drawing
// without adding a draw call or changing what the frame shows.
#include <string>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/render/HeadlessEngine.h"

namespace render_test {
namespace {

using engine::Sprite;

class PictureUploadTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        engine.assetRoots().setRoots({QUENNA_ASSET_FIXTURES});
        scene = engine::Scene::create();
        engine.director().runWithScene(scene);
    }

    engine::Scene* scene = nullptr;
};

TEST_F(PictureUploadTest, PixelsFromTheAssetsGoOnceOnTheGpuAndInMemoryOnesStay) {
    Sprite* file = Sprite::create("twins.png");
    ASSERT_NE(file->getTexture(), nullptr);
    file->setPosition(160, 480);
    file->setScale(4);
    scene->addChild(file);
    Sprite* made = Sprite::createWithTexture(solidTexture(40, 40, kRed));
    made->setPosition(480, 480);
    scene->addChild(made);
    const Image first = drawAndRead();

    EXPECT_TRUE(file->getTexture()->image().empty());
    EXPECT_FALSE(made->getTexture()->image().empty());
    EXPECT_TRUE(colorNear(pixelAt(first, 480, 480), kRed));
    EXPECT_TRUE(drawAndRead().pixels == first.pixels) << "the GPU's copy is drawn again";
}

TEST_F(PictureUploadTest, ADecodedPictureNothingDrewIsUploadedWithoutADrawCall) {
    scene->addChild(Sprite::createWithTexture(solidTexture(40, 40, kGreen)));
    engine::Texture2D* waiting = engine.textureCache().addImage("twins.png");
    ASSERT_NE(waiting, nullptr);
    waiting->retain();
    ASSERT_FALSE(waiting->image().empty());  // decoded, not drawn

    renderer().resetDrawCallCount();
    drawAndRead();
    EXPECT_EQ(renderer().drawCallCount(), 1);
    EXPECT_NE(waiting->gpuName, 0u);
    EXPECT_TRUE(waiting->image().empty());

    // Shown later, it draws as the file's pixels say.
    Sprite* shown = Sprite::createWithTexture(waiting);
    shown->setAnchorPoint({0, 0});
    scene->addChild(shown);
    const Image after = drawAndRead();
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = engine.assetRoots().readFile("twins.png", &error);
    ASSERT_TRUE(bytes) << error;
    const std::optional<Image> decoded = engine::decodePng(bytes->data(), bytes->size(), &error);
    ASSERT_TRUE(decoded) << error;
    int checked = 0;
    for (int y = 0; y < decoded->height; ++y) {
        for (int x = 0; x < decoded->width; ++x) {
            const uint8_t* texel = decoded->pixels.data() + (y * decoded->width + x) * 4;
            if (texel[3] != 255)
                continue;
            EXPECT_TRUE(colorNear(pixelAt(after, x, decoded->height - 1 - y),
                                  {texel[0], texel[1], texel[2], 255}))
                << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    waiting->release();
}

}  // namespace
}  // namespace render_test
