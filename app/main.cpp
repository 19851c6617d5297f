// quenna: the game. With --headless it runs a script against a virtual clock
// (tests, QA, benchmarks); otherwise it opens the desktop window.
#include <iostream>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "engine/platform/FrontEnds.h"
#include "engine/platform/headless/HeadlessRunner.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    bool headless = false;
    for (const std::string& argument : arguments)
        headless = headless || argument == "--headless";
    const engine::GameHooks game = makeGameHooks();
    if (headless) {
        engine::headless::RunnerOptions options;
        std::string error;
        if (!engine::headless::parseRunnerArguments(arguments, &options, &error)) {
            std::cerr << error << '\n' << engine::headless::runnerUsage() << '\n';
            return engine::headless::kBadUsage;
        }
        return engine::headless::runHeadless(options, game, engine::headlessRendererFactory(),
                                             std::cerr);
    }
    return engine::runDesktop(arguments, game, std::cerr);
}
