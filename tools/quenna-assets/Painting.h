#pragma once

#include <cstdint>
#include <string_view>

#include "engine/assets/Image.h"

// Drawing on RGBA images for placeholder pictures.
namespace assetpack {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

struct PixelRect {
    int x = 0;  // from the left
    int y = 0;  // from the top
    int width = 0;
    int height = 0;
};

// A stable 32-bit hash (FNV-1a) of a name, the seed of its colour and tone.
uint32_t nameHash(std::string_view name);

// A clear, mid-bright colour whose hue comes from the name's hash.
Rgba colourForName(std::string_view name);
Rgba darker(Rgba colour);
// Near-black on light colours, white on dark ones.
Rgba contrastingInk(Rgba colour);

engine::Image blankImage(int width, int height);  // fully transparent
void fillRect(engine::Image& image, PixelRect rect, Rgba colour);
void drawFrameBorder(engine::Image& image, PixelRect rect, Rgba colour);  // 1 pixel inside rect

// The placeholder look: `rect` filled with the name's colour, a darker
// 1-pixel border, and the name written as large as fits (at most 4 times the
// font's size), split into lines at '/', or only its last part, or nothing
// when even that does not fit.
void paintCard(engine::Image& image, PixelRect rect, std::string_view name);

// A white spot whose alpha falls from the centre to the edge.
void paintDisc(engine::Image& image);

}  // namespace assetpack
