/*
 * Records input events with a SessionRecorder into a string and reads the text back with the
 * headless script parser, so the writing and reading sides are held to the same format. Events are
 * recorded with rising frame numbers, and the gaps between them must come out as "frames" lines.
 * The tests check that the event frames, the exact float coordinates and the one-finger limit
 * survive the trip.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine/platform/desktop/SessionRecorder.h"
#include "engine/platform/headless/Script.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;
using Verb = headless::Command::Verb;

// A script that does not parse is reported with its line and gives an empty list, so the caller's
// count checks fail as well.
std::vector<headless::Command> parse(const std::string& script) {
    headless::ScriptError error;
    auto commands = headless::parseScript(script, &error);
    EXPECT_TRUE(commands.has_value()) << error.line << ": " << error.message;
    return commands ? *commands : std::vector<headless::Command>{};
}

// Stricter than ==, which takes 0 and -0 as equal.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The runner runs one frame after each event line and N after `frames N`:
// walking the recording that way must put each event in its own frame.
TEST(SessionRecorder, EventsLandInTheFramesTheyWereDispatchedIn) {
    std::ostringstream output;
    SessionRecorder recorder(output, 5);
    recorder.record({Kind::TouchBegan, 0, {}}, 1, {10, 20});
    recorder.record({Kind::TouchMoved, 0, {}}, 2, {11, 21});
    // Frames 3 to 39 lie between this event and the one in frame 2, hence "frames 37": the gap is
    // the difference of the two frame numbers less one, because the event takes a frame itself.
    recorder.record({Kind::TouchEnded, 0, {}}, 40, {12, 22});
    recorder.record({Kind::Background, 0, {}}, 100, {});
    recorder.record({Kind::Foreground, 0, {}}, 160, {});
    recorder.record({Kind::BackKey, 0, {}}, 161, {});
    // Covers the idle time after the last event: 200 - 161 = 39 frames. The earlier lines do not
    // depend on it.
    recorder.finish(200);

    const std::string text = output.str();
    EXPECT_NE(text.find("--seed 5"), std::string::npos);
    // Skips the header, whose wording is not compared, and starts at the line break before the
    // first event.
    const std::string body = text.substr(text.find("\ndown"));
    EXPECT_EQ(body,
              "\ndown 10 20\nmove 11 21\nframes 37\nup 12 22\nframes 59\nbackground\n"
              "frames 59\nforeground\nback\nframes 39\n");

    struct Expected {
        Verb verb;
        int64_t frame;
    };
    const Expected expected[] = {{Verb::Down, 1},         {Verb::Move, 2},
                                 {Verb::Up, 40},          {Verb::Background, 100},
                                 {Verb::Foreground, 160}, {Verb::Back, 161}};
    // The number of frames run so far, counted as the runner would.
    int64_t frame = 0;
    size_t next = 0;
    for (const headless::Command& command : parse(text)) {
        if (command.verb == Verb::Frames) {
            frame += command.count;
            continue;
        }
        // An event belongs to the frame that runs right after it, so the count goes up before it
        // is compared. After down and move it is 2; "frames 37" makes it 39, and the up lands in
        // 40.
        ++frame;
        ASSERT_LT(next, std::size(expected));
        EXPECT_EQ(command.verb, expected[next].verb);
        EXPECT_EQ(frame, expected[next].frame);
        ++next;
    }
    // Catches a recording that ends too early, which the loop alone would let pass.
    EXPECT_EQ(next, std::size(expected));
    EXPECT_EQ(frame, 200);
}

// The replay must touch the very same design points: coordinates that a
// window's scale makes awkward read back bit for bit through the runner.
TEST(SessionRecorder, CoordinatesReadBackExactlyThroughTheRunner) {
    // Values that a short decimal form would round: a third, a very small number, a negative one,
    // 2^24, and a sum that is not exactly 0.3.
    const float values[] = {0.0f,        213.33333f, 959.99994f,  1.0f / 3.0f, 1e-7f,
                            -0.0012345f, 639.5f,     16777216.0f, 0.1f + 0.2f};
    std::ostringstream output;
    SessionRecorder recorder(output, 1);
    int64_t frame = 0;
    for (const float value : values) {
        // One event in each successive frame leaves no gaps, so the reading loop may insist that
        // every command is a move.
        recorder.record({Kind::TouchMoved, 0, {}}, ++frame, {value, 960.0f - value});
    }
    size_t index = 0;
    for (const headless::Command& command : parse(output.str())) {
        ASSERT_EQ(command.verb, Verb::Move);
        const Vec2 point = command.points[0].coordinates;
        EXPECT_TRUE(sameBits(point.x, values[index])) << command.source;
        EXPECT_TRUE(sameBits(point.y, 960.0f - values[index])) << command.source;
        ++index;
    }
    EXPECT_EQ(index, std::size(values));
}

// Frames 2 and 3 hold only the second finger's events. Leaving these out must not shift the first
// finger, so the two frames become "frames 2" between the down in frame 1 and the up in frame 4.
// The note is a # line, which the parser does not return as a command.
TEST(SessionRecorder, LeavesOutASecondFingerWithANote) {
    std::ostringstream output;
    SessionRecorder recorder(output, 1);
    recorder.record({Kind::TouchBegan, 0, {}}, 1, {1, 1});
    recorder.record({Kind::TouchBegan, 1, {}}, 2, {2, 2});
    recorder.record({Kind::TouchEnded, 1, {}}, 3, {2, 2});
    recorder.record({Kind::TouchEnded, 0, {}}, 4, {1, 1});
    const std::vector<headless::Command> commands = parse(output.str());
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].verb, Verb::Down);
    EXPECT_EQ(commands[1].verb, Verb::Frames);
    EXPECT_EQ(commands[1].count, 2);
    EXPECT_EQ(commands[2].verb, Verb::Up);
    EXPECT_NE(output.str().find("# touches of a second finger"), std::string::npos);
}

}  // namespace
}  // namespace engine
