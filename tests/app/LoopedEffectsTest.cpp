#include "app/LoopedEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/scene/Layer.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine_test::EngineTest;

// A screen that, as it is made, starts two loops and one effect that plays
// once, stops one loop itself, and stops the rest of its loops on exit.
class LoopingScreen : public engine::Layer {
public:
    static LoopingScreen* create() {
        auto* screen = new LoopingScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    bool init() override {
        cryId = loops.play("sounds/cry.wav");
        showerId = loops.play("sounds/shower.wav");
        engine::Engine::current()->audio().playEffect("sounds/tap.wav", false);
        loops.stop(cryId);
        return Layer::init();
    }
    void onExit() override {
        loops.stopPlaying();
        Layer::onExit();
    }

    LoopedEffects loops;
    unsigned cryId = 0;
    unsigned showerId = 0;
};

std::vector<std::string> effectEvents(const engine::Trace& trace) {
    std::vector<std::string> effects;
    for (const std::string& line : trace.lines()) {
        const size_t at = line.find("effect ");
        if (at != std::string::npos)
            effects.push_back(line.substr(at));
    }
    return effects;
}

TEST_F(EngineTest, LeavingAScreenStopsOnlyTheLoopsItStartedThatStillPlay) {
    runScene(LoopingScreen::create());
    runFrames(1);
    // The next screen is made, and starts its loops, before the old one leaves.
    LoopingScreen* next = LoopingScreen::create();
    director().replaceScene(sceneWith(next));
    runFrames(2);
    EXPECT_EQ(effectEvents(engine.trace()),
              (std::vector<std::string>{
                  "effect play \"sounds/cry.wav\" loop=1 id=1",
                  "effect play \"sounds/shower.wav\" loop=1 id=2",
                  "effect play \"sounds/tap.wav\" loop=0 id=3", "effect stop id=1",
                  "effect play \"sounds/cry.wav\" loop=1 id=4",
                  "effect play \"sounds/shower.wav\" loop=1 id=5",
                  "effect play \"sounds/tap.wav\" loop=0 id=6", "effect stop id=4",
                  "effect stop id=2",  // the old screen's shower, on its way out
              }));
    EXPECT_TRUE(next->loops.isPlaying(next->showerId));
}

TEST_F(EngineTest, AScreenReplacedBeforeItEverRanStopsItsLoopsWhenItGoes) {
    runScene(LoopingScreen::create());
    runFrames(1);
    // Two replacements in one frame: the first new screen never runs.
    director().replaceScene(sceneWith(LoopingScreen::create()));
    director().replaceScene(sceneWith(engine::Layer::create()));
    runFrames(2);
    const std::vector<std::string> effects = effectEvents(engine.trace());
    // The skipped screen's shower (id 5) and the first screen's (id 2) both stop.
    EXPECT_NE(std::find(effects.begin(), effects.end(), "effect stop id=5"), effects.end());
    EXPECT_NE(std::find(effects.begin(), effects.end(), "effect stop id=2"), effects.end());
}

TEST_F(EngineTest, AfterStopAllNothingIsLeftToStop) {
    LoopedEffects loops;
    loops.play("sounds/a.wav");
    loops.play("sounds/b.wav");
    loops.stopAll();
    EXPECT_TRUE(loops.empty());
    loops.stopPlaying();
    const std::vector<std::string> effects = effectEvents(engine.trace());
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), "effect stop-all");
}

}  // namespace
