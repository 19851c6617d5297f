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
};

// A font in the text `.fnt` format.
struct BitmapFontData {
    int lineHeight = 0;
    int base = 0;
    int pageWidth = 0;   // `common scaleW`
    int pageHeight = 0;  // `common scaleH`
    // Page pictures by page id, as asset paths (relative to the .fnt folder).
    std::vector<std::string> pagePaths;
    std::unordered_map<uint32_t, BitmapGlyph> glyphs;
    // Kerning amounts by kerningKey(first, second).
    std::unordered_map<uint64_t, int> kernings;

    static uint64_t kerningKey(uint32_t first, uint32_t second) {
        return (uint64_t{first} << 32) | second;
    }
    const BitmapGlyph* glyph(uint32_t id) const;
    int kerning(uint32_t first, uint32_t second) const;  // 0 without a pair
};

// Parses the text of a `.fnt` file found at the asset path `fontPath` (page
// files are taken relative to its folder). Malformed lines, values out of
// range and missing pages give nothing, with the line and reason in `error`.
std::optional<BitmapFontData> parseBitmapFont(std::string_view text, const std::string& fontPath,
                                              std::string* error);

// Reads and parses the font through the asset roots; a missing or malformed
// file is reported as a missing asset.
std::optional<BitmapFontData> loadBitmapFont(const AssetRoots& roots, const std::string& fontPath,
                                             std::string* error);

}  // namespace engine
