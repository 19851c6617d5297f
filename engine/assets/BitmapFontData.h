#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetRoots;

// One glyph of a bitmap font: where it lies on its page (pixels, origin at
// the page's top-left) and how it sits on the line.
struct BitmapGlyph {
    uint32_t id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;

    bool operator==(const BitmapGlyph&) const = default;
};

// What a font's page pictures hold: plain coverage, or a distance to the
// glyph's edge that a shader turns into a sharp edge at any scale.
enum class DistanceField {
    kNone,
    kSingleChannel,  // the distance in alpha (SDF)
    kMultiChannel,   // the distance as the median of red, green and blue (MSDF)
};

// A bitmap font as BMFont and the tools that follow it describe one, in any
// of its three forms: text lines, XML, or binary (version 3). Distances are
// in whole page pixels; numbers written with decimals are rounded.
struct BitmapFontData {
    int lineHeight = 0;
    int base = 0;
    int pageWidth = 0;   // `common scaleW`: a generator may size pages one by one
    int pageHeight = 0;  // `common scaleH`
    // Page pictures by page id, as asset paths (relative to the .fnt folder).
    std::vector<std::string> pagePaths;
    std::unordered_map<uint32_t, BitmapGlyph> glyphs;
    // Kerning amounts by kerningKey(first, second).
    std::unordered_map<uint64_t, int> kernings;
    DistanceField distanceField = DistanceField::kNone;
    // Page pixels over which the field runs from fully outside to fully inside.
    float distanceRange = 0;

    static uint64_t kerningKey(uint32_t first, uint32_t second) {
        return (uint64_t{first} << 32) | second;
    }
    const BitmapGlyph* glyph(uint32_t id) const;
    int kerning(uint32_t first, uint32_t second) const;  // 0 without a pair
};

// Parses the bytes of a font file found at the asset path `fontPath` (page
// files are taken relative to its folder). The form is told by content:
// "BMF" starts the binary form, '<' the XML form, anything else is text
// (a JSON descriptor is refused as such).
// Malformed entries, values out of range and missing pages give nothing,
// with the place (line, or binary block) and reason in `error`.
std::optional<BitmapFontData> parseBitmapFont(std::string_view bytes, const std::string& fontPath,
                                              std::string* error);

// Reads and parses the font through the asset roots; a missing or malformed
// file is reported as a missing asset.
std::optional<BitmapFontData> loadBitmapFont(const AssetRoots& roots, const std::string& fontPath,
                                             std::string* error);

// The pixel size of a loaded page picture.
struct PagePixels {
    int width = 0;
    int height = 0;
};

struct BlankedGlyph {
    uint32_t id = 0;
    std::string description;  // one line for the log
};

// Checks each glyph against the real picture of its page: a glyph whose
// picture does not lie wholly on it loses the picture and shows as a blank
// (its advance stays). Gives those glyphs in code-point order.
std::vector<BlankedGlyph> blankGlyphsOutsidePages(BitmapFontData& font,
                                                  const std::vector<PagePixels>& pages);

}  // namespace engine
