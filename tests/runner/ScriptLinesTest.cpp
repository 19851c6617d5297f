// What each script line does to the game and to the clock.
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Label.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/TestGame.h"

namespace runner_test {
namespace {

// The frames a line runs, seen in the clock of a `background` after it.
TEST_F(RunnerTest, EachLineRunsItsFrames) {
    // `wait` turns seconds into the nearest whole number of frames: 0.01 s is 0.6 frames and runs
    // 1, 0.008 s is 0.48 and runs none, 0.025 s is 1.5 and runs 2. A drag takes a frame to press,
    // one for each step and one to lift, so the default of 10 steps makes 12 frames and 3 steps
    // make 5. Lines that only set, check or switch something leave the clock alone.
    const struct {
        const char* line;
        long long frames;
    } cases[] = {
        {"wait 0.25", 15},
        {"wait 1", 60},
        {"wait 0.01", 1},
        {"wait 0.008", 0},
        {"wait 0.025", 2},
        {"wait 0", 0},
        {"wait 100", 6000},
        {"frames 7", 7},
        {"frames 0", 0},
        {"tap 5 5", 2},
        {"down 5 5", 1},
        {"move 5 5", 1},
        {"up 5 5", 1},
        {"drag 0 0 10 10", 12},
        {"drag 0 0 10 10 3", 5},
        {"back", 1},
        {"background", 1},
        {"foreground", 1},
        {"goto SecondScreen", 0},
        {"set store k 1", 0},
        {"set var startLevel 2", 0},
        {"expect scene FirstScreen", 0},
        {"expect event scene", 0},
        {"expect store never 0", 0},
        {"dump", 0},
        {"# nothing", 0},
    };
    for (const auto& row : cases) {
        // The added `background` runs a frame of its own, so its mark falls one frame after the
        // line's: `tap` uses 2 frames and the mark reads 0.050.
        ASSERT_EQ(run(std::string(row.line) + "\nbackground\n"), 0) << row.line << ": " << errors;
        // The last mark counts, because the row that is itself `background` leaves an earlier one.
        const std::vector<std::string> marks = linesWith("app background");
        ASSERT_FALSE(marks.empty()) << row.line;
        EXPECT_EQ(marks.back(), clock(row.frames + 1) + " app background") << row.line;
    }
}

TEST_F(RunnerTest, TouchLinesSendOneEventAndRunAFrameEach) {
    ASSERT_EQ(run("tap 100 200\ndown 10 20\nmove 30 40\nup 50 60\n"), 0) << errors;
    // The space after the name picks the screen's own log lines and leaves out "scene
    // FirstScreen", where the name ends the line.
    EXPECT_EQ(linesWith("FirstScreen "),
              (std::vector<std::string>{"0.017 log \"FirstScreen began 100.0 200.0\"",
                                        "0.033 log \"FirstScreen ended 100.0 200.0\"",
                                        "0.050 log \"FirstScreen began 10.0 20.0\"",
                                        "0.067 log \"FirstScreen moved 30.0 40.0\"",
                                        "0.083 log \"FirstScreen ended 50.0 60.0\""}));
}

TEST_F(RunnerTest, DragMovesInEvenStepsEndingAtItsEnd) {
    // Step i of n lands at start + (end - start) * i / n: the first of 4 steps is at 100 / 4 = 25
    // and 50 / 4 = 12.5. The last step reaches the end exactly, and the release then repeats that
    // point in a frame of its own.
    ASSERT_EQ(run("drag 0 0 100 50 4\n"), 0) << errors;
    EXPECT_EQ(linesWith("FirstScreen "),
              (std::vector<std::string>{"0.017 log \"FirstScreen began 0.0 0.0\"",
                                        "0.033 log \"FirstScreen moved 25.0 12.5\"",
                                        "0.050 log \"FirstScreen moved 50.0 25.0\"",
                                        "0.067 log \"FirstScreen moved 75.0 37.5\"",
                                        "0.083 log \"FirstScreen moved 100.0 50.0\"",
                                        "0.100 log \"FirstScreen ended 100.0 50.0\""}));

    // Without a step count there are 10 moves, here of (10, 20) each. The press is frame 1, the
    // moves are frames 2 to 11 and the release is frame 12, so the last move is at 0.183 and the
    // release at 0.200.
    ASSERT_EQ(run("drag 10 10 110 210\n"), 0) << errors;
    const std::vector<std::string> moves = linesWith("FirstScreen moved");
    ASSERT_EQ(moves.size(), 10u) << trace;
    EXPECT_EQ(moves.front(), "0.033 log \"FirstScreen moved 20.0 30.0\"");
    EXPECT_EQ(moves.back(), "0.183 log \"FirstScreen moved 110.0 210.0\"");
    EXPECT_EQ(linesWith("FirstScreen ended"),
              std::vector<std::string>{"0.200 log \"FirstScreen ended 110.0 210.0\""});
}

TEST_F(RunnerTest, BackReachesOnlyScreensThatTurnedItOn) {
    ASSERT_EQ(run("back\ngoto SecondScreen\nback\nbackground\n"), 0) << errors;
    // The closing quote in the search keeps "app background" from matching.
    EXPECT_EQ(linesWith(" back\""), std::vector<std::string>{"0.017 log \"FirstScreen back\""});
    // The second `back` reaches no handler yet still takes its frame: `back`, `back` and
    // `background` make 3, and `goto` adds none.
    EXPECT_TRUE(traceHasLine("0.050 app background")) << trace;
}

TEST_F(RunnerTest, BackgroundAndForegroundTellTheApplication) {
    ASSERT_EQ(run("background\nforeground\n"), 0) << errors;
    const std::vector<std::string> lines = traceLines();
    // The launch lines come first, so only the last four are compared. In each pair the runner's
    // own line precedes what the game logs in response, within the same frame.
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "0.017 app background", "0.017 log \"went to background\"",
                        "0.033 app foreground", "0.033 log \"came to foreground\""}));
}

