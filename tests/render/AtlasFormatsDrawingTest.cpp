// Frames of the same sheet packed in the classic and the format-3 key sets
// come out on screen pixel for pixel alike.
#include <string>
#include <vector>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/render/HeadlessEngine.h"

namespace render_test {
namespace {

class AtlasFormatsDrawingTest : public HeadlessEngineTest {
protected:
    // Each frame of the atlas drawn four times its size, side by side.
    Image drawFramesOf(const std::string& atlas) {
        engine::SpriteFrameCache& frames = engine.spriteFrameCache();
        frames.removeSpriteFrames();
        EXPECT_TRUE(frames.addSpriteFramesWithFile(atlas));
        engine::Scene* scene = engine::Scene::create();
        float x = 80;
        for (const char* name : {"hat.png", "cap.png", "leaf.png", "star.png"}) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
            sprite->setScale(4);
            sprite->setPosition(x, 480);
            scene->addChild(sprite);
            x += 150;
        }
        engine.director().runWithScene(scene);
        engine.director().applyPendingScene();
        return drawAndRead();
    }
};

TEST_F(AtlasFormatsDrawingTest, Format3FramesDrawLikeTheirFormat2Twins) {
    engine.assetRoots().setRoots({QUENNA_ASSET_FIXTURES});
    const Image classic = drawFramesOf("twins-format2.plist");
    const Image format3 = drawFramesOf("twins-format3.plist");
    ASSERT_EQ(classic.pixels.size(), format3.pixels.size());
    EXPECT_TRUE(classic.pixels == format3.pixels);
    // Something of every frame is shown: the sheet has no black pixel.
    for (const int x : {80, 230, 380, 530})
        EXPECT_FALSE(colorNear(pixelAt(classic, x, 480), kBlack, 0)) << x;
}

}  // namespace
}  // namespace render_test
