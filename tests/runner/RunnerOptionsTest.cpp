// Command-line options of `quenna --headless`, and what each one changes.
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/TestGame.h"

namespace runner_test {
namespace {

using engine::headless::parseRunnerArguments;
using engine::headless::RunnerOptions;

TEST(RunnerArguments, ReadsEveryOption) {
    RunnerOptions options;
    std::string error;
    // `--render` takes no value, so it can stand last; the other options here each consume the
    // argument after them.
    ASSERT_TRUE(parseRunnerArguments(
        {"--headless", "--script", "play.txt", "--trace", "out.txt", "--assets", "pack", "--data",
         "saves", "--seed", "42", "--view", "1280x720", "--render"},
        &options, &error))
        << error;
    EXPECT_EQ(options.scriptPath, "play.txt");
    EXPECT_EQ(options.tracePath, "out.txt");
    EXPECT_EQ(options.assetsDirectory, "pack");
    EXPECT_EQ(options.dataDirectory, "saves");
    EXPECT_EQ(options.seed, 42);
    EXPECT_EQ(options.viewWidth, 1280);
    EXPECT_EQ(options.viewHeight, 720);
    EXPECT_TRUE(options.render);
}

TEST(RunnerArguments, DefaultsWithoutOptions) {
    RunnerOptions options;
    std::string error;
    ASSERT_TRUE(parseRunnerArguments({"--headless"}, &options, &error)) << error;
    // Empty script and trace paths select standard input and standard output, which
    // HeadlessFilesTest relies on below.
    EXPECT_EQ(options.scriptPath, "");
    EXPECT_EQ(options.tracePath, "");
    EXPECT_EQ(options.dataDirectory, "");
    EXPECT_EQ(options.seed, 1);
    EXPECT_EQ(options.viewWidth, 640);
    EXPECT_EQ(options.viewHeight, 960);
    EXPECT_FALSE(options.render);
}

TEST(RunnerArguments, RefusesBadUsageWithAMessage) {
    // The groups are unknown words, options without their value, values that do not parse as a
    // whole, numbers out of range, empty paths, and monkey options in refused combinations. "12x"
    // and "640x960x2" begin with a usable value, so a parser that stops at the first bad character
    // would wrongly accept them. In "--render --seed" the good option must not hide the missing
    // value after it.
    const std::vector<std::vector<std::string>> cases = {{"--bogus"},
                                                         {"play.txt"},
                                                         {"--script"},
                                                         {"--trace"},
                                                         {"--assets"},
                                                         {"--data"},
                                                         {"--seed"},
                                                         {"--view"},
                                                         {"--seed", "abc"},
                                                         {"--seed", "12x"},
                                                         {"--seed", ""},
                                                         {"--seed", "1.5"},
                                                         {"--seed", "99999999999999999999999"},
                                                         {"--view", "640"},
                                                         {"--view", "640x"},
                                                         {"--view", "x960"},
                                                         {"--view", "0x960"},
                                                         {"--view", "640x-1"},
                                                         {"--view", "64ox960"},
                                                         {"--view", "640x960x2"},
                                                         {"--view", "640*960"},
                                                         {"--render", "--seed"},
                                                         {"--data", ""},
                                                         {"--assets", ""},
                                                         {"--script", ""},
                                                         {"--trace", ""},
                                                         {"--monkey", "0"},
                                                         {"--monkey", "-5"},
                                                         {"--monkey", "many"},
                                                         {"--monkey"},
                                                         {"--from", "MainScene"},
                                                         {"--monkey-script", "m.play"},
                                                         {"--monkey", "5", "--script", "p"}};
    for (const auto& arguments : cases) {
        std::string joined;
        for (const std::string& argument : arguments)
            joined += argument + " ";
        // Fresh for each case, so a message left by an earlier refusal cannot pass for this one's.
        RunnerOptions options;
        std::string error;
        // EXPECT rather than ASSERT lets the loop go on through the remaining cases, and the
        // joined arguments tell which one failed.
        EXPECT_FALSE(parseRunnerArguments(arguments, &options, &error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}

// The handler logs three draws of rand01().
class SeedTest : public RunnerTest {
protected:
    SeedTest() {
        // The base constructor has already reset the state, so this handler stays. It draws inside
        // the run, when the tap ends, and therefore after the runner has applied the seed.
        test_game::state().onTouchEnded = [](engine::Vec2) {
            for (int i = 0; i < 3; ++i)
                engine::logMessage("draw %.6f", engine::rand01());
        };
    }
    std::vector<std::string> drawsWithSeed(long seed) {
        options.seed = seed;
        // ASSERT macros need a function returning void, so this one can only use EXPECT; the size
        // check in the test catches a run that gave no draws.
        EXPECT_EQ(run("tap 1 1\n"), 0) << errors;
        std::vector<std::string> draws;
        for (const std::string& line : linesWith("draw "))
            draws.push_back(line);
        return draws;
    }
};

TEST_F(SeedTest, TheSameSeedGivesTheSameDrawsOfLrand48Over2To31) {
    const std::vector<std::string> first = drawsWithSeed(42);
    ASSERT_EQ(first.size(), 3u);
    // Both runs share one process. Equal draws show that each run seeds the generator again
    // instead of continuing the previous sequence.
    EXPECT_EQ(drawsWithSeed(42), first);
    EXPECT_NE(drawsWithSeed(7), first);

    // The expected values are computed only after the runs, because srand48 and lrand48 use one
    // generator for the whole process and a run in between would disturb it. lrand48 gives 0 to
    // 2147483647, so dividing by 2 to the 31st lands in [0, 1) before the narrowing to float.
    srand48(42);
    for (size_t i = 0; i < first.size(); ++i) {
        const float expected = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
        // The draws carry 0.033 because a tap begins in frame 1 and ends in frame 2.
        EXPECT_EQ(first[i], "0.033 log \"draw " + engine::formatString("%.6f", expected) + "\"");
    }
}

// Script coordinates are design points whatever the view's size in pixels.
TEST_F(RunnerTest, ViewSizeLeavesScriptCoordinatesInDesignPoints) {
    writePicture("pics/star.png", 20, 20);
    test_game::state().buildFirstScreen = [](engine::Layer& screen) {
        addSprite(screen, "pics/star.png", 123, 457);
    };
    // The sizes are the default one, half of it, a wide one and one with an unusual shape. If
    // pixels leaked into the touch positions, at least one of them would change a logged
    // coordinate.
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{640, 960}, {320, 480}, {1280, 720}, {333, 1001}}) {
        options.viewWidth = width;
        options.viewHeight = height;
        // Frames 1 and 2 are the tap, 3 the down, 4 the up and 5 the start of the second tap,
        // hence the clocks 0.017 to 0.083 below. The last tap takes its point from the sprite, so
        // it checks that a selector yields design points too.
        ASSERT_EQ(run("tap 320 480\ndown 10 950\nup 630 5\ntap @\"pics/star.png\"\n"), 0) << errors;
        const std::string view = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_TRUE(traceHasLine("0.017 log \"FirstScreen began 320.0 480.0\"")) << view << trace;
        EXPECT_TRUE(traceHasLine("0.033 log \"FirstScreen ended 320.0 480.0\"")) << view;
        EXPECT_TRUE(traceHasLine("0.050 log \"FirstScreen began 10.0 950.0\"")) << view;
        EXPECT_TRUE(traceHasLine("0.067 log \"FirstScreen ended 630.0 5.0\"")) << view;
        EXPECT_TRUE(traceHasLine("0.083 log \"FirstScreen began 123.0 457.0\"")) << view;
    }
}

TEST_F(RunnerTest, AssetsComeFromTheAssetsFolder) {
    writePicture("pics/star.png", 8, 8);
    test_game::state().buildFirstScreen = [](engine::Layer& screen) {
        addSprite(screen, "pics/star.png", 50, 50);
    };
    ASSERT_EQ(run("expect opacity @\"pics/star.png\" 255\n"), 0) << errors;
    EXPECT_TRUE(linesWith("asset missing").empty()) << trace;

    // The screen builder is still installed, so the next run asks for the same picture from an
    // empty folder. A missing asset does not fail the run: the status stays 0 and the trace
    // records the miss at launch.
    const TempFolder emptyPack;
    options.assetsDirectory = emptyPack.path().string();
    ASSERT_EQ(run("frames 1\n"), 0) << errors;
    EXPECT_TRUE(traceHasLine("0.000 asset missing \"pics/star.png\"")) << trace;
}

TEST_F(RunnerTest, TheStoreLivesInTheDataFolderAndLastsFromRunToRun) {
    // The data folder is the fixture's, so the next run finds the 5 that this one saved.
    ASSERT_EQ(run("set store stored 5\nexpect file store.txt\n"), 0) << errors;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "store.txt"));
    ASSERT_EQ(run("expect store stored 5\n"), 0) << errors;
    // The launch line shows that the value was already there when the game started, not merely by
    // the time the script asked for it.
    EXPECT_EQ(linesWith("launch").front(), "0.000 log \"launch startLevel=0 stored=5\"");

