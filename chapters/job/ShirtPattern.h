#pragma once

#include <string>

#include "engine/base/Math.h"

// What a tap on a design card lays out on the ironing screen, and the cut
// shirt the sewing screens show: the shirt in the cloth's colour, its four
// corner pieces, the outline and the four chalk lines, by design (1, or 2
// for any other design number) and colour (the folder number, 1 to 10).

constexpr int kShirtPieceCount = 4;

// "tailoringscene/cut peace/C/shirt.png", or "cut peace2" for design 2.
std::string colourShirtPicture(int design, int colour);
// "tailoringscene/cut peace/C/K.png" for piece K (1 top left, 2 top right,
// 3 bottom left, 4 bottom right); design 2's first piece of colour 9 lies in
// "tailoringscene/cut peac2/9/".
std::string piecePicture(int design, int colour, int piece);
std::string outlineShirtPicture(int design);
// Chalk line K, in the folder "chokfull  piont" (two blanks) of the design.
std::string chalkLinePicture(int design, int line);

// Where each of them lies on the screen.
struct ShirtPatternLayout {
    engine::Vec2 colourShirt;
    engine::Vec2 outlineShirt;
    engine::Vec2 pieces[kShirtPieceCount];
    engine::Vec2 chalkLines[kShirtPieceCount];
};

const ShirtPatternLayout& shirtPatternLayout(int design);
