#pragma once

#include <string_view>

#include "tools/quenna-assets/Painting.h"

// A small built-in bitmap font for writing names on placeholder pictures.
// Glyphs are 5 pixels wide; capitals and digits are 7 high, descenders reach
// two rows lower. Characters it lacks are drawn as '?'.
namespace assetpack {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphCapHeight = 7;
constexpr int kGlyphCellHeight = 9;  // with descenders
constexpr int kGlyphAdvance = 6;
constexpr int kLineAdvance = 10;

bool hasGlyph(char c);
bool hasDescender(char c);

// Width in pixels of one line of text at an integer scale.
int textWidth(std::string_view text, int scale);

// Draws one glyph or line with its top-left corner at (left, top); pixels
// outside the image are skipped.
void drawGlyph(engine::Image& image, int left, int top, char c, int scale, Rgba colour);
void drawText(engine::Image& image, int left, int top, std::string_view text, int scale,
              Rgba colour);

}  // namespace assetpack
