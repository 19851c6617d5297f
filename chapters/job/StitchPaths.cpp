/*
 * Stores the shirt's movements for both designs and looks them up by design and sewing order. Each
 * entry joins a path to the seam it stitches and to that seam's fade time. Apart from design 2's
 * first path, the entries give no starting place, so each carries on from where the shirt stands
 * and the four are meant to run in order.
 */
#include "chapters/job/StitchPaths.h"

#include <algorithm>

namespace {

// Design 1.
constexpr PathStep kFirstSeamOfDesign1[] = {
    PathStep::move(0, {229.17f, 557.94f}),    PathStep::move(1.8f, {236.67f, 492.31f}),
    PathStep::move(1, {252.5f, 437}),         PathStep::move(1, {278.33f, 386.38f}),
    PathStep::move(1, {241.67f, 380.75f}),    PathStep::move(0, {254.17f, 391.06f}),
    PathStep::move(2, {261.67f, 284.19f}),    PathStep::move(1, {292.5f, 262.63f}),
    PathStep::move(1.5f, {333.33f, 280.44f}),
};
// Has no start of its own: the shirt glides here in 0.7 s from the first path's last point,
// {333.33, 280.44}. Moving that point changes this first stroke.
constexpr PathStep kSecondSeamOfDesign1[] = {
    PathStep::move(0.7f, {361.33f, 264.44f}), PathStep::move(1, {393.33f, 270.44f}),
    PathStep::move(2.5f, {418.33f, 336.44f}), PathStep::move(1, {381.33f, 337.44f}),
    PathStep::move(1, {385.33f, 319.44f}),    PathStep::move(1, {377.33f, 307.44f}),
    PathStep::move(2, {374.33f, 382.44f}),    PathStep::move(3, {430.33f, 497.44f}),
};
// The moves take 5 + 2.8 + 2.5 = 10.3 s, while the seam's fade is set to 14 s, so the fade
// outlasts the travel.
constexpr PathStep kThirdSeamOfDesign1[] = {
    PathStep::move(5, {470.33f, 692.44f}),
    PathStep::move(2.8f, {507.33f, 787.44f}),
    PathStep::move(2.5f, {327.33f, 762.44f}),
};
constexpr PathStep kFourthSeamOfDesign1[] = {
    PathStep::move(5.5f, {176.33f, 753.44f}),
    PathStep::move(3, {222.33f, 661.44f}),
    PathStep::move(3, {230.33f, 537.44f}),
};

// Design 2.
constexpr PathStep kFirstSeamOfDesign2[] = {
    PathStep::move(2, {231.6f, 456.49f}),     PathStep::move(1, {208.27f, 477.12f}),
    PathStep::move(0.6f, {192.44f, 477.12f}), PathStep::move(2, {242.44f, 380.56f}),
    PathStep::move(2, {254.94f, 283.99f}),    PathStep::move(1, {283.27f, 257.74f}),
    PathStep::move(1, {316.6f, 275.56f}),     PathStep::move(0.6f, {319.94f, 289.62f}),
    PathStep::move(0.5f, {324.1f, 278.37f}),
};
constexpr PathStep kSecondSeamOfDesign2[] = {
    PathStep::move(0.7f, {354.5f, 274.31f}),  PathStep::move(0.6f, {354.5f, 256.5f}),
    PathStep::move(1.5f, {404.5f, 268.69f}),  PathStep::move(3, {420.33f, 348.38f}),
    PathStep::move(2.5f, {382.83f, 404.63f}), PathStep::move(2.5f, {427, 492.75f}),
};
// The longest path, at 13.3 s, still just within its fade of 14 s.
constexpr PathStep kThirdSeamOfDesign2[] = {
    PathStep::move(5, {474.5f, 707.44f}),
    PathStep::move(2.8f, {513.67f, 776.81f}),
    PathStep::move(5.5f, {331.17f, 762.75f}),
};
constexpr PathStep kFourthSeamOfDesign2[] = {
    PathStep::move(5.5f, {186.17f, 755.25f}),
    PathStep::move(1.5f, {207.83f, 684}),
    PathStep::move(3.5f, {224.5f, 546.19f}),
};

// By design, then by the order in which the seams are sewn. The seams are
// not sewn in their own order: the first path stitches seam 2.
const StitchPath kStitchPaths[2][kSeamCount] = {
    {
        {{std::nullopt, kFirstSeamOfDesign1}, 2, 14},
        {{std::nullopt, kSecondSeamOfDesign1}, 1, 14},
        {{std::nullopt, kThirdSeamOfDesign1}, 3, 14},
        {{std::nullopt, kFourthSeamOfDesign1}, 4, 13},
    },
    {
        {{engine::Vec2{228.27f, 546.49f}, kFirstSeamOfDesign2}, 2, 14},
        {{std::nullopt, kSecondSeamOfDesign2}, 1, 14},
        {{std::nullopt, kThirdSeamOfDesign2}, 3, 14},
        {{std::nullopt, kFourthSeamOfDesign2}, 4, 13},
    },
};

}  // namespace

// The returned reference points into a static table, so it stays valid after the call.
const StitchPath& stitchPath(int pathNumber, int design) {
    const int designRow = design == 1 ? 0 : 1;
    // Clamping comes before the step to a zero-based column, so 0 gives column 0 and 7 gives
    // column 3, and the index stays inside the row.
    const int pathColumn = std::clamp(pathNumber, 1, kSeamCount) - 1;
    return kStitchPaths[designRow][pathColumn];
}
