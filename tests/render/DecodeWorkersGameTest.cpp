// The whole game drawn with pictures decoded by no worker, one, or several:
// the same script gives the same trace and the same screenshots, frame for
// frame, on every screen class, from its first drawn frame on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Renderer.h"

namespace {

namespace fs = std::filesystem;

// One play's results, copied out so they outlive its data folder. The status stays -1 until the
// runner returns.
struct GameRun {
    int status = -1;
    std::string trace;
    std::string errors;
    std::vector<std::string> screenshots;  // the files' bytes, in the script's order
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DecodeWorkersGameTest : public ::testing::Test {
protected:
    // The script is built once and replayed unchanged by each play, so runs differ only in the
    // worker count. Names go into shots in the order the script writes them, three a screen.
    DecodeWorkersGameTest() {
        const engine::GameHooks hooks = makeGameHooks();
        for (const auto& [screen, make] : hooks.scenes) {
            // The first frame that draws the screen, a moment later, and
            // after a touch in its middle.
            script << "goto " << screen << "\nscreenshot " << screen << "-0.png\n"
                   << "frames 2\nscreenshot " << screen << "-1.png\n"
                   << "tap 320 480\nwait 0.5\nscreenshot " << screen << "-2.png\n";
            shots.push_back(screen + "-0.png");
            shots.push_back(screen + "-1.png");
            shots.push_back(screen + "-2.png");
        }
    }
    // The variable belongs to the process, so it is cleared for later tests, also after a failed
    // assertion.
    ~DecodeWorkersGameTest() override { unsetenv("QUENNA_DECODE_WORKERS"); }

    // Plays the script in a fresh folder, so neither saved data nor screenshots of an earlier run
    // can leak into this one. The worker count is set before the runner starts.
    GameRun play(int workers) {
        setenv("QUENNA_DECODE_WORKERS", std::to_string(workers).c_str(), 1);
        std::string pattern = (fs::temp_directory_path() / "quenna-decode-workers-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        const fs::path data = pattern;
        engine::headless::RunnerOptions options;
        options.dataDirectory = data.string();
        options.render = true;
        std::ostringstream trace, errors;
        GameRun run;
        run.status = engine::headless::runScript(
            script.str(), options, makeGameHooks(),
            [](int width, int height) { return engine::makeHeadlessRenderer(width, height); },
            trace, errors);
        run.trace = trace.str();
        run.errors = errors.str();
        // Must come before the folder is removed. One entry is added for each name, even for a
        // missing file, so the indexes of two runs match.
        for (const std::string& shot : shots)
            run.screenshots.push_back(readBytes(data / shot));
        std::error_code ignored;
        fs::remove_all(data, ignored);
        return run;
    }

    std::ostringstream script;
    std::vector<std::string> shots;
};

TEST_F(DecodeWorkersGameTest, NoWorkerOneOrSeveralGiveTheSameTraceAndScreenshots) {
    // The run without workers is the reference for the others.
    const GameRun alone = play(0);
    ASSERT_EQ(alone.status, 0) << alone.errors;
    ASSERT_EQ(alone.screenshots.size(), shots.size());
    // Without this, a screenshot missing from both runs would compare as two equal empty strings.
    for (size_t shot = 0; shot < shots.size(); ++shot)
        ASSERT_FALSE(alone.screenshots[shot].empty()) << shots[shot];
    for (const int workers : {1, 4}) {
        const GameRun run = play(workers);
        ASSERT_EQ(run.status, 0) << workers << " workers: " << run.errors;
        EXPECT_EQ(run.trace, alone.trace) << workers << " workers";
        for (size_t shot = 0; shot < shots.size(); ++shot) {
            // Compares whole files byte for byte, with no tolerance. EXPECT_TRUE on == keeps a
            // mismatch from printing the binary contents.
            EXPECT_TRUE(run.screenshots[shot] == alone.screenshots[shot])
                << shots[shot] << " differs with " << workers << " workers";
        }
    }
}

}  // namespace