TEST_F(RunnerTest, GotoMakesAFreshSceneAtOnce) {
    // `goto` runs no frame, so all three switches share the clock of frame 3. Going to the class
    // already on show still builds a new scene instead of keeping the old one.
    ASSERT_EQ(run("frames 3\ngoto SecondScreen\nexpect scene SecondScreen\ngoto FirstScreen\n"
                  "expect scene FirstScreen\ngoto FirstScreen\nexpect scene FirstScreen\n"),
              0)
        << errors;
    EXPECT_EQ(linesWith("scene "),
              (std::vector<std::string>{"0.000 scene FirstScreen", "0.050 scene SecondScreen",
                                        "0.050 scene FirstScreen", "0.050 scene FirstScreen"}));
    // One first screen from the launch and one from each of the two `goto FirstScreen` lines.
    EXPECT_EQ(test_game::state().firstScreensMade, 3);
}

// A touch belongs to the scene on which it began.
TEST_F(RunnerTest, GotoDropsTheTouchesOfTheSceneItReplaces) {
    // `move` and `up` find no touch to continue but still run frames 2 and 3, after frame 1 for
    // `down`. The new tap therefore begins in frame 4, at 0.067, and reaches the second screen as
    // usual.
    ASSERT_EQ(run("down 5 5\ngoto SecondScreen\nmove 6 6\nup 7 7\ntap 8 8\n"), 0) << errors;
    EXPECT_EQ(linesWith("SecondScreen "),
              (std::vector<std::string>{"0.067 log \"SecondScreen began 8.0 8.0\"",
                                        "0.083 log \"SecondScreen ended 8.0 8.0\""}));
}

TEST_F(RunnerTest, UnknownScreenClassIsAScriptErrorWithItsLine) {
    // A script error ends the run with status 2, where a failed expectation gives 1. Lines count
    // from 1, and those after the bad one do not run.
    EXPECT_EQ(run("frames 1\ngoto NoSuchScreen\nbackground\n"), 2);
    EXPECT_NE(errors.find("script line 2"), std::string::npos) << errors;
    EXPECT_NE(errors.find("NoSuchScreen"), std::string::npos) << errors;
    EXPECT_TRUE(linesWith("app background").empty()) << trace;
}

