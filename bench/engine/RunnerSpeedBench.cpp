// The headless runner without rendering on a scene of 200 nodes with running
// actions: game seconds simulated per wall-clock second (the counter
// "game_s_per_s").
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// The scene holds 200 sprites, and the script asks for 60 game seconds a run.
constexpr int kNodes = 200;
constexpr int kGameSeconds = 60;

class BusyScreen : public engine::Layer {
public:
    static BusyScreen* create() {
        auto* screen = new BusyScreen();
        // init() fills the layer before autorelease() hands it to the pool, so the caller gets a
        // finished layer it does not own and has to attach it, as BusyGame does with addChild.
        screen->init();
        screen->autorelease();
        return screen;
    }
    std::string_view typeName() const override { return "BusyScreen"; }
    bool init() override {
        Layer::init();
        for (int i = 0; i < kNodes; ++i) {
            engine::Sprite* sprite = engine::Sprite::create();
            sprite->setTextureRect({0, 0, 20, 20});
            // Twenty columns 30 apart and ten rows 90 apart: sprite 45 has column 5 and row 2, so
            // it sits at (150, 180).
            sprite->setPosition(static_cast<float>(i % 20) * 30, static_cast<float>(i / 20) * 90);
            addChild(sprite, i % 3);
            // One round lasts 0.5 + 0.5 + 0.25 + 0.25 + 0.5 = 2 s, so 60 s play 30 rounds. The two
            // moves cancel and the last fade ends at 255, so sprites do not drift away or stay
            // faded however long the script runs; only the rotation adds up, 90 degrees a round.
            sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveBy::create(0.5f, {10, 5}), engine::RotateBy::create(0.5f, 90),
                 engine::FadeTo::create(0.25f, 100), engine::FadeTo::create(0.25f, 255),
                 engine::MoveBy::create(0.5f, {-10, -5})})));
        }
        return true;
    }
};

class BusyGame : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(BusyScreen::create());
        engine::Engine::current()->director().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

void BM_HeadlessGameSeconds(benchmark::State& state) {
    engine::GameHooks game;
    game.makeApplication = [] { return std::make_unique<BusyGame>(); };
    engine::headless::RunnerOptions options;
    options.dataDirectory = "/tmp/quenna-bench-runner";
    const std::string script = "wait " + std::to_string(kGameSeconds) + "\n";
    for (auto _ : state) {
        std::ostringstream trace, errors;
        const int status = engine::headless::runScript(script, options, game, {}, trace, errors);
        if (status != 0)
            state.SkipWithError("the runner failed");
    }
    // kIsRate divides the total by the elapsed time: 5 runs of 60 game seconds in 2 s of wall
    // clock give 150.
    state.counters["game_s_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kGameSeconds), benchmark::Counter::kIsRate);
}
// UseRealTime makes that elapsed time wall-clock time; without it the rate would be taken over CPU
// time.
BENCHMARK(BM_HeadlessGameSeconds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
