/*
 * Holds the waypoints of four chalk strokes in two designs and hands out one stroke by number.
 * Each array lists one stroke's steps, and kStrokes joins it with an optional start point and one
 * further number. From the second stroke on, a start point given there repeats the last point of
 * the stroke before it, so moving one means changing both. chalkStroke returns a pointer into this
 * constant table, which stays valid for the whole run and is not the caller's to free.
 */
#include "chapters/job/ChalkStrokes.h"

namespace {

using engine::Vec2;
using Step = PathStep;

// ---- design 1

constexpr Step kStroke1Design1[] = {
    Step::move(1, {464.17f, 227.88f}),   Step::move(0.2f, {480, 231.63f}),
    Step::move(0.3f, {517.5f, 238.19f}), Step::move(1, {475, 366.62f}),
    Step::move(1, {468.33f, 484.75f}),
};
constexpr Step kStroke2Design1[] = {
    Step::move(1.5f, {454.17f, 584.12f}), Step::move(1, {423.33f, 645.06f}),
    Step::move(0.3f, {450, 652.56f}),     Step::move(1, {444.17f, 747.25f}),
    Step::move(1, {404.17f, 771.62f}),    Step::move(0.5f, {370, 755.69f}),
};
// The only stroke whose table entry has no start point: its first step goes to 335, 766, while
// stroke 2 of this design ends at 370, 755.69.
constexpr Step kStroke3Design1[] = {
    Step::move(0.3f, {335, 766}),         Step::move(0.5f, {300.83f, 765.06f}),
    Step::move(0.5f, {280.83f, 742.56f}), Step::move(1, {273.33f, 661}),
    Step::move(0.3f, {303.33f, 661}),     Step::move(0.5f, {308.33f, 694.75f}),
    Step::move(0.7f, {327.5f, 624.44f}),  Step::move(1, {294.17f, 561.62f}),
    Step::move(1, {267.5f, 482.87f}),
};
constexpr Step kStroke4Design1[] = {
    Step::move(2.5f, {226.67f, 291.62f}), Step::move(1.5f, {180.83f, 209.13f}),
    Step::move(0.5f, {224.17f, 209.13f}), Step::move(0.5f, {261.67f, 210.06f}),
    Step::move(1.5f, {355, 228.81f}),
};

// ---- design 2

constexpr Step kStroke1Design2[] = {
    Step::move(1, {464, 212.63f}),    Step::move(0.15f, {484, 217.63f}),
    Step::move(0.2f, {516, 216.62f}), Step::move(0.2f, {521, 236.62f}),
    Step::move(1.2f, {483, 330.62f}), Step::move(2, {470, 495.62f}),
};
constexpr Step kStroke2Design2[] = {
    Step::move(0.8f, {455, 569.62f}), Step::move(0.6f, {480, 533.62f}),
    Step::move(0.3f, {497, 540.62f}), Step::move(1.5f, {450, 637.62f}),
    Step::move(1.5f, {444, 736.62f}), Step::move(0.6f, {409, 762.62f}),
    Step::move(0.2f, {395, 760.62f}), Step::move(0.6f, {380, 743.62f}),
    Step::move(0.2f, {372, 741.62f}), Step::move(0.2f, {366, 730.62f}),
    Step::move(0.2f, {361, 736.63f}),
};
constexpr Step kStroke3Design2[] = {
    Step::move(0.4f, {341, 743.63f}), Step::move(0.4f, {329, 762.62f}),
    Step::move(0.4f, {299, 758.62f}), Step::move(0.5f, {281, 746.63f}),
    Step::move(2, {265, 633.62f}),    Step::move(0.2f, {257, 628.62f}),
    Step::move(1.2f, {303, 585.62f}), Step::move(1, {277, 529.62f}),
    Step::move(0.6f, {263, 478.62f}),
};
constexpr Step kStroke4Design2[] = {
    Step::move(3, {224, 294.63f}),    Step::move(1, {204, 245.63f}),
    Step::move(1.3f, {165, 195.63f}), Step::move(0.5f, {195, 187.63f}),
    Step::move(0.5f, {222, 196.63f}), Step::move(0.5f, {265, 195.63f}),
    Step::move(1.2f, {361, 213.63f}),
};

// By stroke, then design 1 and design 2.
constexpr ChalkStroke kStrokes[kChalkStrokeCount][2] = {
    {{{Vec2{345, 231.63f}, kStroke1Design1}, 7}, {{Vec2{368, 217.63f}, kStroke1Design2}, 14}},
    {{{Vec2{468.33f, 484.75f}, kStroke2Design1}, 9.5f},
     {{Vec2{470, 495.62f}, kStroke2Design2}, 18}},
    {{{std::nullopt, kStroke3Design1}, 10.5f}, {{Vec2{361, 736.63f}, kStroke3Design2}, 17}},
    {{{Vec2{267.5f, 482.87f}, kStroke4Design1}, 10.5f},
     {{Vec2{263, 478.62f}, kStroke4Design2}, 22}},
};

}  // namespace

const ChalkStroke* chalkStroke(int stroke, int design) {
    // Strokes count from 1, so 0, negatives and numbers past the last give null, which callers
    // must check for before use.
    if (stroke < 1 || stroke > kChalkStrokeCount)
        return nullptr;
    // Any design but 1 falls to the second column, so 0 or 3 also gives design 2 rather than null.
    // Stroke 3 with design 2 reads kStrokes[2][1].
    return &kStrokes[stroke - 1][design == 1 ? 0 : 1];
}
