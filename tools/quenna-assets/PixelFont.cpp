/*
 * Holds a small bitmap font as text art and stamps it into images at whole-number scales. Drawing
 * and the descender test both go through glyphFor, which swaps an unknown character for '?', so
 * they agree on what will appear. Text is laid out with one fixed advance per character, and each
 * ink square ends in putPixel, which drops whatever falls outside the image. The art is read by
 * offset arithmetic, so its row width and separators are part of the contract with the size
 * constants.
 */
#include "tools/quenna-assets/PixelFont.h"

#include <array>

namespace assetpack {

namespace {

// One character and its picture. The rows view points at a string literal, so the table owns no
// memory and can be constexpr.
struct GlyphArt {
    char c;
    // Rows from the top, separated by spaces; '#' is ink. Rows not given are empty.
    std::string_view rows;
};

// Each row must be exactly five characters with one space between rows, because drawGlyph works
// out positions from the offset alone; one character too many would shear the rest of the glyph.
// Seven rows reach the baseline, and letters such as 'g' add rows below it. The space has an entry
// with no art, since without it a gap would be drawn as '?'.
constexpr std::array kGlyphs = {
    GlyphArt{'A', ".###. #...# #...# ##### #...# #...# #...#"},
    GlyphArt{'B', "####. #...# #...# ####. #...# #...# ####."},
    GlyphArt{'C', ".###. #...# #.... #.... #.... #...# .###."},
    GlyphArt{'D', "####. #...# #...# #...# #...# #...# ####."},
    GlyphArt{'E', "##### #.... #.... ####. #.... #.... #####"},
    GlyphArt{'F', "##### #.... #.... ####. #.... #.... #...."},
    GlyphArt{'G', ".###. #...# #.... #.### #...# #...# .####"},
    GlyphArt{'H', "#...# #...# #...# ##### #...# #...# #...#"},
    GlyphArt{'I', ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###."},
    GlyphArt{'J', "..### ...#. ...#. ...#. ...#. #..#. .##.."},
    GlyphArt{'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...#"},
    GlyphArt{'L', "#.... #.... #.... #.... #.... #.... #####"},
    GlyphArt{'M', "#...# ##.## #.#.# #.#.# #...# #...# #...#"},
    GlyphArt{'N', "#...# #...# ##..# #.#.# #..## #...# #...#"},
    GlyphArt{'O', ".###. #...# #...# #...# #...# #...# .###."},
    GlyphArt{'P', "####. #...# #...# ####. #.... #.... #...."},
    GlyphArt{'Q', ".###. #...# #...# #...# #.#.# #..#. .##.#"},
    GlyphArt{'R', "####. #...# #...# ####. #.#.. #..#. #...#"},
    GlyphArt{'S', ".#### #.... #.... .###. ....# ....# ####."},
    GlyphArt{'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    GlyphArt{'U', "#...# #...# #...# #...# #...# #...# .###."},
    GlyphArt{'V', "#...# #...# #...# #...# #...# .#.#. ..#.."},
    GlyphArt{'W', "#...# #...# #...# #.#.# #.#.# #.#.# .#.#."},
    GlyphArt{'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...#"},
    GlyphArt{'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.."},
    GlyphArt{'Z', "##### ....# ...#. ..#.. .#... #.... #####"},
    GlyphArt{'a', "..... ..... .###. ....# .#### #...# .####"},
    GlyphArt{'b', "#.... #.... #.##. ##..# #...# #...# ####."},
    GlyphArt{'c', "..... ..... .###. #.... #.... #...# .###."},
    GlyphArt{'d', "....# ....# .##.# #..## #...# #...# .####"},
    GlyphArt{'e', "..... ..... .###. #...# ##### #.... .###."},
    GlyphArt{'f', "..##. .#..# .#... ###.. .#... .#... .#..."},
    GlyphArt{'g', "..... ..... .#### #...# #...# #..## .##.# ....# .###."},
    GlyphArt{'h', "#.... #.... #.##. ##..# #...# #...# #...#"},
    GlyphArt{'i', "..#.. ..... .##.. ..#.. ..#.. ..#.. .###."},
    GlyphArt{'j', "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##.."},
    GlyphArt{'k', "#.... #.... #..#. #.#.. ##... #.#.. #..#."},
    GlyphArt{'l', ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###."},
    GlyphArt{'m', "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#"},
    GlyphArt{'n', "..... ..... #.##. ##..# #...# #...# #...#"},
    GlyphArt{'o', "..... ..... .###. #...# #...# #...# .###."},
    GlyphArt{'p', "..... ..... ####. #...# #...# #...# ####. #.... #...."},
    GlyphArt{'q', "..... ..... .#### #...# #...# #...# .#### ....# ....#"},
    GlyphArt{'r', "..... ..... #.##. ##..# #.... #.... #...."},
    GlyphArt{'s', "..... ..... .###. #.... .###. ....# ####."},
    GlyphArt{'t', ".#... .#... ###.. .#... .#... .#..# ..##."},
    GlyphArt{'u', "..... ..... #...# #...# #...# #..## .##.#"},
    GlyphArt{'v', "..... ..... #...# #...# #...# .#.#. ..#.."},
    GlyphArt{'w', "..... ..... #...# #...# #.#.# #.#.# .#.#."},
    GlyphArt{'x', "..... ..... #...# .#.#. ..#.. .#.#. #...#"},
    GlyphArt{'y', "..... ..... #...# #...# #...# .#### ....# #...# .###."},
    GlyphArt{'z', "..... ..... ##### ...#. ..#.. .#... #####"},
    GlyphArt{'0', ".###. #...# #..## #.#.# ##..# #...# .###."},
    GlyphArt{'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###."},
    GlyphArt{'2', ".###. #...# ....# ...#. ..#.. .#... #####"},
    GlyphArt{'3', "##### ...#. ..#.. ...#. ....# #...# .###."},
    GlyphArt{'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#."},
    GlyphArt{'5', "##### #.... ####. ....# ....# #...# .###."},
    GlyphArt{'6', "..##. .#... #.... ####. #...# #...# .###."},
    GlyphArt{'7', "##### ....# ...#. ..#.. .#... .#... .#..."},
    GlyphArt{'8', ".###. #...# #...# .###. #...# #...# .###."},
    GlyphArt{'9', ".###. #...# #...# .#### ....# ...#. .##.."},
    GlyphArt{'.', "..... ..... ..... ..... ..... .##.. .##.."},
    GlyphArt{'_', "..... ..... ..... ..... ..... ..... ..... #####"},
    GlyphArt{'-', "..... ..... ..... ##### ..... ..... ....."},
    GlyphArt{'/', "....# ....# ...#. ..#.. .#... #.... #...."},
    GlyphArt{':', "..... .##.. .##.. ..... .##.. .##.. ....."},
    GlyphArt{'?', ".###. #...# ....# ...#. ..#.. ..... ..#.."},
    GlyphArt{' ', ""},
};

const GlyphArt& glyphFor(char c) {
    for (const GlyphArt& glyph : kGlyphs) {
        if (glyph.c == c) {
            return glyph;
        }
    }
    // The fallback looks itself up in the same table, so the '?' entry must stay; removing it
    // would make this call recurse without end.
    return glyphFor('?');
}

void putPixel(engine::Image& image, int x, int y, Rgba colour) {
    // Testing every pixel lets a glyph hang over an edge and lose just the part outside. The
    // colour replaces what was there, alpha included.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return;
    }
    uint8_t* const pixel = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
    pixel[3] = colour.a;
}

}  // namespace

// Tells whether the character has art of its own, which glyphFor cannot show because it answers
// with '?' for the rest.
bool hasGlyph(char c) {
    for (const GlyphArt& glyph : kGlyphs) {
        if (glyph.c == c) {
            return true;
        }
    }
    return false;
}

bool hasDescender(char c) {
    // Compares lengths instead of reading rows. For glyphs 5 wide and 7 high the limit is 42:
    // seven rows take 41 characters with their separators, eight take 47 and nine take 53. The
    // underscore counts too, as its ink lies in the eighth row.
    return glyphFor(c).rows.size() > static_cast<size_t>(kGlyphCapHeight * (kGlyphWidth + 1));
}

int textWidth(std::string_view text, int scale) {
    if (text.empty()) {
        return 0;
    }
    // The spacing column after the last glyph is not part of the width, which keeps centred text
    // even. With an advance of 6, three characters at scale 2 measure (18 - 1) * 2 = 34 pixels.
    return (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

void drawGlyph(engine::Image& image, int left, int top, char c, int scale, Rgba colour) {
    const std::string_view rows = glyphFor(c).rows;
    for (size_t at = 0; at < rows.size(); ++at) {
        if (rows[at] != '#') {
            continue;
        }
        // A row plus its separator takes kGlyphWidth + 1 characters, so the quotient is the row
        // and the remainder the column. In 'A', offset 10 gives row 1, column 4. Separators land
        // in the column past the art, but the '#' test has already skipped them.
        const int row = static_cast<int>(at / (kGlyphWidth + 1));
        const int column = static_cast<int>(at % (kGlyphWidth + 1));
        // Each ink square becomes a scale by scale block: at scale 3, column 4 covers pixels 12 to
        // 14 from the left. A scale of 0 draws nothing.
        for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
                putPixel(image, left + column * scale + dx, top + row * scale + dy, colour);
            }
        }
    }
}

void drawText(engine::Image& image, int left, int top, std::string_view text, int scale,
              Rgba colour) {
    // Walks bytes, not code points, so a character that takes two bytes in UTF-8 shows as two '?'
    // glyphs. Lines are not broken here; callers place each one. With an advance of 6 and scale 2,
    // glyphs start 12 pixels apart.
    for (size_t i = 0; i < text.size(); ++i) {
        drawGlyph(image, left + static_cast<int>(i) * kGlyphAdvance * scale, top, text[i], scale,
                  colour);
    }
}

}  // namespace assetpack
