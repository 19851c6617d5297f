#pragma once

#include "engine/assets/Image.h"
#include "tools/quenna-assets/Manifest.h"

// The placeholder pictures of the asset pack.
namespace assetpack {

engine::Image renderImage(const ImageEntry& image);
// Transparent, with every frame a card of its own colour bearing its name.
engine::Image renderAtlasTexture(const AtlasEntry& atlas);
// White glyphs of kFontCharacters in one row of cells, on transparent.
engine::Image renderFontPage(const FontEntry& font);

// Top-left corner of glyph `index`'s cell on its font page.
int fontCellLeft(const FontEntry& font, int index);
int fontCellTop();

}  // namespace assetpack
