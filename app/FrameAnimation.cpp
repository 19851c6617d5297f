/*
 * Formats a name for each frame number, looks it up in the engine's atlas frame cache and makes an
 * animation of the results in order. It needs a current engine.
 */
#include "app/FrameAnimation.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/actions/Animate.h"
#include "engine/assets/SpriteFrameCache.h"

namespace {

// Names longer than 255 characters are cut to fit the buffer.
std::string frameName(const char* pattern, int number) {
    char name[256];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

}  // namespace

engine::Animate* frameAnimation(const char* pattern, int frameCount, float delayPerFrame) {
    engine::Engine& engine = *engine::Engine::current();
    std::vector<engine::SpriteFrame*> frames;
    for (int number = 1; number <= frameCount; ++number) {
        const std::string name = frameName(pattern, number);
        engine::SpriteFrame* const frame = engine.spriteFrameCache().spriteFrameByName(name);
        if (!frame)
            engine.reportMissingAsset(name, "no atlas frame of that name");
        // A null is pushed too: 8 frames at 0.1 s last 0.8 s even with one missing.
        frames.push_back(frame);
    }
    return engine::Animate::create(
        engine::Animation::createWithSpriteFrames(frames, delayPerFrame));
}
