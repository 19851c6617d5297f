/*
 * Plays a budget of random events against the game, one forked child process per launch, until the
 * budget is spent or a launch fails. runMonkey has prepare settle the paths, then calls runLaunch
 * with the events still left. In the child, Launch writes and plays lines from MonkeyEvents and
 * sends a text LaunchReport down a pipe; the parent decodes it, or rebuilds the count and failure
 * from the script file and exit status if the child died. What one launch hands the next lies on
 * disk, in the data directory and the appended trace, so prepare must run once, before the first
 * fork.
 */
#include "engine/platform/headless/Monkey.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>

#include "engine/base/Trace.h"
#include "engine/platform/headless/MonkeyEvents.h"
#include "engine/platform/headless/RunnerFiles.h"
#include "engine/platform/headless/Script.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "engine/scene/Scene.h"

namespace engine::headless {
namespace {

namespace fs = std::filesystem;

// What one launch tells the monkey when it ends by itself.
struct LaunchReport {
    // Counted after a line has run; for a child that died the parent puts the script's own line
    // count here instead.
    long long events = 0;
    bool ended = false;  // the game ended (the quit dialog): launch again
    // Keyed by whatever follows "scene " in a trace line.
    std::map<std::string, long long> visits;
    int failureStatus = 0;  // 1 a fault of the game, 2 the run could not go on
    std::string failure;
    bool complete = false;  // the report arrived whole: the child did not die
};

// Where the trace goes when no --trace was given: nowhere, without failing.
class DiscardingBuffer : public std::streambuf {
protected:
    // not_eof turns even an eof argument into some other value, and xsputn claims the full count,
    // so the stream never sees a failed write and stays good.
    int overflow(int character) override { return traits_type::not_eof(character); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The child that writes a script, the parent that counts its lines and the replay command must
// agree on this name: with "monkey.play", launch 1 gets "monkey.play" and launch 3 gets
// "monkey.play.3".
std::string launchScriptPath(const std::string& first, int launch) {
    return launch == 1 ? first : first + "." + std::to_string(launch);
}

// A different, fixed stream of events for each launch of a seed.
uint64_t launchSeed(long seed, int launch) {
    // Unsigned arithmetic wraps, so a negative seed is fine too. The launch number is multiplied
    // by an odd constant and the later steps can each be undone, so two launches of one seed never
    // get the same result.
    uint64_t mixed =
        static_cast<uint64_t>(seed) + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(launch);
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    return mixed ^ (mixed >> 31);
}

// Single quotes keep the shell from expanding anything inside. A quote in the text closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quotedForShell(const std::string& text) {
    std::string quoted = "'";
    for (const char character : text)
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    return quoted + "'";
}

// One launch of the game in the child process: plays lines until the
// budget is spent, the game ends, or a fault shows.
class Launch {
public:
    // Options, game and renderers are kept by reference and must outlive the launch; the budget is
    // what earlier launches left over.
    Launch(const RunnerOptions& options, const GameHooks& game, const RendererFactory& renderers,
           int number, long long budget)
        : options_(options),
          game_(game),
          renderers_(renderers),
          number_(number),
          budget_(budget),
          events_(launchSeed(options.seed, number)) {}

