/*
 * Holds the scissors' routes as constant tables of timed moves and instant turns, and hands out
 * pointers into them by number. The cut picks a row and the design a column, so shared cuts appear
 * in both columns of their row. A second table, indexed by cut alone, gives the fall that follows.
 * Both lookups return addresses of static data, which stay valid for the whole run and must not be
 * freed.
 */
#include "chapters/job/ScissorCuts.h"

namespace {

using engine::Vec2;
using Step = PathStep;

// ---- both designs

constexpr Step kCut1[] = {
    Step::move(0.5f, {344.5f, 275.62f}), Step::move(1.8f, {471.17f, 276.56f}), Step::turn(-40),
    Step::move(0, {502, 288.75f}),       Step::move(0.8f, {472.83f, 369.38f}), Step::turn(-25),
    Step::move(1.5f, {454.5f, 525.94f}),
};
// A turn followed by a move of 0 s changes angle and place with no time passing, so such a pair
// has to stay together. The timed moves add up to 9.8 s.
constexpr Step kCut4[] = {
    Step::turn(-180),
    Step::move(4.8f, {185.33f, 360}),
    Step::turn(-165),
    Step::move(0, {190.33f, 361.88f}),
    Step::move(1.5f, {141.17f, 267.19f}),
    Step::turn(80),
    Step::move(0, {155.33f, 254.06f}),
    Step::move(2.5f, {264.5f, 260.63f}),
    Step::turn(60),
    Step::move(1, {332, 268.13f}),
};

// ---- design 1

constexpr Step kCut2Design1[] = {
    Step::turn(-12),
    Step::move(0, {448.67f, 538.12f}),
    Step::move(1, {437, 615}),
    Step::turn(-25),
    Step::move(1.5f, {400.33f, 692.81f}),
    Step::turn(80),
    Step::move(0, {402, 702.19f}),
    Step::move(0.7f, {422, 698.44f}),
    Step::move(0, {427, 705.94f}),
    Step::turn(0),
    Step::move(1.5f, {417.83f, 789.37f}),
    Step::turn(-50),
    Step::move(0, {422, 802.5f}),
    Step::move(1, {387.83f, 819.37f}),
    Step::turn(-100),
    Step::move(0.7f, {350.33f, 818.44f}),
};
// Picks up near the end of design 1's second cut: that one stops at {350.33, 818.44}, and this
// path is placed at {337.83, 819.37}.
constexpr Step kCut3Design1[] = {
    Step::move(0.3f, {327, 820.31f}),
    Step::turn(-80),
    Step::move(0.7f, {302, 833.44f}),
    Step::turn(-100),
    Step::move(0.5f, {290.33f, 833.44f}),
    Step::turn(-140),
    Step::move(0, {276.17f, 829.69f}),
    Step::move(1.5f, {247, 799.69f}),
    Step::turn(-180),
    Step::move(1, {232, 716.25f}),
    Step::turn(80),
    Step::move(1.5f, {271.17f, 716.25f}),
    Step::turn(-15),
    Step::move(1.5f, {283.67f, 745.31f}),
    Step::turn(-180),
    Step::move(2, {307.83f, 669.38f}),
    Step::turn(-130),
    Step::move(0, {306.17f, 675}),
    Step::move(2, {272, 625.31f}),
    Step::move(0, {257.83f, 617.81f}),
    Step::turn(-180),
    Step::move(1.2f, {229.5f, 553.12f}),
};

// ---- design 2

constexpr Step kCut2Design2[] = {
    Step::move(1.3f, {438.33f, 622.44f}),
    Step::turn(115),
    Step::move(0, {405.33f, 615.44f}),
    Step::move(1, {434.33f, 581.44f}),
    Step::turn(80),
    Step::move(0.8f, {468.33f, 574.44f}),
    Step::turn(-25),
    Step::move(0, {475, 589.44f}),
    Step::move(2, {437, 681.44f}),
    Step::turn(-20),
    Step::move(2, {428, 775.44f}),
    Step::turn(-40),
    Step::move(1, {404, 802.44f}),
    Step::turn(-80),
    Step::move(0.8f, {384, 817.44f}),
    Step::turn(-120),
    Step::move(1, {342, 804.44f}),
    Step::turn(-145),
    Step::move(0.7f, {327, 785.44f}),
    Step::turn(-45),
    Step::move(0, {350, 772.44f}),
    Step::move(0.6f, {339, 793.44f}),
};
// Starts exactly where design 2's second cut ends, {339, 793.44}. Changing that end point means
// changing this path's start in the table below as well.
constexpr Step kCut3Design2[] = {
    Step::move(1, {309, 817.44f}),
    Step::turn(-80),
    Step::move(0.7f, {268, 814.44f}),
    Step::turn(-160),
    Step::move(0, {252, 812.44f}),
    Step::move(2.8f, {230, 696.44f}),
    Step::turn(120),
    Step::move(0, {228, 680.44f}),
    Step::move(2, {274, 632.44f}),
    Step::turn(-160),
    Step::move(1.5f, {230, 541.44f}),
};

constexpr Path kCut1Path = {Vec2{312.83f, 271.88f}, kCut1};
constexpr Path kCut4Path = {Vec2{237.83f, 587.81f}, kCut4};

// By cut, then design 1 and design 2.
constexpr Path kCuts[kScissorCutCount][2] = {
    {kCut1Path, kCut1Path},
    {{Vec2{312.83f, 271.88f}, kCut2Design1}, {Vec2{454.5f, 525.94f}, kCut2Design2}},
    {{Vec2{337.83f, 819.37f}, kCut3Design1}, {Vec2{339, 793.44f}, kCut3Design2}},
    {kCut4Path, kCut4Path},
};

// Bottom right, top right, top left, bottom left: each slides outwards.
constexpr PieceFall kFalls[kScissorCutCount] = {
    {4, {50, -50}, 20},
    {2, {50, 50}, 15},
    {1, {-50, 50}, -15},
    {3, {-50, -50}, -20},
};

}  // namespace

// Cut 3 of design 2 reads row 2, column 1. The design needs no range check, because every value
// other than 1 lands in column 1.
const Path* scissorCut(int cut, int design) {
    // Must come before the lookup: cut 0 would otherwise index row -1.
    if (cut < 1 || cut > kScissorCutCount)
        return nullptr;
    return &kCuts[cut - 1][design == 1 ? 0 : 1];
}

const PieceFall* pieceFallAfterCut(int cut) {
    if (cut < 1 || cut > kScissorCutCount)
        return nullptr;
    // The piece number comes from the entry and differs from the cut number: cut 1 gives piece 4,
    // moved by {50, -50} and turned to 20 degrees.
    return &kFalls[cut - 1];
}
