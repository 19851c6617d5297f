// Exit statuses: 0 done, 1 an expectation failed, 2 bad usage or a script
// error, each failure with its script line on the error stream.
#include <cstdlib>
#include <sstream>
#include <streambuf>

#include "tests/runner/RunnerFixture.h"
#include "tests/runner/TestGame.h"

namespace runner_test {
namespace {

TEST_F(RunnerTest, ACleanRunIsDoneWithNoMessage) {
    EXPECT_EQ(run("wait 0.1\ntap 1 1\nexpect scene FirstScreen\n"), 0);
    EXPECT_EQ(errors, "");
}

// A line the parser refuses stops the run before anything runs: the game
// never launches.
TEST_F(RunnerTest, ScriptErrorsAreFoundBeforeAnythingRuns) {
    const std::string lines[] = {
        "jump 1 2",
        "Wait 1",
        "wait",
        "wait abc",
        "wait -1",
        "wait 1s",
        "wait inf",
        "wait nan",
        "frames",
        "frames 1.5",
        "frames -2",
        "frames x",
        "tap",
        "tap 10",
        "tap 10 abc",
        "tap 10 nan",
        "down 1",
        "move",
        "up x y",
        "drag 1 1 2",
        "drag 1 1 2 2 0",
        "drag 1 1 2 2 -3",
        "drag 1 1 2 2 2.5",
        "tap @pics/star.png",
        "tap @\"pics/star.png",
        "tap @\"pics/star.png\"[x]",
        "tap @\"pics/star.png\"[-1]",
        "tap @\"pics/star.png\"[1",
        "tap @\"pics/star.png\"[]",
        "tap @\"pics/star.png\"x",
        "tap @ \"pics/star.png\"",
        "tap @frame:pics",
        "expect shown @\"pics/star.png\"[0]x",
        "back now",
        "background 1",
        "foreground x",
        "tap 1 2 3",
        "frames 1 2",
        "wait 1 2",
        "down 1 2 3",
        "drag 1 1 2 2 3 4",
        "dump all",
        "goto",
        "goto FirstScreen SecondScreen",
        "set",
        "set store",
        "set store coins",
        "set store coins many",
        "set store coins 1 2",
        "set var startLevel",
        "set var startLevel 1.5",
        "set colour red 1",
        "expect",
        "expect colour red",
        "expect scene",
        "expect scene FirstScreen SecondScreen",
        "expect store coins",
        "expect store coins 1 2",
        "expect var startLevel x",
        "expect shown",
        "expect notshown @\"a\" @\"b\"",
        "expect opacity @\"pics/star.png\"",
        "expect opacity @\"pics/star.png\" half",
        "expect opacity @\"pics/star.png\" 255 0",
        "expect event",
        "expect event   # only a comment",
        "expect file",
        "screenshot",
        std::string("set store coi\0ns 1", 16),
        "set store coins\x01 1",
        "expect store co\x7fins 0",
        std::string("frames 1 # a \0 in a comment", 26),
    };
    for (const std::string& line : lines) {
        EXPECT_EQ(run(std::string("set store stored 1\n# a comment\n\n") + line + "\nframes 1\n"),
                  2)
            << line;
        EXPECT_NE(errors.find("script line 4"), std::string::npos) << line << "\n" << errors;
        EXPECT_EQ(trace, "") << line;
    }
}

// No device delivers touches or keys to an app in the background: a script
// that sends some between `background` and `foreground` is wrong.
TEST_F(RunnerTest, InputInTheBackgroundIsAScriptError) {
    for (const char* line : {"tap 1 1", "down 1 1", "move 1 1", "up 1 1", "drag 1 1 2 2", "back"}) {
        EXPECT_EQ(run(std::string("frames 1\nbackground\nwait 1\n") + line + "\nforeground\n"), 2)
            << line;
        EXPECT_NE(errors.find("script line 4"), std::string::npos) << line << "\n" << errors;
        EXPECT_EQ(trace, "") << line;
    }
    EXPECT_EQ(run("background\nwait 1\nforeground\ntap 1 1\nbackground\nforeground\nback\n"), 0)
        << errors;
}

// A byte-order mark at the start of a file is an editor's, not a line's.
TEST_F(RunnerTest, AByteOrderMarkStartingTheScriptIsSkipped) {
    EXPECT_EQ(run("\xEF\xBB\xBF"
                  "frames 2\nexpect scene FirstScreen\n"),
              0)
        << errors;
    EXPECT_TRUE(traceHasLine("0.000 scene FirstScreen")) << trace;
    EXPECT_EQ(run("frames 1\n\xEF\xBB\xBF"
                  "frames 2\n"),
              2);
    EXPECT_NE(errors.find("script line 2"), std::string::npos) << errors;
}

TEST_F(RunnerTest, LinesThatCannotBeCarriedOutAreScriptErrorsWithTheirLine) {
    for (const char* line : {"goto NoSuchScreen", "set var noSuchVariable 1",
                             "expect var noSuchVariable 0", "expect shown 1 1"}) {
        EXPECT_EQ(run(std::string("frames 1\n") + line + "\n"), 2) << line;
        EXPECT_NE(errors.find("script line 2"), std::string::npos) << line << "\n" << errors;
    }
}

TEST_F(RunnerTest, AFailedExpectationGivesItsLineAndWhatWasFound) {
    EXPECT_EQ(run("frames 1\n\nexpect store coins 3\n"), 1);
    EXPECT_NE(errors.find("script line 3"), std::string::npos) << errors;
    EXPECT_NE(errors.find("expect store coins 3"), std::string::npos) << errors;
    EXPECT_NE(errors.find('0'), std::string::npos) << errors;
}

TEST_F(RunnerTest, AGameThatDoesNotLaunchIsBadUsage) {
    test_game::state().launchFails = true;
    EXPECT_EQ(run("frames 1\n"), 2);
    EXPECT_FALSE(errors.empty());
}

// A failure before the launch must still end in a status, whatever the
// launch does afterwards.
TEST_F(RunnerTest, AFailureBeforeTheLaunchOfAGameThatCannotLaunchStillExits) {
    test_game::state().launchFails = true;
    EXPECT_EXIT(std::exit(run("set var noSuchVariable 1\n")), ::testing::ExitedWithCode(2), "");
}

// A trace that stops taking lines part way (a disk filling up) ends the run
// as bad usage, saying so, rather than leaving a cut trace behind a 0.
TEST_F(RunnerTest, ATraceThatStopsTakingLinesEndsTheRun) {
    class FillsUp : public std::streambuf {
    protected:
        int overflow(int character) override {
            return ++taken_ > 40 ? traits_type::eof() : traits_type::not_eof(character);
        }

    private:
        int taken_ = 0;
    } buffer;
    std::ostream full(&buffer);
    std::ostringstream errorStream;
    const int status =
        engine::headless::runScript("frames 1\nbackground\nforeground\nframes 1\n", options,
                                    test_game::hooks(), {}, full, errorStream);
    EXPECT_EQ(status, 2);
    EXPECT_NE(errorStream.str().find("the trace cannot be written"), std::string::npos)
        << errorStream.str();
}

// Bad usage means the game does not run at all.
TEST_F(RunnerTest, BadUsageDoesNotLaunchTheGame) {
    options.render = true;
    EXPECT_EQ(run("frames 1\n"), 2);
    EXPECT_TRUE(linesWith("scene ").empty()) << trace;
    EXPECT_EQ(test_game::state().firstScreensMade, 0);
}

}  // namespace
}  // namespace runner_test
