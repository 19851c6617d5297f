// From the launch step to the first drawn frame of the main menu (consent
// already stored, headless, the graphics context already made, the files in
// the OS cache), against decoding the same PNG files with libpng alone.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace {

const std::filesystem::path kAssets = QUENNA_DEFAULT_ASSETS;
const std::filesystem::path kData = std::filesystem::temp_directory_path() / "quenna-bench-launch";

struct LaunchedEngine {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    AppDelegate application;

    LaunchedEngine() {
        engine->setLogsToStandardError(false);
        engine->assetRoots().setRoots({kAssets});
        engine->setWritableDirectory(kData);
        engine->store().setBoolForKey("UserConsent", true);
        engine->director().setFrameSize({640, 960});
        engine->setRendererFactory([] { return engine::makeHeadlessRenderer(640, 960); });
        engine->renderer();  // the context is made before timing starts
        engine->director().setApplication(&application);
        engine->director().setDrawsFrames(true);
    }

    // Launches and runs frames until the main menu has been drawn once.
    bool launchToMainMenu() {
        if (!application.applicationDidFinishLaunching())
            return false;
        for (int frame = 0; frame < 120; ++frame) {
            engine->director().runFrame();
            engine::Scene* scene = engine->director().getRunningScene();
            if (scene && scene->screenName() == "MainScene") {
                glFinish();
                return true;
            }
        }
        return false;
    }
};

void BM_LaunchToFirstMainMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto launched = std::make_unique<LaunchedEngine>();
        state.ResumeTiming();
        if (!launched->launchToMainMenu())
            state.SkipWithError("the main menu never showed");
        state.PauseTiming();
        launched.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstMainMenuFrame)->Unit(benchmark::kMillisecond);

std::vector<std::string> picturesLoadedByLaunch() {
    LaunchedEngine launched;
    launched.launchToMainMenu();
    return launched.engine->textureCache().paths();
}

void BM_DecodeSamePicturesWithLibpng(benchmark::State& state) {
    const std::vector<std::string> pictures = picturesLoadedByLaunch();
    for (auto _ : state) {
        for (const std::string& picture : pictures) {
            std::ifstream file(kAssets / picture, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
                continue;
            image.format = PNG_FORMAT_RGBA;
            std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(BM_DecodeSamePicturesWithLibpng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
