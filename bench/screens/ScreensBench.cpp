// For every screen class: the time from making the screen (what a touch
// asking for it does) to the end of the first frame that draws it, glFinish
// included, in a game launched to its main menu; then the screen's steady
// frames, each finished on the GPU. Beside them, in the same run, decoding
// the pictures the screen read with libpng alone, one after another.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/screens/LibpngDecode.h"
#include "bench/screens/ScreenSession.h"

namespace {

using screens_bench::Clock;
using screens_bench::millisecondsSince;
using screens_bench::percentile;
using screens_bench::ScreenSession;

const std::filesystem::path kAssets = QUENNA_DEFAULT_ASSETS;
const std::filesystem::path kData = std::filesystem::temp_directory_path() / "quenna-bench-screens";
constexpr int kSettlingFrames = 30;
constexpr int kSteadyFrames = 120;

double millisecondsDecodingWithLibpng(const std::vector<std::string>& pictures) {
    const Clock::time_point start = Clock::now();
    screens_bench::decodeWithLibpng(kAssets, pictures);
    return millisecondsSince(start);
}

void BM_EnterScreen(benchmark::State& state, const std::string& screen) {
    std::vector<double> entries, decodes, steady;
    size_t pictures = 0;
    for (auto _ : state) {
        auto session = std::make_unique<ScreenSession>(kAssets, kData);
        if (!session->hasRenderer() || !session->launchToMainMenu()) {
            state.SkipWithError("the game did not launch to its main menu");
            return;
        }
        session->picturesRead.clear();
        const std::optional<double> entry = session->enter(screen);
        if (!entry || session->runningScreen() != screen) {
            state.SkipWithError("the screen did not come up");
            return;
        }
        state.SetIterationTime(*entry / 1000.0);
        entries.push_back(*entry);
        const std::vector<std::string> read = session->picturesRead;
        for (int frame = 0; frame < kSettlingFrames; ++frame)
            session->frame();
        for (int frame = 0; frame < kSteadyFrames; ++frame)
            steady.push_back(session->frame());
        session.reset();
        decodes.push_back(millisecondsDecodingWithLibpng(read));
        pictures = read.size();
    }
    state.counters["entry_ms"] = percentile(entries, 0.5);
    state.counters["serial_png_ms"] = percentile(decodes, 0.5);
    state.counters["steady_p50_ms"] = percentile(steady, 0.5);
    state.counters["steady_p99_ms"] = percentile(steady, 0.99);
    state.counters["pictures"] = static_cast<double>(pictures);
}

// Every screen class the game registers, by name.
const bool kRegistered = [] {
    ScreenSession names(kAssets, kData);
    for (const std::string& screen : names.screenNames()) {
        benchmark::RegisterBenchmark(("BM_EnterScreen/" + screen).c_str(), BM_EnterScreen, screen)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
