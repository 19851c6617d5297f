/*
 * Feeds argument lists to parseDesktopArguments and checks either the options it fills in or the
 * reason it gives for refusing. Every parse starts from a fresh DesktopOptions, so a value that
 * was not asked for shows its default.
 */
#include <gtest/gtest.h>

#include "engine/platform/desktop/DesktopOptions.h"

namespace engine {
namespace {

// All options go through one call, so an option that took too many or too few values would upset
// those after it. "-7" must be read as the seed's value despite its dash, and --screenshot-after
// takes two values.
TEST(DesktopOptions, ReadsEveryOption) {
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(parseDesktopArguments(
        {"--assets", "pack", "--data", "save", "--seed", "-7", "--trace", "t.txt", "--record",
         "r.play", "--window", "800x600", "--replay", "in.play", "--screenshot-after", "30",
         "shot.png", "--lose-context-at", "20"},
        &options, &error))
        << error;
    EXPECT_EQ(options.assetsDirectory, "pack");
    EXPECT_EQ(options.dataDirectory, "save");
    EXPECT_EQ(options.seed, -7);
    EXPECT_EQ(options.tracePath, "t.txt");
    EXPECT_EQ(options.recordPath, "r.play");
    EXPECT_EQ(options.windowWidth, 800);
    EXPECT_EQ(options.windowHeight, 600);
    EXPECT_EQ(options.replayPath, "in.play");
    EXPECT_EQ(options.screenshotFrame, 30);
    EXPECT_EQ(options.screenshotPath, "shot.png");
    EXPECT_EQ(options.loseContextFrame, 20);
}

TEST(DesktopOptions, DefaultsToAPortraitWindowAndNoSeed) {
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(parseDesktopArguments({}, &options, &error));
    EXPECT_EQ(options.windowWidth, 480);
    EXPECT_EQ(options.windowHeight, 720);
    // Having no seed is a state of its own, distinct from a seed of 0.
    EXPECT_FALSE(options.seed.has_value());
}

TEST(DesktopOptions, RefusesBadArgumentsWithTheReason) {
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    // The reasons are fragments of the message, not whole messages. "12abc" starts with a valid
    // number but must be refused as a whole, and 99999999999999999999 is too large for a 64-bit
    // integer.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option: --fullscreen"},
        {{"--headless"}, "unknown option"},  // the runner's options are not the window's
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "12abc"}, "--seed needs an integer"},
        {{"--seed", "99999999999999999999"}, "--seed needs an integer"},
        {{"--trace", ""}, "non-empty"},
        {{"--window", "480"}, "--window needs"},
        {{"--window", "0x720"}, "--window needs"},
        {{"--window", "480x-720"}, "--window needs"},
        {{"--window", "480x720x3"}, "--window needs"},
        {{"--window", "9000x720"}, "--window needs"},
        {{"--screenshot-after", "30"}, "FRAMES and FILE"},
        {{"--screenshot-after", "0", "a.png"}, "1 or more"},
        {{"--lose-context-at", "0"}, "1 or more"},
    };
    for (const Case& testCase : cases) {
        DesktopOptions options;
        std::string error;
        EXPECT_FALSE(parseDesktopArguments(testCase.arguments, &options, &error))
            << testCase.arguments[0];
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