    // Opens the script and trace, then plays until the budget, the game's end or a failure stops
    // it. A LineFailure is turned into the report here, so the caller gets a report in that case
    // as well.
    LaunchReport play() {
        const std::string scriptPath = launchScriptPath(options_.monkeyScriptPath, number_);
        std::ofstream script(scriptPath, std::ios::binary | std::ios::trunc);
        std::ofstream traceFile;
        // Appends, because every launch adds to the one trace file that prepare emptied before the
        // first.
        if (!options_.tracePath.empty())
            traceFile.open(options_.tracePath, std::ios::binary | std::ios::app);
        DiscardingBuffer discarded;
        std::ostream noTrace(&discarded);
        // Both possible targets are declared before the runner, so they outlive its reference to
        // the stream.
        std::ostream& trace = options_.tracePath.empty() ? noTrace : traceFile;
        if (!script) {
            report_.failureStatus = kBadUsage;
            report_.failure = "cannot write the monkey script " + scriptPath;
            return report_;
        }
        script << "# monkey launch " << number_ << ", seed " << options_.seed << "\n";
        ScriptRunner runner(options_, game_, renderers_, trace);
        try {
            runner.prepareRendering();
            // Written to the script so that a replay starts from the same screen, but not counted,
            // so it takes nothing from the budget.
            if (!options_.monkeyFrom.empty())
                playLine(runner, script, "goto " + options_.monkeyFrom, false);
            // An assertion sets the failure without throwing, so it has to be tested here beside
            // the budget and the game's end.
            while (report_.events < budget_ && !runner.hasEnded() && report_.failure.empty()) {
                for (const std::string& line :
                     events_.next(runner.sceneInView(), budget_ - report_.events)) {
                    // One event may be several lines, each counted. If the game ends at the first
                    // of them, the rest are dropped, neither written nor played.
                    playLine(runner, script, line, true);
                    if (runner.hasEnded() || !report_.failure.empty())
                        break;
                }
            }
            // Reached after an assertion as well as after a normal end; a thrown LineFailure takes
            // the abandon path instead. Staying inside the try lets a LineFailure from here be
            // reported too.
            runner.finish();
        } catch (const LineFailure& failure) {
            runner.abandon();
            // Any status other than kBadUsage counts as a fault of the game.
            report_.failureStatus = failure.status == kBadUsage ? kBadUsage : kExpectFailed;
            report_.failure = "script line " + std::to_string(lineNumber_) + ": " + failure.message;
        }
        report_.ended = runner.hasEnded();
        report_.complete = true;
        return report_;
    }

private:
    // Writes the line first, so that a crash while it plays leaves it in
    // the script, then plays it as the plain runner would.
    void playLine(ScriptRunner& runner, std::ofstream& script, const std::string& line,
                  bool countsAsEvent) {
        // The flush hands the line to the system, where it outlives the process; eventsInScript
        // and the replay depend on that after a crash.
        script << line << '\n' << std::flush;
        // Moves on before parsing and running, so a failure in either names this line.
        ++lineNumber_;
        ScriptError error;
        const auto commands = parseScript(line, &error);
        // Exactly one command per line keeps line numbers and event counts in step with the
        // script.
        if (!commands || commands->size() != 1)
            throw LineFailure{kBadUsage, "the monkey made a line the runner refuses: " + line};
        Command command = commands->front();
        command.line = lineNumber_;
        runner.run(command);
        runner.checkTrace();
        // A line that throws does not get this far and stays uncounted.
        if (countsAsEvent)
            ++report_.events;
        readTrace(runner.engine().trace());
    }

    // Counts the screens reached and stops at the first assertion; the
    // lines are dropped once read, so a long launch keeps its memory flat.
    void readTrace(Trace& trace) {
        // Drops the first word of a trace line and looks at the rest: "12 scene Menu" becomes
        // "scene Menu" and adds one to visits["Menu"].
        for (const std::string& line : trace.lines()) {
            const size_t space = line.find(' ');
            const std::string event = space == std::string::npos ? line : line.substr(space + 1);
            if (event.compare(0, 6, "scene ") == 0)
                ++report_.visits[event.substr(6)];
            // Later assertions are passed over, so the message keeps the first one and the line
            // that was playing when it came.
            if (event.compare(0, 7, "assert ") == 0 && report_.failure.empty()) {
                report_.failureStatus = kExpectFailed;
                report_.failure = "script line " + std::to_string(lineNumber_) +
                                  ": an assertion failed: " + event.substr(7);
            }
        }
        trace.forgetLines();
    }

