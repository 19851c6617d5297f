// From the launch step to the first drawn frame of the main menu (consent
// already stored, headless, the graphics context already made, the files in
// the OS cache), against decoding the same PNG files with libpng alone, one
// after another. The pictures are those the launch read, whether or not the
// texture cache still holds them once the consent screen has handed over.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/screens/LibpngDecode.h"
#include "bench/screens/ScreenSession.h"

namespace {

using screens_bench::ScreenSession;

const std::filesystem::path kAssets = QUENNA_DEFAULT_ASSETS;
const std::filesystem::path kData = std::filesystem::temp_directory_path() / "quenna-bench-launch";

void BM_LaunchToFirstMainMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<ScreenSession>(kAssets, kData);
        if (!session->hasRenderer())  // the context is made before timing starts
            state.SkipWithError("no headless EGL context");
        state.ResumeTiming();
        if (!session->launchToMainMenu())
            state.SkipWithError("the main menu never showed");
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstMainMenuFrame)->Unit(benchmark::kMillisecond);

std::vector<std::string> picturesReadByLaunch() {
    ScreenSession session(kAssets, kData);
    session.hasRenderer();
    session.launchToMainMenu();
    return session.picturesRead;
}

void BM_DecodeSamePicturesWithLibpng(benchmark::State& state) {
    const std::vector<std::string> pictures = picturesReadByLaunch();
    for (auto _ : state) {
        screens_bench::decodeWithLibpng(kAssets, pictures);
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(BM_DecodeSamePicturesWithLibpng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
