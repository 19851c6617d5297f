// Engine memory per sprite node: bytes allocated to make one sprite with a
// picture and add it to a scene, not counting the texture (loaded once, before
// counting). Reported as the counter "bytes_per_sprite".
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
std::atomic<size_t> allocatedBytes{0};
}  // namespace

// Counting replacement of the global allocation functions; GCC cannot see
// that the pair matches (both use malloc and free).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
    allocatedBytes += size;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

namespace {

constexpr int kSprites = 1000;

void BM_SpriteNodeMemory(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "quenna-bench-memory";
    std::filesystem::create_directories(folder);
    engine::Image image;
    image.width = image.height = 16;
    image.pixels.assign(16 * 16 * 4, 200);
    std::string error;
    engine::writePngFile(image, (folder / "mainscene-button.png").string(), &error);

    engine::Engine engine;
    engine.setLogsToStandardError(false);
    engine.assetRoots().setRoots({folder});
    engine.textureCache().addImage("mainscene-button.png");  // the texture is not counted
    double perSprite = 0;
    for (auto _ : state) {
        engine::Scene* scene = engine::Scene::create();
        scene->retain();
        const size_t before = allocatedBytes.load();
        for (int i = 0; i < kSprites; ++i) {
            engine::Sprite* sprite = engine::Sprite::create("mainscene-button.png");
            sprite->setPosition(static_cast<float>(i), 10);
            scene->addChild(sprite, 0, i);
        }
        perSprite = static_cast<double>(allocatedBytes.load() - before) / kSprites;
        engine.autoreleasePool().drain();
        scene->release();
    }
    state.counters["bytes_per_sprite"] = perSprite;
}
BENCHMARK(BM_SpriteNodeMemory)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