    const RunnerOptions& options_;
    const GameHooks& game_;
    const RendererFactory& renderers_;
    const int number_;
    const long long budget_;
    // Holds the random state for the whole launch; each call to next moves it on, so the order of
    // calls decides the lines.
    MonkeyEvents events_;
    LaunchReport report_;
    int lineNumber_ = 1;  // the script's first line is its heading
};

// A pipe may take part of the text at a time, and a signal may interrupt the call. Other errors
// end the writing silently; the parent notices because "done" is missing.
void writeAll(int descriptor, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += static_cast<size_t>(count);
    }
}

// One fact to a line, with free text last so that its spaces survive: "visits 3 Main Menu".
// decodeReport must follow any change of keys or order.
std::string encodeReport(const LaunchReport& report) {
    std::ostringstream text;
    text << "events " << report.events << '\n' << "ended " << report.ended << '\n';
    for (const auto& [screen, count] : report.visits)
        text << "visits " << count << ' ' << screen << '\n';
    if (!report.failure.empty())
        text << "failure " << report.failureStatus << ' ' << report.failure << '\n';
    // Has to stay last: a report cut off anywhere before it is then known to be incomplete.
    text << "done\n";
    return text.str();
}

// Unknown keys are skipped, and a missing line leaves the field's default.
LaunchReport decodeReport(const std::string& text) {
    LaunchReport report;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "events") {
            words >> report.events;
        } else if (key == "ended") {
            words >> report.ended;
        } else if (key == "visits") {
            long long count = 0;
            words >> count;
            std::string screen;
            // Skips the space after the number and takes the rest of the line, so "visits 3 Main
            // Menu" adds 3 to "Main Menu".
            std::getline(words >> std::ws, screen);
            report.visits[screen] += count;
        } else if (key == "failure") {
            words >> report.failureStatus;
            std::getline(words >> std::ws, report.failure);
        } else if (key == "done") {
            report.complete = true;
        }
    }
    return report;
}

// End of file comes once no process holds the write end open, so the caller must close its own
// copy first or this waits forever.
std::string readAll(int descriptor) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return text;
        text.append(buffer, static_cast<size_t>(count));
    }
}

// The events a launch that died had played: its script's lines but the
// heading and the `goto` that starts a launch from a screen.
long long eventsInScript(const std::string& path) {
    // Includes the line that was playing at the time of death, since it was written beforehand. A
    // script that cannot be opened gives 0.
    std::ifstream script(path);
    long long events = 0;
    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line[0] != '#' && line.compare(0, 5, "goto ") != 0)
            ++events;
    }
    return events;
}

// Takes a waitpid status. Exit status 0 can come here too, when the process left by itself before
// sending its whole report.
std::string describeDeath(int status) {
    if (WIFSIGNALED(status))
        return std::string("the game crashed (signal ") + std::to_string(WTERMSIG(status)) + ", " +
               strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status))
        return "the game stopped with exit status " + std::to_string(WEXITSTATUS(status)) +
               " (a sanitizer's report, or an exit of its own)";
    return "the game stopped";
}

// Runs one launch in a child process and gathers what it tells.
LaunchReport runLaunch(const RunnerOptions& options, const GameHooks& game,
                       const RendererFactory& renderers, int number, long long budget) {
    int pipeEnds[2];
    LaunchReport report;
    // Close-on-exec keeps a program started by the game from holding the write end open and
    // stalling readAll.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        report.failureStatus = kBadUsage;
        report.failure = std::string("cannot make a pipe: ") + std::strerror(errno);
        return report;
    }
    // The child gets a copy of any unflushed output and would print it a second time when it
    // exits.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        report.failureStatus = kBadUsage;
        report.failure = std::string("cannot start a launch: ") + std::strerror(errno);
        return report;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        const LaunchReport played = Launch(options, game, renderers, number, budget).play();
        // play has returned by now, so its runner and files are already closed when the report
        // goes out.
        writeAll(pipeEnds[1], encodeReport(played));
        ::close(pipeEnds[1]);
        // A normal exit, so a leak checker looks at the launch's end too.
        std::exit(0);
    }
    ::close(pipeEnds[1]);
    // Read before waiting: a child with a report larger than the pipe holds would block in write
    // while the parent blocked in waitpid.
    report = decodeReport(readAll(pipeEnds[0]));
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A whole report is not enough, as the process can still fail in its exit handlers after
    // sending it.
    const bool cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!report.complete || !cleanExit) {
        const std::string scriptPath = launchScriptPath(options.monkeyScriptPath, number);
        // Replaces the count and failure the child may have sent; visits that did arrive are kept.
        report.events = eventsInScript(scriptPath);
        report.failureStatus = kExpectFailed;
        report.failure = describeDeath(status) + " after line " + std::to_string(report.events) +
                         " of " + scriptPath;
    }
    return report;
}

