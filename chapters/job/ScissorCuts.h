#pragma once

#include "chapters/job/PathPlayer.h"
#include "engine/base/Math.h"

// The scissors' four cuts along the pattern on the ironing screen, and the
// corner piece that falls away after each. The first and last cuts are the
// same for both designs; the second and third follow the design's outline.
// A path of moves and turns: a turn is a rotate-to in 0 s, a move of 0 s a
// jump.
constexpr int kScissorCutCount = 4;

// Cut 1 to 4: design 1's second and third cut for design number 1, design
// 2's for any other; null for any other cut.
const Path* scissorCut(int cut, int design);

// The corner piece that falls away once a cut has ended: it slides by
// `offset` in 0.7 s, then turns to `degrees` in 0.5 s.
struct PieceFall {
    int piece = 0;  // 1 top left, 2 top right, 3 bottom left, 4 bottom right
    engine::Vec2 offset;
    float degrees = 0;
};

// The fall after cut 1 to 4; null for any other cut.
const PieceFall* pieceFallAfterCut(int cut);
