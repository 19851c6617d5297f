#include <gtest/gtest.h>

#include "engine/platform/desktop/PacedInput.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// Everything that arrived between two frames goes out one event a frame, in
// order; only a run of moves of one touch at the end of the queue merges.
TEST(PacedInput, HandsOutOneEventAFrameInOrderMergingTrailingMoves) {
    PacedInput input;
    input.push({Kind::TouchBegan, 0, {0.5f, 0.5f}});
    input.push({Kind::TouchMoved, 0, {0.6f, 0.5f}});
    input.push({Kind::TouchMoved, 0, {0.7f, 0.5f}});  // merges into the one before
    input.push({Kind::TouchMoved, 1, {0.1f, 0.1f}});  // another touch: kept apart
    input.push({Kind::TouchMoved, 0, {0.8f, 0.5f}});  // not adjacent: kept apart
    input.push({Kind::BackKey, 0, {}});
    input.push({Kind::TouchMoved, 0, {0.9f, 0.5f}});  // a move after a key is its own
    ASSERT_EQ(input.size(), 6u);

    const Size view{100, 200};
    struct Expected {
        Kind kind;
        int touchId;
        float x;
    };
    const Expected expected[] = {{Kind::TouchBegan, 0, 50}, {Kind::TouchMoved, 0, 70},
                                 {Kind::TouchMoved, 1, 10}, {Kind::TouchMoved, 0, 80},
                                 {Kind::BackKey, 0, 0},     {Kind::TouchMoved, 0, 90}};
    for (const Expected& next : expected) {
        const std::optional<InputEvent> event = input.takeForFrame(view);
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->kind, next.kind);
        EXPECT_EQ(event->touchId, next.touchId);
        EXPECT_FLOAT_EQ(event->viewPoint.x, next.x);
    }
    EXPECT_FALSE(input.takeForFrame(view).has_value());
}

TEST(PacedInput, AWaitingTouchLandsWhereItWasAfterAResize) {
    PacedInput input;
    input.push({Kind::TouchBegan, 0, {0.25f, 0.75f}});
    const std::optional<InputEvent> event = input.takeForFrame({800, 1200});
    ASSERT_TRUE(event.has_value());
    EXPECT_FLOAT_EQ(event->viewPoint.x, 200);
    EXPECT_FLOAT_EQ(event->viewPoint.y, 900);
}

}  // namespace
}  // namespace engine
