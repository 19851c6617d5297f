#pragma once

#include "chapters/job/PathPlayer.h"

// The chalk's four strokes around the pattern on the ironing screen, for
// each shirt design. Each stroke starts where the one before it ended, so
// the four take the chalk once round the shirt, anticlockwise, from near the
// bottom middle back to it; the stroke's chalk line fades in meanwhile, for
// longer than the chalk travels.
struct ChalkStroke {
    Path path;
    float lineFadeSeconds = 0;
};

constexpr int kChalkStrokeCount = 4;

// Stroke 1 to 4 of design 1, or of design 2 for any other design number;
// null for any other stroke.
const ChalkStroke* chalkStroke(int stroke, int design);