// The app launches before the first line that is not `set`.
TEST_F(RunnerTest, SetLinesBeforeTheFirstOtherLineAreSeenByTheLaunch) {
    // Comments and blank lines do not trigger the launch, and a script that is empty or has only
    // `set` lines still launches at its end. `frames 0` does trigger it although it runs no frame,
    // so the sets after it change the values but come too late for the launch line.
    const struct {
        const char* script;
        const char* launch;
    } cases[] = {
        {"set var startLevel 7\nframes 1\n", "launch startLevel=7 stored=0"},
        {"# first\n\nset store stored 4\nset var startLevel 2\ntap 1 1\n",
         "launch startLevel=2 stored=4"},
        {"set var startLevel 3\n", "launch startLevel=3 stored=0"},
        {"frames 0\nset var startLevel 7\nset store stored 4\nexpect var startLevel 7\n"
         "expect store stored 4\n",
         "launch startLevel=0 stored=0"},
        {"", "launch startLevel=0 stored=0"},
    };
    for (const auto& row : cases) {
        // Both variables and the store outlast a run, the former in the global state and the
        // latter in the data folder. Each row needs both fresh, or the 7 and the 4 of earlier rows
        // would show up in later launch lines.
        test_game::resetState();
        const TempFolder freshData;
        options.dataDirectory = freshData.path().string();
        ASSERT_EQ(run(row.script), 0) << row.script << errors;
        EXPECT_EQ(linesWith("launch"),
                  std::vector<std::string>{"0.000 log \"" + std::string(row.launch) + "\""})
            << row.script;
    }
}

TEST_F(RunnerTest, SetWritesTheStoreAndVariables) {
    ASSERT_EQ(run("set store coins 12\nset var soundOn 1\nframes 2\nset store coins -3\n"
                  "set var startLevel 9\n"),
              0)
        << errors;
    // The first write happens before the launch, at 0.000, and the second after two frames, at
    // 0.033.
    EXPECT_EQ(linesWith("store set"),
              (std::vector<std::string>{"0.000 store set coins 12", "0.033 store set coins -3"}));
    // The global state is not reset when a run ends, so the variables can be read directly here.
    EXPECT_TRUE(test_game::state().soundOn);
    EXPECT_EQ(test_game::state().startLevel, 9);
}

TEST_F(RunnerTest, DumpWritesTheNodeTreeIntoTheTrace) {
    writePicture("pics/star.png", 10, 10);
    // A star inside a star gives four nested nodes: scene, screen, star and hidden star. The
    // hidden one must still be listed.
    test_game::state().buildFirstScreen = [](engine::Layer& screen) {
        engine::Sprite* star = addSprite(screen, "pics/star.png", 100, 200);
        addSprite(*star, "pics/star.png", 1, 2)->setVisible(false);
    };
    ASSERT_EQ(run("frames 2\ndump\n"), 0) << errors;
    const std::vector<std::string> dump = linesWith(" dump ");
    ASSERT_EQ(dump.size(), 4u) << trace;
    // rfind from position 0 can match only at the start, so it tests for the prefix.
    for (const std::string& line : dump)
        EXPECT_EQ(line.rfind("0.033 dump ", 0), 0u) << line;
    // Gives the column of the first character after the prefix that is not a space. Nesting shows
    // as indentation, so a child's column must be greater than its parent's.
    auto depth = [](const std::string& line) {
        return line.find_first_not_of(' ', std::string("0.033 dump ").size());
    };
    EXPECT_NE(dump[0].find("Scene"), std::string::npos) << dump[0];
    EXPECT_NE(dump[1].find("FirstScreen"), std::string::npos) << dump[1];
    EXPECT_NE(dump[2].find("\"pics/star.png\""), std::string::npos) << dump[2];
    EXPECT_NE(dump[3].find("hidden"), std::string::npos) << dump[3];
    // The mark belongs to the node that was hidden: a hidden child must not mark its visible
    // parent.
    EXPECT_EQ(dump[2].find("hidden"), std::string::npos) << dump[2];
    EXPECT_LT(depth(dump[0]), depth(dump[1]));
    EXPECT_LT(depth(dump[1]), depth(dump[2]));
    EXPECT_LT(depth(dump[2]), depth(dump[3]));
}

