#pragma once

#include <optional>
#include <span>

#include "engine/base/Math.h"

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
}  // namespace engine

// The ways the shirt travels under the sewing machine's needle, one for each
// of the four seams of each design, kept as data that one player runs.

// A move of the shirt to a point over some seconds; a move of 0 s is a jump.
struct StitchStep {
    float seconds = 0;
    engine::Vec2 target;
};

// One seam's sewing: where the shirt is placed first (none: from where it
// lies), its moves in order, and the seam of stitches (1 to 4) that fades in
// on the shirt meanwhile, with the seconds that fade takes.
struct StitchPath {
    std::optional<engine::Vec2> start;
    std::span<const StitchStep> steps;
    int seam = 1;
    float seamFadeSeconds = 0;

    // The seconds the moves take together.
    float duration() const;
};

// The seams a shirt gets, one path each.
inline constexpr int kSeamCount = 4;

// The path of the `pathNumber`-th seam sewn (1 to 4) on the shirt of design
// `design`: design 1, or design 2 for any other value. A number outside 1 to
// 4 gives the nearest path.
const StitchPath& stitchPath(int pathNumber, int design);

// Places `shirt` at the path's start, when it has one, and runs one sequence
// on it: the path's moves in order, then `atEnd` (as a rule a call-back; null
// for none). Returns the sequence.
engine::Action* playStitchPath(engine::Node* shirt, const StitchPath& path,
                               engine::FiniteTimeAction* atEnd);
