#pragma once

#include "chapters/job/PathPlayer.h"

// The ways the shirt travels under the sewing machine's needle, one for each
// of the four seams of each design: tables of moves that the chapter's path
// player runs.

// One seam's sewing: the shirt's path (where it is placed first, when given,
// and its moves), and the seam of stitches (1 to 4) that fades in on the
// shirt meanwhile, with the seconds that fade takes.
struct StitchPath {
    Path path;
    int seam = 1;
    float seamFadeSeconds = 0;
};

// The seams a shirt gets, one path each.
inline constexpr int kSeamCount = 4;

// The path of the `pathNumber`-th seam sewn (1 to 4) on the shirt of design
// `design`: design 1, or design 2 for any other value. A number outside 1 to
// 4 gives the nearest path.
const StitchPath& stitchPath(int pathNumber, int design);
