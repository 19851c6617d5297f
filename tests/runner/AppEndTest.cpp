// Once the application has ended no more frames run; the script's later
// lines are still read and its expectations still checked.
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/TestGame.h"

namespace runner_test {
namespace {

// A screen with a timer that logs "tick" every 0.1 s; a touch end ends the app.
class AppEndTest : public RunnerTest {
protected:
    AppEndTest() {
        test_game::state().buildFirstScreen = [](engine::Layer& screen) {
            screen.schedule([](float) { engine::logMessage("tick"); }, 0.1f, "tick");
        };
        test_game::state().onTouchEnded = [](engine::Vec2) {
            engine::Engine::current()->director().end();
        };
    }
    // The trace lines after "app end".
    std::vector<std::string> afterTheEnd() const {
        // Searches for the first line holding " app end"; the leading space is the one after the
        // time stamp, and the + 1 leaves the end line itself out of the result.
        const std::vector<std::string> lines = traceLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(" app end") != std::string::npos) {
                return {lines.begin() + static_cast<long>(i) + 1, lines.end()};
            }
        }
        return {"no app end"};
    }
};

TEST_F(AppEndTest, NothingRunsAfterTheEndAndTheClockStays) {
    // The wait takes the clock to 0.500 and the tap takes two frames of 1/60 s, 0.033 s, so the
    // end falls at 0.533.
    ASSERT_EQ(run("wait 0.5\ntap 1 1\nwait 2\nframes 10\nbackground\nforeground\nback\n"
                  "tap 2 2\ndrag 1 1 5 5\ngoto SecondScreen\ndump\n"),
              0)
        << errors;
    EXPECT_TRUE(traceHasLine("0.533 app end")) << trace;
    EXPECT_FALSE(linesWith("tick").empty()) << "the timer ran before the end";
    const std::vector<std::string> after = afterTheEnd();
    // With no lines the loop below would check nothing and pass.
    ASSERT_FALSE(after.empty()) << "the dump";
    for (const std::string& line : after) {
        // Only dump lines may follow the end, still stamped 0.533 although `wait 2` and `frames
        // 10` came in between.
        EXPECT_EQ(line.rfind("0.533 dump ", 0), 0u) << line;
        EXPECT_EQ(line.find("SecondScreen"), std::string::npos) << line;
    }
}

TEST_F(AppEndTest, ExpectationsAfterTheEndAreStillChecked) {
    EXPECT_EQ(run("tap 1 1\nwait 1\nexpect event app end\nexpect scene FirstScreen\n"
                  "set store after 4\nexpect store after 4\nset var startLevel 6\n"
                  "expect var startLevel 6\n"),
              0)
        << errors;

    EXPECT_EQ(run("tap 1 1\nwait 1\nexpect scene FirstScreen\nexpect scene SecondScreen\n"), 1);
    EXPECT_NE(errors.find("script line 4"), std::string::npos) << errors;

    // The tap ends the app at about 0.033 s, before the timer's first 0.1 s is up, so no "tick" is
    // ever logged.
    EXPECT_EQ(run("tap 1 1\nexpect event app end\nexpect event tick\n"), 1);
    EXPECT_NE(errors.find("script line 3"), std::string::npos) << errors;

    // An unknown screen is still a script error, status 2, while the missing picture below counts
    // as a failure, status 1.
    EXPECT_EQ(run("tap 1 1\nwait 1\ngoto NoSuchScreen\n"), 2);
    EXPECT_NE(errors.find("script line 3"), std::string::npos) << errors;

    EXPECT_EQ(run("tap 1 1\nwait 1\ntap @\"pics/none.png\"\n"), 1);
    EXPECT_NE(errors.find("script line 3"), std::string::npos) << errors;
}

}  // namespace
}  // namespace runner_test
