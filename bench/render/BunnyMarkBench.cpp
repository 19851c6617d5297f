// Bunnymark: 10,000 sprites of one 16 x 16 texture moving every frame, whole
// 640 x 960 frames through the director.
#include <GLES2/gl2.h>

#include <random>
#include <vector>

#include "bench/render/BenchEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

struct Bunny {
    engine::Sprite* sprite;
    float vx, vy;
};

void BM_BunnyMark(benchmark::State& state) {
    engine::Engine engine;
    if (!render_bench::setUpHeadless(engine, state))
        return;
    const int count = static_cast<int>(state.range(0));
    engine::Texture2D* texture = engine::Texture2D::createWithImage(
        render_bench::filledImage(16, 16, 240, 200, 255, 255), "bunny");
    engine::Scene* scene = engine::Scene::create();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(0, 640), up(0, 960), speed(-3, 3);
    std::vector<Bunny> bunnies;
    bunnies.reserve(count);
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(across(random), up(random));
        scene->addChild(sprite);
        bunnies.push_back({sprite, speed(random), speed(random)});
    }
    engine.director().runWithScene(scene);
    engine::Renderer& renderer = *engine.renderer();
    renderer.resetDrawCallCount();
    for (auto _ : state) {
        for (Bunny& bunny : bunnies) {
            engine::Vec2 p = bunny.sprite->getPosition() + engine::Vec2(bunny.vx, bunny.vy);
            if (p.x < 0 || p.x > 640)
                bunny.vx = -bunny.vx;
            if (p.y < 0 || p.y > 960)
                bunny.vy = -bunny.vy;
            bunny.sprite->setPosition(p);
        }
        engine.director().drawFrame();
        glFinish();
    }
    state.counters["drawCalls/frame"] = benchmark::Counter(
        static_cast<double>(renderer.drawCallCount()) / static_cast<double>(state.iterations()));
    state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BunnyMark)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