    // Reading 0 from another folder proves that the 5 came from the file and not from memory kept
    // between runs in this process.
    const TempFolder otherData;
    options.dataDirectory = otherData.path().string();
    ASSERT_EQ(run("expect store stored 0\n"), 0) << errors;
}

class HeadlessFilesTest : public RunnerTest {
protected:
    // Goes through the paths in the options, where run() passes the script as a string. It fills
    // `errors` but leaves `trace` alone, so these tests look at the written file or at captured
    // output instead of using the trace helpers.
    int runHeadless() {
        std::ostringstream errorStream;
        const int status =
            engine::headless::runHeadless(options, test_game::hooks(), {}, errorStream);
        errors = errorStream.str();
        return status;
    }
    // A file that cannot be opened reads as an empty string, which makes the searches in the tests
    // fail with nothing to print.
    static std::string contents(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(HeadlessFilesTest, ReadsTheScriptFileAndWritesTheTraceFile) {
    // `frames 1` takes frame 1 and `background` frame 2, so its line is stamped 0.033.
    data.write("play.txt", "frames 1\nbackground\n");
    options.scriptPath = (data.path() / "play.txt").string();
    options.tracePath = (data.path() / "trace.txt").string();
    ASSERT_EQ(runHeadless(), 0) << errors;
    const std::string written = contents(data.path() / "trace.txt");
    EXPECT_NE(written.find("0.000 scene FirstScreen\n"), std::string::npos) << written;
    EXPECT_NE(written.find("0.033 app background\n"), std::string::npos) << written;
}

TEST_F(HeadlessFilesTest, ReadsStandardInputAndWritesStandardOutputByDefault) {
    std::istringstream script("background\n");
    // std::cin is global: its own buffer has to be back before `script` is destroyed, or later
    // reads would use a dead buffer. The status is therefore asserted only after the restore,
    // since a failing ASSERT leaves the test at once.
    std::streambuf* const standardInput = std::cin.rdbuf(script.rdbuf());
    testing::internal::CaptureStdout();
    const int status = runHeadless();
    const std::string written = testing::internal::GetCapturedStdout();
    std::cin.rdbuf(standardInput);
    ASSERT_EQ(status, 0) << errors;
    EXPECT_NE(written.find("0.000 scene FirstScreen\n"), std::string::npos) << written;
    EXPECT_NE(written.find("0.017 app background\n"), std::string::npos) << written;
}

TEST_F(HeadlessFilesTest, AMissingScriptOrAnUnwritableTraceIsBadUsage) {
    // Status 2 stands for bad usage, and the message has to name the path at fault.
    options.scriptPath = (data.path() / "no-such-play.txt").string();
    EXPECT_EQ(runHeadless(), 2);
    EXPECT_NE(errors.find("no-such-play.txt"), std::string::npos) << errors;

    data.write("play.txt", "frames 1\n");
    options.scriptPath = (data.path() / "play.txt").string();
    // The trace's parent folder does not exist, and the runner is expected to refuse rather than
    // create it.
    options.tracePath = (data.path() / "no-such-folder" / "trace.txt").string();
    EXPECT_EQ(runHeadless(), 2);
    EXPECT_NE(errors.find("trace.txt"), std::string::npos) << errors;
}

// A path the run cannot use is one line and exit 2 before the game starts:
// nothing launches, nothing is written into the data folder.
TEST_F(HeadlessFilesTest, PathsTheRunCannotUseAreBadUsageBeforeTheLaunch) {
    data.write("play.txt", "frames 1\n");
    // A plain file where a folder is needed; a path below it, such as "a-file/saves", cannot be
    // created either.
    data.write("a-file", "not a folder");
    const std::string play = (data.path() / "play.txt").string();
    const std::string file = (data.path() / "a-file").string();
    struct Case {
        const char* name;
        // Most setters capture this test's locals by reference, so the table must not outlive
        // them.
        std::function<void(RunnerOptions&)> set;
        std::string named;  // the path the line must name
    };
    // "/dev/full" can be opened, but writing to it fails for lack of space, so a check that merely
    // opens the trace file would miss this case.
    const std::vector<Case> cases = {
        {"script is a folder", [&](RunnerOptions& o) { o.scriptPath = data.path().string(); },
         data.path().string()},
        {"trace refuses writes", [](RunnerOptions& o) { o.tracePath = "/dev/full"; }, "/dev/full"},
        {"trace is a folder", [&](RunnerOptions& o) { o.tracePath = data.path().string(); },
         data.path().string()},
        {"data is a file", [&](RunnerOptions& o) { o.dataDirectory = file; }, file},
        {"data cannot be made", [&](RunnerOptions& o) { o.dataDirectory = file + "/saves"; },
         file + "/saves"},
        {"assets missing", [&](RunnerOptions& o) { o.assetsDirectory = file + "-none"; },
         file + "-none"},
        {"assets is a file", [&](RunnerOptions& o) { o.assetsDirectory = file; }, file},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        // Starts again from the defaults with good script, trace and data paths before spoiling
        // one setting, so no bad path lingers from the case before.
        options = RunnerOptions();
        options.scriptPath = play;
        options.tracePath = (data.path() / "trace.txt").string();
        options.dataDirectory = (data.path() / "saves").string();
        bad.set(options);
        // googletest allows one capture of standard output at a time, so each pass has to end its
        // own. No ASSERT may come between the two calls, as it could leave the capture open.
        testing::internal::CaptureStdout();
        EXPECT_EQ(runHeadless(), 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // One newline means one line: a second complaint about the same path would fail here.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find(bad.named), std::string::npos) << errors;
        // The count runs from the fixture's reset and is not cleared between cases, so a launch in
        // one of them would also show in those after it.
        EXPECT_EQ(test_game::state().firstScreensMade, 0);
        EXPECT_FALSE(std::filesystem::exists(data.path() / "saves" / "store.txt"));
    }
}

}  // namespace
}  // namespace runner_test
