// Whole scripts against the game: any script the runner accepts plays to
// an exit status with no crash, no sanitizer report and no assertion of the
// game. Scripts that would run long, or set class-level variables to values
// no screen ever gives them, are skipped.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/GameRegistry.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/headless/Script.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ScratchFolder.h"

namespace {

using engine::headless::Command;

// A few seconds of game time at most, so the fuzzer tries many scripts.
constexpr long long kMostFrames = 600;

long long framesOf(const Command& command) {
    switch (command.verb) {
        case Command::Verb::Wait:
        case Command::Verb::Frames:
            return command.count;
        case Command::Verb::Drag:
            return command.count + 2;
        default:
            return 2;
    }
}

bool worthPlaying(const std::vector<Command>& commands) {
    long long frames = 0;
    for (const Command& command : commands) {
        if (command.verb == Command::Verb::SetVar || command.verb == Command::Verb::Screenshot)
            return false;
        frames += framesOf(command);
        if (frames > kMostFrames)
            return false;
    }
    return true;
}

// libFuzzer calls the harness as a plain function: the game's hooks and the
// data folder live for the whole run; the folder is emptied for each script.
struct GameBench {
    GameBench() : hooks(makeGameHooks()), data(makeScratchFolder("quenna-fuzz-game")) {}
    ~GameBench() {
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
    engine::GameHooks hooks;
    std::filesystem::path data;
};

GameBench& bench() {
    static GameBench instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    const auto commands = engine::headless::parseScript(script, nullptr);
    if (!commands || !worthPlaying(*commands))
        return -1;
    GameBench& game = bench();
    std::error_code ignored;
    std::filesystem::remove_all(game.data, ignored);
    engine::headless::RunnerOptions options;
    options.dataDirectory = game.data.string();
    std::ostringstream trace, errors;
    const int status = engine::headless::runScript(script, options, game.hooks, {}, trace, errors);
    FUZZ_CHECK(status == 0 || status == 1 || status == 2);
    if (trace.str().find(" assert \"") != std::string::npos)
        std::fprintf(stderr, "%s", trace.str().c_str());
    FUZZ_CHECK(trace.str().find(" assert \"") == std::string::npos);
    return 0;
}
