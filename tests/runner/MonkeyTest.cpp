// The monkey: seeded made-up events through the runner's own lines, a fresh
// launch when the game ends, and a stop with a replayable script at the
// first fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/headless/Monkey.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/TestGame.h"

namespace runner_test {
namespace {

// Gives an empty string when the file is missing or empty: inserting no characters only sets the
// stream's fail bit, and str() still works.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A newline at the very end adds no empty last line, but blank lines in between are kept.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream input(text);
    for (std::string line; std::getline(input, line);)
        lines.push_back(line);
    return lines;
}

// The played lines of a monkey script: all but its heading.
std::vector<std::string> playedLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(contents(path))) {
        // Blank lines are kept, so a stray one would upset the exact event counts checked below. A
        // `goto` written for monkeyFrom would be counted as well.
        if (line.empty() || line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

// Runs the monkey on a game with a single button. The trace and the script go to files in the data
// folder, and monkey() reads the trace back after each run.
class MonkeyTest : public RunnerTest {
protected:
    MonkeyTest() {
        // 100 by 100 and placed at 320, 480, so it covers x from 270 to 370 and y from 430 to 530,
        // the box in which taps are counted below.
        writePicture("pics/button.png", 100, 100);
        test_game::state().buildFirstScreen = [](engine::Layer& screen) {
            addSprite(screen, "pics/button.png", 320, 480);
        };
        options.tracePath = (data.path() / "trace.txt").string();
        options.monkeyScriptPath = (data.path() / "monkey.play").string();
    }

    // Plays the given number of events and refills summary, errors and trace, replacing those of
    // the run before. The trace comes from its file because the output stream carries the summary;
    // with no trace path it is left empty.
    int monkey(long long events) {
        options.monkeyEvents = events;
        std::ostringstream out, errorStream;
        const int status =
            engine::headless::runMonkey(options, test_game::hooks(), {}, out, errorStream);
        summary = out.str();
        errors = errorStream.str();
        trace = options.tracePath.empty() ? "" : contents(options.tracePath);
        return status;
    }

    // The first launch's script only; later launches write to the same path with ".2", ".3" and so
    // on added.
    std::string scriptText() const { return contents(options.monkeyScriptPath); }

    std::string summary;
};

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameEventsAndTheScriptReplaysThem) {
    options.seed = 7;
    ASSERT_EQ(monkey(400), 0) << errors;
    const std::string firstScript = scriptText();
    const std::string firstTrace = trace;
    EXPECT_NE(firstTrace.find("FirstScreen began"), std::string::npos) << firstTrace;

    ASSERT_EQ(monkey(400), 0) << errors;
    EXPECT_EQ(scriptText(), firstScript);
    EXPECT_EQ(trace, firstTrace);

    // The plain runner, given the script and the seed, plays the same game.
    const TempFolder replayData;
    // A data folder of its own, so that nothing the two monkey runs left behind can affect the
    // replay.
    options.dataDirectory = replayData.path().string();
    ASSERT_EQ(run(firstScript), 0) << errors;
    EXPECT_EQ(trace, firstTrace);

    options.seed = 8;
    ASSERT_EQ(monkey(400), 0) << errors;
    // Guards against a seed that is ignored, which would satisfy the comparisons above just as
    // well.
    EXPECT_NE(scriptText(), firstScript);
}

TEST_F(MonkeyTest, PlaysTheEventsAskedOfEveryKindAimingHalfTheTapsAtShownNodes) {
    ASSERT_EQ(monkey(3000), 0) << errors;
    const std::vector<std::string> lines = playedLines(options.monkeyScriptPath);
    // Each played line counts as one event, so the script must be exactly as long as the number
    // asked for.
    ASSERT_EQ(lines.size(), 3000u);
    EXPECT_NE(summary.find("monkey: 3000 events in 1 launch"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  FirstScreen 1\n"), std::string::npos) << summary;

    std::map<std::string, int> verbs;
    int taps = 0, tapsOnButton = 0, farOff = 0;
    bool inBackground = false;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        ++verbs[verb];
        if (verb == "background")
            inBackground = true;
        if (verb == "foreground")
            inBackground = false;
        const bool input = verb == "tap" || verb == "down" || verb == "move" || verb == "up" ||
                           verb == "drag" || verb == "back";
        // The flag is updated before this check, so input right after `foreground` is allowed. The
        // runner refuses input in the background as a script error, so such a line would make the
        // script impossible to replay.
        EXPECT_FALSE(inBackground && input) << line;
        if (verb != "tap")
            continue;
        float x = 0, y = 0;
        words >> x >> y;
        ++taps;
        // Adds 1 when the point is on the button, edges included, and 0 otherwise.
        tapsOnButton += x >= 270 && x <= 370 && y >= 430 && y <= 530;
        // More than 1000 units outside an area of 640 by 960: 640 + 1000 is 1640 and 960 + 1000 is
        // 1960.
        farOff += x < -1000 || x > 1640 || y < -1000 || y > 1960;
    }
    for (const char* verb : {"tap", "drag", "down", "move", "up", "back", "background",
                             "foreground", "frames", "wait"}) {
        EXPECT_GT(verbs[verb], 0) << verb;
    }
    // Equal counts mean that no touch is left down and no background left open, even where the
    // events run out.
    EXPECT_EQ(verbs["down"], verbs["up"]);
    EXPECT_EQ(verbs["background"], verbs["foreground"]);
    // Wide bounds around one half, as the choice is random: with 1000 taps, between 401 and 599
    // must hit the button.
    EXPECT_GT(tapsOnButton, taps * 2 / 5) << tapsOnButton << " of " << taps;
    EXPECT_LT(tapsOnButton, taps * 3 / 5) << tapsOnButton << " of " << taps;
    EXPECT_GT(farOff, 0);
}

// Each launch is a fresh process on the same data, as a device starts the
// game again: a class-level variable starts over, the store carries on.
TEST_F(MonkeyTest, LaunchesAgainOnTheSameDataWhenTheGameEnds) {
    // The store is written and the variable logged before end() is called. Setting startLevel to 5
    // last would show up in the next launch's log line if the variable outlived the launch.
    test_game::state().onTouchEnded = [](engine::Vec2) {
        auto& store = engine::Engine::current()->store();
        store.setIntegerForKey("ends", store.getIntegerForKey("ends") + 1);
        engine::logMessage("startLevel was %d", test_game::state().startLevel);
        test_game::state().startLevel = 5;
        engine::Engine::current()->director().end();
    };
    ASSERT_EQ(monkey(300), 0) << errors;
    const std::vector<std::string> ends = linesWith("app end");
    ASSERT_GT(ends.size(), 3u) << summary;
    // The last launch ends by itself unless the budget ran out in it.
    const size_t launches = linesWith("scene FirstScreen").size();
    EXPECT_TRUE(launches == ends.size() || launches == ends.size() + 1) << summary;
    EXPECT_NE(summary.find(" in " + std::to_string(launches) + " launches"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("  FirstScreen " + std::to_string(launches) + "\n"), std::string::npos)
        << summary;
    // Each end logged 0, so no launch saw the 5 left by the one before, while the stored count
    // below has grown by one with every end.
    EXPECT_EQ(linesWith("startLevel was 0").size(), ends.size());
    EXPECT_EQ(engine::KeyValueStore(data.path()).getIntegerForKey("ends"),
              static_cast<int>(ends.size()));

    // The events asked for are shared among the launches, so the scripts must add up to 300 lines,
    // not 300 each.
    size_t played = 0;
    for (size_t launch = 1; launch <= launches; ++launch) {
        const std::string path = launch == 1
                                     ? options.monkeyScriptPath
                                     : options.monkeyScriptPath + "." + std::to_string(launch);
        played += playedLines(path).size();
    }
    EXPECT_EQ(played, 300u);
}

TEST_F(MonkeyTest, AGameThatEndsAsItStartsIsAFaultNotALoop) {
    // Ends the app while its first screen is still being built, so no launch could ever use up an
    // event and relaunching would go on without end.
    test_game::state().buildFirstScreen = [](engine::Layer&) {
        engine::Engine::current()->director().end();
    };
    options.monkeyFrom = "FirstScreen";  // the launch comes with the `goto`, before any event
    EXPECT_EQ(monkey(100), 1);
    EXPECT_NE(errors.find("ended before it took a single event"), std::string::npos) << errors;
}

TEST_F(MonkeyTest, EachLaunchStartsFromTheScreenNamed) {
    options.monkeyFrom = "SecondScreen";
    options.tracePath.clear();  // no trace asked for: none written, none missed
    ASSERT_EQ(monkey(50), 0) << errors;
    EXPECT_EQ(linesOf(scriptText()).at(1), "goto SecondScreen");
    EXPECT_NE(summary.find("  SecondScreen 1\n"), std::string::npos) << summary;

    options.monkeyFrom = "NoSuchScreen";
    EXPECT_EQ(monkey(50), 2);
    EXPECT_NE(errors.find("NoSuchScreen"), std::string::npos) << errors;
}

// A way for the game to go wrong: strike is called inside the running game, and told is the text
// that must then appear among the errors.
struct Fault {
    const char* name;
    std::function<void()> strike;
    const char* told;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fault;
// without it a failing case would print the parameter's raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class MonkeyFaultTest : public MonkeyTest, public testing::WithParamInterface<Fault> {};

// The monkey stops at the first fault, says what it was and how to replay
// it, and the script's last line is the event that struck it.
TEST_P(MonkeyFaultTest, StopsAtTheFirstFaultWithTheEventLast) {
    static int touchesEnded;
    // The counter is static so that the lambda can use it without a capture, and so it must be
    // reset for each parameter.
    touchesEnded = 0;
    test_game::state().onTouchEnded = [](engine::Vec2) {
        if (++touchesEnded == 5)
            GetParam().strike();
    };
    EXPECT_EQ(monkey(100000), 1);
    EXPECT_NE(errors.find(GetParam().told), std::string::npos) << errors;
    EXPECT_NE(errors.find("replay: "), std::string::npos) << errors;
    const std::vector<std::string> lines = playedLines(options.monkeyScriptPath);
    ASSERT_FALSE(lines.empty());
    const std::string last = lines.back();
    // The fault strikes in a touch end, and only these three lines lift a touch.
    EXPECT_TRUE(last.rfind("tap ", 0) == 0 || last.rfind("up ", 0) == 0 ||
                last.rfind("drag ", 0) == 0)
        << last;
    EXPECT_LT(lines.size(), 100000u);
}

// abort() raises signal 6. _Exit() leaves at once without running destructors or exit handlers, so
// its status is all there is to tell. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Faults, MonkeyFaultTest,
    testing::Values(Fault{"Assertion",
                          [] { engine::reportAssertion("the bath overflowed", "Bath.cpp", 12); },
                          "an assertion failed: \"the bath overflowed\""},
                    Fault{"Crash", [] { std::abort(); }, "the game crashed (signal 6"},
                    Fault{"Exit", [] { std::_Exit(23); }, "exit status 23"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runner_test