// Builds one shell line that plays the scripts in order on a single fresh data folder, since later
// launches build on what earlier ones saved, and stops at the first that fails.
std::string replayCommand(const RunnerOptions& options, int launches) {
    std::string plays;
    for (int launch = 1; launch <= launches; ++launch)
        plays += " " + quotedForShell(launchScriptPath(options.monkeyScriptPath, launch));
    std::string runner = "quenna --headless --seed " + std::to_string(options.seed);
    if (!options.assetsDirectory.empty())
        runner += " --assets " + quotedForShell(options.assetsDirectory);
    // The defaults of RunnerOptions, left out to keep the command short; change both together.
    if (options.viewWidth != 640 || options.viewHeight != 960) {
        runner += " --view " + std::to_string(options.viewWidth) + "x" +
                  std::to_string(options.viewHeight);
    }
    if (options.render)
        runner += " --render";
    return "data=$(mktemp -d); for play in" + plays + "; do " + runner +
           " --data \"$data\" --script \"$play\" || break; done";
}

// Fills in what the monkey needs and the options left out: its own data
// directory (never the player's), and where its script goes.
std::string prepare(RunnerOptions& options, const GameHooks& game) {
    // Returns the problem to print, or an empty string. The steps depend on their order: the data
    // folder is chosen first, then checked and created, then used for the default script path.
    if (!options.monkeyFrom.empty() && game.scenes.count(options.monkeyFrom) == 0)
        return "--from: no screen class named " + options.monkeyFrom;
    if (options.dataDirectory.empty()) {
        // mkdtemp replaces the X's in place, so the pattern holds the new folder's name
        // afterwards.
        std::string pattern = (fs::temp_directory_path() / "quenna-monkey-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return std::string("cannot make a data folder for the monkey: ") + std::strerror(errno);
        options.dataDirectory = pattern;
    }
    if (const std::string problem = checkRunnerFiles(options); !problem.empty())
        return problem;
    if (options.monkeyScriptPath.empty())
        options.monkeyScriptPath = (fs::path(options.dataDirectory) / "monkey.play").string();
    // Creates or empties the first script at once, so a bad path is reported before any launch.
    if (!std::ofstream(options.monkeyScriptPath, std::ios::binary | std::ios::trunc))
        return "--monkey-script: cannot write " + options.monkeyScriptPath;
    // Emptied here a single time, as the launches append to it.
    if (!options.tracePath.empty() &&
        !std::ofstream(options.tracePath, std::ios::binary | std::ios::trunc)) {
        return "cannot write the trace " + options.tracePath;
    }
    return {};
}

}  // namespace

// Works on a copy, because prepare fills in paths the caller's options lack.
int runMonkey(const RunnerOptions& given, const GameHooks& game, const RendererFactory& renderers,
              std::ostream& out, std::ostream& errors) {
    RunnerOptions options = given;
    if (const std::string problem = prepare(options, game); !problem.empty()) {
        errors << problem << '\n';
        return kBadUsage;
    }
    long long played = 0;
    int launches = 0;
    std::map<std::string, long long> visits;
    LaunchReport last;
    // With 500 events asked for and a first launch that ended after 120, the second gets a budget
    // of 380. A count of 0 or less starts no launch and returns kDone.
    while (played < options.monkeyEvents) {
        ++launches;
        last = runLaunch(options, game, renderers, launches, options.monkeyEvents - played);
        played += last.events;
        for (const auto& [screen, count] : last.visits)
            visits[screen] += count;
        // A launch with no failure that has not ended has used up its whole budget.
        if (!last.failure.empty() || !last.ended)
            break;
        // A game that ends before it takes any event would launch forever.
        if (last.events == 0) {
            last.failureStatus = kExpectFailed;
            last.failure = "the game ended before it took a single event";
            break;
        }
    }
    out << "monkey: " << played << " events in " << launches << " launch"
        << (launches == 1 ? "" : "es") << ", seed " << options.seed << ", data "
        << options.dataDirectory << '\n';
    out << "screens reached (visits): " << visits.size() << '\n';
    for (const auto& [screen, count] : visits)
        out << "  " << screen << ' ' << count << '\n';
    out << "monkey script: " << options.monkeyScriptPath;
    if (launches > 1)
        out << " .. " << launchScriptPath(options.monkeyScriptPath, launches);
    out << '\n';
    out.flush();
    // The loop stops at the first failure, so the last launch is the one that can hold it.
    if (last.failure.empty())
        return kDone;
    errors << "monkey: launch " << launches << ": " << last.failure << '\n'
           << "replay: " << replayCommand(options, launches) << '\n';
    return last.failureStatus == kBadUsage ? kBadUsage : kExpectFailed;
}

}  // namespace engine::headless