// A label's line carries the text it shows as the dump is written, so a
// play can follow a changing label (a countdown) through the trace.
TEST_F(RunnerTest, DumpShowsTheTextALabelShowsNow) {
    // The screen builder fills this in during the launch and the touch handler uses it later, so
    // both capture it by reference. They stay in the global state after this test returns, and
    // must not be called again before a reset removes them.
    engine::Label* label = nullptr;
    test_game::state().buildFirstScreen = [&label](engine::Layer& screen) {
        label = engine::Label::createWithBMFont("fonts/none.fnt", "00 : 05");
        screen.addChild(label);
        addSprite(screen, "pics/star.png", 10, 10);
    };
    // The new text contains quotes, to check that the dump writes them with a backslash and keeps
    // the text one quoted field.
    test_game::state().onTouchEnded = [&label](engine::Vec2) { label->setString("say \"0\""); };
    ASSERT_EQ(run("dump\ntap 1 1\ndump\n"), 0) << errors;
    // Five spaces: one after `dump` and four of indentation for a node two levels below the scene.
    const std::vector<std::string> labels = linesWith(" dump     Label");
    ASSERT_EQ(labels.size(), 2u) << trace;
    EXPECT_NE(labels[0].find(" text=\"00 : 05\" "), std::string::npos) << labels[0];
    EXPECT_NE(labels[1].find(" text=\"say \\\"0\\\"\" "), std::string::npos) << labels[1];
    for (const std::string& sprite : linesWith("\"pics/star.png\""))
        EXPECT_EQ(sprite.find("text="), std::string::npos) << "only labels show text: " << sprite;
}

TEST_F(RunnerTest, CommentsAndBlankLinesAreSkippedButCounted) {
    test_game::state().onTouchEnded = [](engine::Vec2) { engine::logMessage("a #1"); };
    ASSERT_EQ(run("# a play\n\r\r\n   \n\t\f\nframes 2 # two frames\r\n   # indented comment\n"
                  "tap 1 1\nexpect event log \"a #1\"\r\n"
                  "expect event scene FirstScreen # the launch comes first\n"),
              1)
        << "the launch line is before the log line";
    EXPECT_NE(errors.find("script line 9"), std::string::npos) << errors;

    ASSERT_EQ(run("# a play\n\nframes 2 # two frames\r\ntap 1 1\nexpect event log \"a #1\"\r\n"), 0)
        << errors;
    EXPECT_TRUE(traceHasLine("0.000 scene FirstScreen"));
    // Two frames, then a tap that ends in its second: frame 4 is 0.067.
    EXPECT_TRUE(traceHasLine("0.067 log \"a #1\"")) << trace;
}

// A replacement asked for by the last line's frame takes over before the
// next line's first event: `expect scene` already names it, and selectors
// look in it, since it is the scene their touch reaches.
class PendingSceneTest : public RunnerTest {
protected:
    // Each screen has its own picture at its own place, so a selector's result tells which scene
    // was searched.
    PendingSceneTest() {
        writePicture("pics/first.png", 10, 10);
        writePicture("pics/second.png", 10, 10);
        test_game::state().buildFirstScreen = [](engine::Layer& screen) {
            addSprite(screen, "pics/first.png", 100, 100);
        };
        test_game::state().buildSecondScreen = [](engine::Layer& screen) {
            addSprite(screen, "pics/second.png", 400, 500);
        };
        // Runs in the second frame of the opening tap, the last frame before the next script line.
        test_game::state().onTouchEnded = [](engine::Vec2) {
            engine::Engine::current()->director().replaceScene(test_game::SecondScreen::scene());
        };
    }
};

TEST_F(PendingSceneTest, ExpectSceneNamesAReplacementAskedForInTheLastFrame) {
    EXPECT_EQ(run("tap 1 1\nexpect scene SecondScreen\n"), 0) << errors;
    // A failed expectation ends its run, so the old scene's name needs a run of its own; status 1
    // shows that it no longer matches.
    EXPECT_EQ(run("tap 1 1\nexpect scene FirstScreen\n"), 1);
}

TEST_F(PendingSceneTest, SelectorsLookInTheSceneTheirTouchReaches) {
    EXPECT_EQ(run("tap 1 1\nexpect shown @\"pics/second.png\"\n"), 0) << errors;
    EXPECT_EQ(run("tap 1 1\ntap @\"pics/second.png\"\n"), 0) << errors;
    // The opening tap used frames 1 and 2, so the next touch begins in frame 3, at the second
    // sprite's position.
    EXPECT_TRUE(traceHasLine("0.050 log \"SecondScreen began 400.0 500.0\"")) << trace;
    // A selector that finds nothing gives status 1, like a failed expectation, and not the 2 of a
    // script error.
    EXPECT_EQ(run("tap 1 1\ntap @\"pics/first.png\"\n"), 1)
        << "the first screen's sprite is gone once its replacement is asked for";
}

}  // namespace
}  // namespace runner_test
