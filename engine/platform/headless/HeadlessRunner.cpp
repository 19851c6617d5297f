/*
 * Takes a headless run from its command line to an exit status. parseRunnerArguments() fills the
 * options, then runHeadless() either hands over to the monkey or loads a script and picks where
 * the trace goes. runScript() parses that script and feeds its commands one by one to a
 * ScriptRunner. Problems are written to `errors` and come back as a status, with kDone for a run
 * that went through.
 */
#include "engine/platform/headless/HeadlessRunner.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/platform/headless/Monkey.h"
#include "engine/platform/headless/RunnerFiles.h"
#include "engine/platform/headless/Script.h"
#include "engine/platform/headless/ScriptRunner.h"

namespace engine::headless {
namespace {

// Both halves must be used up by std::stoi: "800x600" passes, while "800x600x2" leaves "x2" over
// and fails. Text without digits or too large for an int throws and is caught. The outputs may
// already be changed when this returns false.
bool parseView(const std::string& text, int* width, int* height) {
    const size_t cross = text.find('x');
    if (cross == std::string::npos)
        return false;
    try {
        size_t used = 0;
        *width = std::stoi(text.substr(0, cross), &used);
        if (used != cross)
            return false;
        const std::string rest = text.substr(cross + 1);
        *height = std::stoi(rest, &used);
        if (used != rest.size())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Each side must lie between 1 and 8192.
    return *width > 0 && *height > 0 && *width <= 8192 && *height <= 8192;
}

bool parseEventCount(const std::string& text, long long* count) {
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The end check refuses trailing text such as "12k", and the count must be at least 1.
    if (text.empty() || *end != '\0' || errno != 0 || value < 1)
        return false;
    *count = value;
    return true;
}

}  // namespace

std::string runnerUsage() {
    return "usage: quenna --headless [--script FILE] [--trace FILE] [--assets DIR] [--data DIR] "
           "[--seed N] [--view WxH] [--render] [--monkey N [--from SCREEN] [--monkey-script FILE]]";
}

// Stops at the first bad argument, leaving in `options` what was read before it. When an option is
// repeated the later value replaces the earlier one.
bool parseRunnerArguments(const std::vector<std::string>& arguments, RunnerOptions* options,
                          std::string* error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless")
            continue;
        if (argument == "--render") {
            options->render = true;
            continue;
        }
        const bool takesValue =
            argument == "--script" || argument == "--trace" || argument == "--assets" ||
            argument == "--data" || argument == "--seed" || argument == "--view" ||
            argument == "--monkey" || argument == "--from" || argument == "--monkey-script";
        if (!takesValue) {
            *error = "unknown option: " + argument;
            return false;
        }
        if (i + 1 >= arguments.size()) {
            *error = argument + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, and the step past it
        // keeps it from being read as an option.
        const std::string& value = arguments[++i];
        // An empty path would quietly mean the default (standard input or
        // output, the real data folder), which no one typing it meant.
        if (value.empty()) {
            *error = argument + " needs a value, not an empty one";
            return false;
        }
        if (argument == "--script")
            options->scriptPath = value;
        if (argument == "--trace")
            options->tracePath = value;
        if (argument == "--assets")
            options->assetsDirectory = value;
        if (argument == "--data")
            options->dataDirectory = value;
        if (argument == "--from")
            options->monkeyFrom = value;
        if (argument == "--monkey-script")
            options->monkeyScriptPath = value;
        if (argument == "--monkey" && !parseEventCount(value, &options->monkeyEvents)) {
            *error = "--monkey needs a number of events, at least 1: " + value;
            return false;
        }
        if (argument == "--seed") {
            try {
                size_t used = 0;
                options->seed = std::stol(value, &used);
                // std::stol stops quietly at the first character it cannot use, so "12abc" would
                // pass as 12; throwing sends it to the same message as text with no number.
                if (used != value.size())
                    throw std::invalid_argument(value);
            } catch (const std::exception&) {
                *error = "--seed needs an integer: " + value;
                return false;
            }
        }
        if (argument == "--view" && !parseView(value, &options->viewWidth, &options->viewHeight)) {
            *error = "--view needs WIDTHxHEIGHT: " + value;
            return false;
        }
    }
    // Options may come in any order, so combinations are checked only after the loop.
    // parseEventCount() accepts nothing below 1, so zero events stands for no --monkey.
    if (options->monkeyEvents == 0 &&
        (!options->monkeyFrom.empty() || !options->monkeyScriptPath.empty())) {
        *error = "--from and --monkey-script go with --monkey";
        return false;
    }
    if (options->monkeyEvents > 0 && !options->scriptPath.empty()) {
        *error = "--monkey makes up its own events: it takes no --script";
        return false;
    }
    return true;
}

// The whole script is parsed before the runner is made, so a mistake on the last line stops the
// run before the first command.
int runScript(const std::string& script, const RunnerOptions& options, const GameHooks& game,
              const RendererFactory& renderers, std::ostream& trace, std::ostream& errors) {
    ScriptError parseError;
    const auto commands = parseScript(script, &parseError);
    if (!commands) {
        errors << "script line " << parseError.line << ": " << parseError.message << '\n';
        return kBadUsage;
    }
    ScriptRunner runner(options, game, renderers, trace);
    // Stays null until the first command, so a failure in prepareRendering() is reported without a
    // script line. One in finish() is reported against the last command run.
    const Command* current = nullptr;
    try {
        runner.prepareRendering();
        for (const Command& command : *commands) {
            current = &command;
            runner.run(command);
            // Checked after each command, so that a failure thrown here names the line that led to
            // it.
            runner.checkTrace();
        }
        runner.finish();
    } catch (const LineFailure& failure) {
        runner.abandon();
        if (current) {
            errors << "script line " << current->line << ": " << current->source << ": ";
        }
        errors << failure.message << '\n';
        return failure.status;
    }
    return kDone;
}

int runHeadless(const RunnerOptions& options, const GameHooks& game,
                const RendererFactory& renderers, std::ostream& errors) {
    if (options.monkeyEvents > 0)
        return runMonkey(options, game, renderers, std::cout, errors);
    // Comes before the trace is opened, because opening it empties a file already there.
    if (const std::string problem = checkRunnerFiles(options); !problem.empty()) {
        errors << problem << '\n';
        return kBadUsage;
    }
    std::string script;
    if (options.scriptPath.empty()) {
        std::ostringstream text;
        // Reads standard input to its end, so typed commands do not run until the input is closed.
        text << std::cin.rdbuf();
        script = text.str();
    } else {
        std::ifstream file(options.scriptPath, std::ios::binary);
        if (!file) {
            errors << "cannot read the script " << options.scriptPath << '\n';
            return kBadUsage;
        }
        std::ostringstream text;
        text << file.rdbuf();
        script = text.str();
    }
    if (options.tracePath.empty()) {
        return runScript(script, options, game, renderers, std::cout, errors);
    }
    std::ofstream trace(options.tracePath, std::ios::binary | std::ios::trunc);
    if (!trace) {
        errors << "cannot write the trace " << options.tracePath << '\n';
        return kBadUsage;
    }
    const int status = runScript(script, options, game, renderers, trace, errors);
    // Closing writes out what is still buffered, so a failure such as a full disk shows in the
    // stream's state before it is tested.
    trace.close();
    // A script that already failed keeps its own status, which says more than the failed write.
    if (!trace && status == kDone) {
        errors << "cannot write the trace " << options.tracePath << '\n';
        return kBadUsage;
    }
    return status;
}

}  // namespace engine::headless
