#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/GameHooks.h"

namespace engine {

class Renderer;

namespace headless {

enum ExitStatus { kDone = 0, kExpectFailed = 1, kBadUsage = 2 };

struct RunnerOptions {
    std::string scriptPath;  // empty: standard input
    std::string tracePath;   // empty: standard output
    std::string assetsDirectory;
    std::string dataDirectory;  // empty: $XDG_DATA_HOME/quenna
    long seed = 1;
    int viewWidth = 640;
    int viewHeight = 960;
    bool render = false;
    // The monkey: events to play (0: run the script instead), the screen
    // class each launch starts from (empty: the launch's own), and where
    // the lines it plays are written (empty: monkey.play in the data folder).
    long long monkeyEvents = 0;
    std::string monkeyFrom;
    std::string monkeyScriptPath;
};

// Makes the headless graphics context and renderer for a view size; null
// when there is none.
using RendererFactory = std::function<std::unique_ptr<Renderer>(int width, int height)>;

// Reads `--headless [--script FILE] [--trace FILE] [--assets DIR] [--data DIR]
// [--seed N] [--view WxH] [--render] [--monkey N [--from SCREEN]
// [--monkey-script FILE]]` (the leading --headless is optional).
bool parseRunnerArguments(const std::vector<std::string>& arguments, RunnerOptions* options,
                          std::string* error);
std::string runnerUsage();

// Runs a script against the game: reads it from the options' file or
// standard input, writes the trace to the options' file or standard output.
// With `monkeyEvents` set it runs the monkey instead (see Monkey.h).
int runHeadless(const RunnerOptions& options, const GameHooks& game,
                const RendererFactory& renderers, std::ostream& errors);

// The same with the script text given and the trace written to `trace`;
// tests call this with their own small screens.
int runScript(const std::string& script, const RunnerOptions& options, const GameHooks& game,
              const RendererFactory& renderers, std::ostream& trace, std::ostream& errors);

}  // namespace headless
}  // namespace engine
