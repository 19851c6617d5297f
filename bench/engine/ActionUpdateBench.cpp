// Engine update per frame for 10,000 sprites each running
// repeat-forever(sequence(move-to, move-to)), against a plain loop over a flat
// array doing the same interpolation (goal: at most 4x). The counter
// "tracks" says how many of the actions step as flat tracks.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PeerRatios.h"
#include "engine/Engine.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kSprites = 10000;
constexpr float kDt = 1.0f / 60;
// At 1/60 s per update, a leg takes 60 updates.
constexpr float kLegSeconds = 1.0f;

// Times only the action manager's update: the sprites and their actions are made before the
// measured loop, and nothing is drawn.
void BM_EngineActionUpdate(benchmark::State& state) {
    engine::Engine engine;
    engine.setLogsToStandardError(false);
    // Both benchmarks use this seed and draw x before y for each mover, so the two sides work on
    // like data.
    engine::seedRandom(1);
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        engine::Sprite* sprite = engine::Sprite::create();
        sprite->setTextureRect({0, 0, 16, 16});
        const engine::Vec2 home{engine::rand01() * 640, engine::rand01() * 960};
        sprite->setPosition(home);
        scene->addChild(sprite);
        // Each sprite moves 50 across and 30 along y from its home, then back, without end.
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveTo::create(kLegSeconds, {home.x + 50, home.y + 30}),
             engine::MoveTo::create(kLegSeconds, home)})));
    }
    engine.director().runWithScene(scene);
    for (auto _ : state) {
        engine.actionManager().update(kDt);
        // Makes the compiler treat memory as read here, so the update's writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    // Lets the report give sprites per second as well as time per update.
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["tracks"] = static_cast<double>(engine.actionManager().trackCount());
}
BENCHMARK(BM_EngineActionUpdate)->Unit(benchmark::kMicrosecond);

// The same motion as plain data: two legs of linear interpolation, repeated.
struct Mover {
    // The current position, rewritten on every update.
    float x, y;
    float homeX, homeY, awayX, awayY;
    // The ends of the leg under way.
    float fromX, fromY, toX, toY;
    double elapsed;
    // 0 on the way out, 1 on the way home.
    int leg;
};

// The peer: the same interpolation without nodes, actions or virtual calls, over one contiguous
// array.
void BM_PlainLoopUpdate(benchmark::State& state) {
    engine::seedRandom(1);
    std::vector<Mover> movers(kSprites);
    for (Mover& mover : movers) {
        mover.homeX = mover.x = engine::rand01() * 640;
        mover.homeY = mover.y = engine::rand01() * 960;
        mover.awayX = mover.homeX + 50;
        mover.awayY = mover.homeY + 30;
        mover.fromX = mover.homeX;
        mover.fromY = mover.homeY;
        mover.toX = mover.awayX;
        mover.toY = mover.awayY;
        mover.elapsed = 0;
        mover.leg = 0;
    }
    for (auto _ : state) {
        for (Mover& mover : movers) {
            mover.elapsed += kDt;
            if (mover.elapsed >= kLegSeconds) {
                // Subtracting keeps the overshoot for the next leg, where setting zero would lose
                // it: 1.01 s becomes 0.01 s.
                mover.elapsed -= kLegSeconds;
                mover.leg ^= 1;
                // The new leg starts where the mover now stands, so it does not jump at the turn.
                mover.fromX = mover.x;
                mover.fromY = mover.y;
                // The leg has just been flipped: 1 now heads home and 0 heads away.
                mover.toX = mover.leg ? mover.homeX : mover.awayX;
                mover.toY = mover.leg ? mover.homeY : mover.awayY;
            }
            // After the subtraction above, elapsed is less than a leg, so progress stays from 0 up
            // to 1.
            const float progress = static_cast<float>(mover.elapsed / kLegSeconds);
            mover.x = mover.fromX + (mover.toX - mover.fromX) * progress;
            mover.y = mover.fromY + (mover.toY - mover.fromY) * progress;
        }
        // The array's address escapes here, so the clobber below covers its contents and the
        // loop's results must be stored.
        benchmark::DoNotOptimize(movers.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_PlainLoopUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The strings must equal the benchmark function names, or the report says "not both measured".
    // A ratio above 4.0 is printed as missed, but the program still returns 0.
    return bench::runWithPeerRatios(argc, argv,
                                    {{"BM_EngineActionUpdate", "BM_PlainLoopUpdate", 4.0}});
}
