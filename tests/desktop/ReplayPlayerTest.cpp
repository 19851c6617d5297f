/*
 * Feeds input scripts as text to a ReplayPlayer and checks what it hands out, one call to
 * nextFrame per frame. load must accept a script first; then playAll gathers the frames until the
 * player is finished, and an idle frame shows as an input without a kind. Scripts that are
 * refused, at load or while playing, must name the offending line in their error text.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/desktop/ReplayPlayer.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// One played frame. The point means something only when kind is set.
struct FrameInput {
    std::optional<Kind> kind;  // none: an idle frame
    Vec2 at;
};

// Plays to the end and keeps one entry per frame, idle ones included, so an index into the result
// is the frame number less one.
std::vector<FrameInput> playAll(ReplayPlayer& player) {
    std::vector<FrameInput> frames;
    while (!player.finished()) {
        std::string failure;
        const std::optional<ReplayInput> input = player.nextFrame(nullptr, &failure);
        EXPECT_TRUE(failure.empty()) << failure;
        // Stops at the first failure, so that a broken replay gives one report and not one for
        // each later frame.
        if (!failure.empty())
            break;
        frames.push_back(input ? FrameInput{input->kind, input->designPoint} : FrameInput{});
    }
    return frames;
}

// The runner's timing: an event and its frame per input, idle frames for
// wait and frames, a tap over two frames, a drag as down, N moves, up.
TEST(ReplayPlayer, PlaysInputLinesWithTheRunnersTiming) {
    ReplayPlayer player;
    std::string error;
    ASSERT_TRUE(
        player.load("frames 2\n"
                    "tap 10 20\n"
                    "frames 0\n"
                    "back\n"
                    "drag 0 0 10 30 2\n"
                    "background\n"
                    "foreground\n"
                    "down 1 2\nmove 3 4\nup 5 6\n"
                    "wait 0.05\n",
                    &error))
        << error;
    const std::vector<FrameInput> frames = playAll(player);
    // Seventeen frames: "frames 0" adds none, and "wait 0.05" gives three idle ones (0.05 s at 60
    // frames a second). The drag from (0, 0) to (10, 30) in 2 moves steps by (5, 15), and its up
    // repeats the last point.
    const std::vector<FrameInput> expected = {
        {},
        {},
        {Kind::TouchBegan, {10, 20}},
        {Kind::TouchEnded, {10, 20}},
        {Kind::BackKey, {}},
        {Kind::TouchBegan, {0, 0}},
        {Kind::TouchMoved, {5, 15}},
        {Kind::TouchMoved, {10, 30}},
        {Kind::TouchEnded, {10, 30}},
        {Kind::Background, {}},
        {Kind::Foreground, {}},
        {Kind::TouchBegan, {1, 2}},
        {Kind::TouchMoved, {3, 4}},
        {Kind::TouchEnded, {5, 6}},
        {},
        {},
        {},
    };
    // Has to be fatal: the loop below reads expected with the indices of frames.
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].kind, expected[i].kind) << "frame " << i + 1;
        if (!expected[i].kind)
            continue;
        EXPECT_FLOAT_EQ(frames[i].at.x, expected[i].at.x) << "frame " << i + 1;
        EXPECT_FLOAT_EQ(frames[i].at.y, expected[i].at.y) << "frame " << i + 1;
    }
}

// The first script opens with a valid line, so load has to look past it and refuse the whole
// script before a frame is played.
TEST(ReplayPlayer, RefusesScriptsThatAreNotInputWithTheLine) {
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"wait 1\nexpect scene MainScene\n", "line 2: expect scene MainScene"},
        {"set store level 3\n", "line 1"},
        {"tap 1\n", "line 1"},
        {"frames -3\n", "line 1"},
    };
    for (const Case& testCase : cases) {
        ReplayPlayer player;
        std::string error;
        EXPECT_FALSE(player.load(testCase.script, &error)) << testCase.script;
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
}

// A selector passes load and is looked up only when its frame comes. The failing call returns no
// input, just as an idle frame does, so the failure text is what tells them apart. The last "back"
// is not played: the player counts as finished.
TEST(ReplayPlayer, ASelectorThatMatchesNothingStopsTheReplay) {
    ReplayPlayer player;
    std::string error;
    ASSERT_TRUE(player.load("back\ntap @\"nowhere.png\"\nback\n", &error)) << error;
    std::string failure;
    EXPECT_TRUE(player.nextFrame(nullptr, &failure).has_value());
    EXPECT_FALSE(player.nextFrame(nullptr, &failure).has_value());
    EXPECT_NE(failure.find("line 2"), std::string::npos) << failure;
    EXPECT_NE(failure.find("nowhere.png"), std::string::npos) << failure;
    EXPECT_TRUE(player.finished());
}

}  // namespace
}  // namespace engine
