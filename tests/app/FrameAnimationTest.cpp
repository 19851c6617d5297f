/*
 * Checks that a numbered animation keeps its timing when one picture is missing. The test caches
 * two tiny frames, runs the animation on a sprite and samples what it shows at chosen engine
 * frames. The trace then tells how often the gap was logged.
 */
#include "app/FrameAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Trace.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::SpriteFrame;
using engine_test::EngineTest;

SpriteFrame* cachedFrame(engine::Engine& engine, const std::string& name) {
    engine::Image image;
    image.width = image.height = 2;
    // 2 x 2 pixels of four bytes each make 16 bytes.
    image.pixels.assign(16, 255);
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(engine::Texture2D::createWithImage(image, name), name);
    engine.spriteFrameCache().addSpriteFrame(frame, name);
    return frame;
}

int traceCount(const engine::Trace& trace, const std::string& text) {
    int count = 0;
    for (const std::string& line : trace.lines())
        count += line.find(text) != std::string::npos;
    return count;
}

TEST_F(EngineTest, FrameAnimationShowsTheNumberedFramesAndKeepsTheSlotOfAMissingOne) {
    engine::Layer* screen = engine::Layer::create();
    runScene(screen);
    SpriteFrame* first = cachedFrame(engine, "egg1.png");
    SpriteFrame* third = cachedFrame(engine, "egg3.png");
    engine::Sprite* egg = engine::Sprite::createWithSpriteFrame(first);
    screen->addChild(egg);

    engine::Animate* bite = frameAnimation("egg%d.png", 3, 0.5f);
    EXPECT_FLOAT_EQ(bite->getDuration(), 1.5f);
    egg->runAction(bite);
    // At 60 frames a second each slot lasts 30 frames. The missing second picture leaves the first
    // showing at frame 59; the third is there by 61 and stays after the animation ends at 90.
    for (const auto& [when, shown] : std::vector<std::pair<int64_t, SpriteFrame*>>{
             {1, first}, {59, first}, {61, third}, {120, third}}) {
        runUntilFrame(when);
        EXPECT_EQ(egg->getSpriteFrame(), shown) << "frame " << when;
    }
    // Asking again for the same frames must not log the missing picture a second time.
    frameAnimation("egg%d.png", 3, 0.5f);
    EXPECT_EQ(traceCount(engine.trace(), "asset missing \"egg2.png\""), 1);
}

}  // namespace
