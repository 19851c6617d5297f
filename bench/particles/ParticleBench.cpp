// 20 systems of 500 live particles stepped one frame, against a plain loop
// over one flat array doing the same gravity-mode physics, and the cost of
// turning those particles into quads for drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/Image.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace {

// 20 systems of 500 make the 10,000 particles that each benchmark here counts as its items per
// iteration.
constexpr int kSystems = 20;
constexpr int kParticlesEach = 500;
constexpr float kFrame = 1.0f / 60;

engine::ParticleConfig benchConfig() {
    engine::ParticleConfig config;
    config.maxParticles = kParticlesEach;
    config.particleLifespan = 1e6f;  // nobody dies: a steady 500 each
    config.speed = 80;
    config.speedVariance = 40;
    config.angleVariance = 180;
    config.gravity = {0, -100};
    config.radialAcceleration = 20;
    config.tangentialAcceleration = 10;
    config.startParticleSize = 20;
    config.finishParticleSize = 5;
    config.finishColor = {1, 0, 0, 0};
    return config;
}

std::vector<engine::RefPtr<engine::ParticleSystem>> fullSystems() {
    std::vector<engine::RefPtr<engine::ParticleSystem>> systems;
    for (int i = 0; i < kSystems; ++i) {
        engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(benchConfig());
        system->setPosition(32.0f * static_cast<float>(i), 480);
        // One frame at this rate is owed about 16.7 million particles, far more than the 500 the
        // config allows, so a single step is enough to reach the limit.
        system->setEmissionRate(1e9f);
        system->step(kFrame);  // fills the pool
        // The RefPtr holds a reference, so the system stays alive after this function's raw
        // pointer is gone.
        systems.emplace_back(system);
    }
    return systems;
}

void BM_ParticleSystems(benchmark::State& state) {
    // Declared before the systems, so it is destroyed after them.
    engine::Engine engine;
    // A fixed seed gives the same spread of speeds and angles on every run.
    engine::seedRandom(1);
    auto systems = fullSystems();
    for (auto _ : state) {
        for (auto& system : systems)
            system->step(kFrame);
        // Makes the compiler assume memory is read here, so the particle writes cannot be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSystems * kParticlesEach);
}
BENCHMARK(BM_ParticleSystems);

// The same physics on one flat array of plain structs.
struct FlatParticle {
    // 19 floats, 76 bytes a particle, all in one block: the loop below walks 10,000 of them with
    // no calls into the engine's particle code.
    float x, y, vx, vy, radial, tangential;
    float r, g, b, a, dr, dg, db, da;
    float size, deltaSize, rotation, deltaRotation, timeToLive;
};

void BM_FlatArrayBaseline(benchmark::State& state) {
    engine::seedRandom(1);
    std::vector<FlatParticle> particles(kSystems * kParticlesEach);
    for (FlatParticle& p : particles) {
        // A full turn of angles and speeds from 40 to 120, the ranges that benchConfig() describes
        // with its variances.
        const float angle = engine::rand01() * 6.2831853f;
        const float speed = 80 + 40 * (engine::rand01() * 2 - 1);
        // The deltas are the config's start-to-finish changes spread over the lifespan: size goes
        // from 20 to 5 in 1e6 s, so -15 / 1e6 = -1.5e-5 a second, and green, blue and alpha go
        // from 1 to 0, so -1e-6. Red stays at 1.
        p = {0,
             0,
             std::cos(angle) * speed,
             std::sin(angle) * speed,
             20,
             10,
             1,
             1,
             1,
             1,
             0,
             -1e-6f,
             -1e-6f,
             -1e-6f,
             20,
             -1.5e-5f,
             0,
             0,
             1e6f};
    }
    const float gravityY = -100;
    for (auto _ : state) {
        for (FlatParticle& p : particles) {
            p.timeToLive -= kFrame;
            const float distance = std::hypot(p.x, p.y);
            float rx = 0, ry = 0;
            // Every particle starts at the origin, where there is no outward direction; the test
            // avoids 0 / 0, and the first frame then applies gravity alone.
            if (distance > 0) {
                rx = p.x / distance;
                ry = p.y / distance;
            }
            // (rx, ry) points away from the origin and (-ry, rx) is the same vector turned a
            // quarter left. At (3, 4) it is (0.6, 0.8), so the acceleration is 12 - 8 = 4 across
            // and 16 + 6 - 100 = -78 up.
            p.vx += (rx * p.radial - ry * p.tangential) * kFrame;
            p.vy += (ry * p.radial + rx * p.tangential + gravityY) * kFrame;
            // The position uses the velocity just updated, so swapping these steps would change
            // the paths.
            p.x += p.vx * kFrame;
            p.y += p.vy * kFrame;
            p.r += p.dr * kFrame;
            p.g += p.dg * kFrame;
            p.b += p.db * kFrame;
            p.a += p.da * kFrame;
            // A size cannot go below zero, however long the loop runs.
            p.size = std::max(0.0f, p.size + p.deltaSize * kFrame);
            p.rotation += p.deltaRotation * kFrame;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSystems * kParticlesEach);
}
BENCHMARK(BM_FlatArrayBaseline);

// A renderer that only takes the batches.
class NullRenderer : public engine::Renderer {
public:
    void beginFrame(int, int, engine::Size) override {}
    void endFrame() override {}
    // A single quad and a whole batch each count as one call, so the counter shows how well quads
    // are grouped.
    void drawQuad(engine::Texture2D*, const engine::Quad&, engine::BlendFunc) override { ++calls_; }
    void drawQuads(engine::Texture2D*, const std::vector<engine::Quad>& quads,
                   engine::BlendFunc) override {
        ++calls_;
        // Marks the quad array as used, though nothing is drawn from it.
        benchmark::DoNotOptimize(quads.data());
    }
    void setColorMask(bool, bool, bool, bool) override {}
    void pushScissor(const engine::Rect&) override {}
    void popScissor() override {}
    bool readFrame(engine::Image&) override { return false; }
    int64_t drawCallCount() const override { return calls_; }
    void resetDrawCallCount() override { calls_ = 0; }

private:
    int64_t calls_ = 0;
};

void BM_ParticleSystemsDraw(benchmark::State& state) {
    engine::Engine engine;
    engine::seedRandom(1);
    auto systems = fullSystems();
    NullRenderer renderer;
    for (auto _ : state) {
        for (auto& system : systems) {
            // No step between visits, so each iteration draws the same particles and the
            // simulation stays out of the time.
            system->visit(renderer, engine::AffineTransform::identity());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSystems * kParticlesEach);
    // The renderer starts at zero and is not reset, so the total over the iterations gives the
    // calls of one frame.
    state.counters["drawCallsPerFrame"] =
        static_cast<double>(renderer.drawCallCount()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleSystemsDraw);

}  // namespace

BENCHMARK_MAIN();
