/*
 * Draws the pictures for manifest entries: each starts as a blank image of the listed size, which
 * the painting or glyph functions then fill in place.
 */
#include "tools/quenna-assets/PackPictures.h"

#include <algorithm>

#include "tools/quenna-assets/Painting.h"
#include "tools/quenna-assets/PixelFont.h"

namespace assetpack {

engine::Image renderImage(const ImageEntry& image) {
    engine::Image picture = blankImage(image.size.width, image.size.height);
    if (image.style == ImageStyle::Disc) {
        paintDisc(picture);
    } else {
        // The path serves as both label and colour seed, so renaming an image recolours it.
        paintCard(picture, {0, 0, image.size.width, image.size.height}, image.path);
    }
    return picture;
}

engine::Image renderAtlasTexture(const AtlasEntry& atlas) {
    engine::Image texture = blankImage(atlas.textureSize.width, atlas.textureSize.height);
    for (const AtlasFrame& frame : atlas.frames) {
        paintCard(texture, {frame.x, frame.y, frame.width, frame.height}, frame.name);
    }
    return texture;
}

int fontCellLeft(const FontEntry& font, int index) {
    // The leading gap comes first, then whole cells: with glyphs 10 wide and a spacing of 2, index
    // 3 starts at 2 + 3 * 12 = 38.
    return kFontGlyphSpacing + index * (font.glyphSize.width + kFontGlyphSpacing);
}

int fontCellTop() {
    return kFontGlyphSpacing;
}

engine::Image renderFontPage(const FontEntry& font) {
    const PixelSize pageSize = font.pageSize();
    engine::Image page = blankImage(pageSize.width, pageSize.height);
    // The tighter direction sets the whole-number scale, with 1 as the floor. For 5 by 7 art, a 24
    // by 32 cell gives scale 4 and insets of 2 and 2.
    const int scale = std::max(
        1, std::min(font.glyphSize.width / kGlyphWidth, font.glyphSize.height / kGlyphCapHeight));
    const int insetX = (font.glyphSize.width - kGlyphWidth * scale) / 2;
    const int insetY = (font.glyphSize.height - kGlyphCapHeight * scale) / 2;
    for (size_t i = 0; i < kFontCharacters.size(); ++i) {
        drawGlyph(page, fontCellLeft(font, static_cast<int>(i)) + insetX, fontCellTop() + insetY,
                  kFontCharacters[i], scale, {255, 255, 255, 255});
    }
    return page;
}

}  // namespace assetpack
