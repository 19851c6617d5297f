// `expect` lines: each passes on the truth and fails (status 1) otherwise.
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/TestGame.h"

namespace runner_test {
namespace {

// One shown sprite with an opacity of its own, one sprite hidden only through its parent, and a
// touch end that writes to the store and logs two lines in a fixed order.
class ExpectationTest : public RunnerTest {
protected:
    ExpectationTest() {
        writePicture("pics/star.png", 10, 10);
        writePicture("pics/moon.png", 10, 10);
        test_game::state().buildFirstScreen = [](engine::Layer& screen) {
            addSprite(screen, "pics/star.png", 100, 100)->setOpacity(128);
            // The moon keeps its own visible flag and full opacity; only the group around it is
            // invisible. That is why `notshown` passes for it while `opacity` 255 passes too.
            engine::Node* hiddenGroup = engine::Node::create();
            hiddenGroup->setVisible(false);
            screen.addChild(hiddenGroup);
            addSprite(*hiddenGroup, "pics/moon.png", 200, 200);
        };
        test_game::state().onTouchEnded = [](engine::Vec2) {
            // Stored as a bool but expected as a number: `expect store flag 1` passes after a tap.
            engine::Engine::current()->store().setBoolForKey("flag", true);
            engine::logMessage("alpha");
            engine::logMessage("beta");
        };
    }
};

TEST_F(ExpectationTest, PassesOnTheTruthAndFailsOtherwise) {
    // Lies in a subfolder of the data folder, so `expect file` is tried with a nested path and, in
    // the last row, with the folder itself.
    data.write("saves/kept.png", "x");
    const struct {
        const char* script;
        int status;
    } cases[] = {
        {"expect scene FirstScreen", 0},
        {"expect scene SecondScreen", 1},
        {"goto SecondScreen\nexpect scene SecondScreen", 0},
        {"set store coins 3\nexpect store coins 3", 0},
        {"set store coins 3\nexpect store coins 2", 1},
        {"expect store absent 0", 0},
        {"expect store absent 1", 1},
        {"tap 1 1\nexpect store flag 1", 0},
        {"expect store flag 1", 1},
        {"set var startLevel 5\nexpect var startLevel 5", 0},
        {"expect var startLevel 1", 1},
        {"expect var soundOn 0", 0},
        {"set var soundOn 1\nexpect var soundOn 1", 0},
        {"expect var soundOn 1", 1},
        {"expect shown @\"pics/star.png\"", 0},
        {"expect notshown @\"pics/star.png\"", 1},
        {"expect notshown @\"pics/moon.png\"", 0},
        {"expect shown @\"pics/moon.png\"", 1},
        {"expect opacity @\"pics/star.png\" 128", 0},
        {"expect opacity @\"pics/star.png\" 255", 1},
        {"expect opacity @\"pics/moon.png\" 255", 0},
        {"set store coins 1\nexpect file store.txt", 0},
        {"expect file saves/kept.png", 0},
        {"expect file nothing.txt", 1},
        {"expect file saves", 0},
    };
    for (const auto& row : cases) {
        // The rows share one game state and one data folder, so each must start from the same
        // values. Without this, `set var soundOn 1` in one row could make the next row's `expect
        // var soundOn 1` pass where a failure is wanted, and the flag stored by a tap could do the
        // same for `expect store flag 1`.
        test_game::state().soundOn = false;
        test_game::state().startLevel = 0;
        std::filesystem::remove(data.path() / engine::KeyValueStore::kFileName);
        EXPECT_EQ(run(row.script), row.status) << row.script << "\n" << errors;
    }
}

TEST_F(ExpectationTest, AFailureNamesItsLineAndStopsTheScript) {
    EXPECT_EQ(run("frames 1\n# why\nexpect opacity @\"pics/star.png\" 255\nbackground\n"), 1);
    EXPECT_NE(errors.find("script line 3"), std::string::npos) << errors;
    EXPECT_NE(errors.find("expect opacity @\"pics/star.png\" 255"), std::string::npos) << errors;
    EXPECT_TRUE(linesWith("app background").empty()) << trace;
}

// Each `expect event` looks after the line the previous one matched; the
// first looks from the start.
TEST_F(ExpectationTest, EventsAreExpectedInOrder) {
    // One tap logs alpha, then beta. Expecting alpha twice therefore fails after one tap and
    // passes after two, and beta followed by alpha fails because the only alpha is already behind.
    // An expectation looks at what has been logged so far and does not wait: with the tap on the
    // line after it, it fails. The text may include the time stamp, 0.033 after the tap's two
    // frames.
    const struct {
        const char* script;
        int status;
    } cases[] = {
        {"tap 1 1\nexpect event alpha\nexpect event beta", 0},
        {"tap 1 1\nexpect event beta\nexpect event alpha", 1},
        {"tap 1 1\nexpect event alpha\nexpect event alpha", 1},
        {"tap 1 1\ntap 1 1\nexpect event alpha\nexpect event alpha", 0},
        {"tap 1 1\nexpect event scene FirstScreen\nexpect event alpha", 0},
        {"tap 1 1\nexpect event beta\nexpect event scene FirstScreen", 1},
        {"expect event alpha\ntap 1 1", 1},
        {"tap 1 1\nexpect event 0.033 log \"alpha\"", 0},
        {"tap 1 1\nexpect event gamma", 1},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(run(row.script), row.status) << row.script << "\n" << errors;
    }
}

// `shown`, `notshown` and `opacity` name a node: coordinates are a script error.
TEST_F(ExpectationTest, CoordinatesWhereANodeIsNeededAreAScriptError) {
    for (const char* line :
         {"expect shown 100 100", "expect notshown 100 100", "expect opacity 100 100 128"}) {
        EXPECT_EQ(run(std::string("frames 1\n") + line + "\n"), 2) << line;
        EXPECT_NE(errors.find("script line 2"), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace runner_test
