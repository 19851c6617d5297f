// Bitmap fonts: any text gives a font or an error naming its line; every
// glyph names a page the font has, and once checked against the page
// pictures (here of the size `common` gives), every glyph that still has a
// picture lies inside its page and the others show as blanks.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/BitmapFontData.h"
#include "engine/assets/PngCodec.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<engine::BitmapFontData> font =
        engine::parseBitmapFont(text, "fonts/fuzzed.fnt", &error);
    if (!font) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(font->pageWidth > 0 && font->pageWidth <= engine::kMaximumPictureSide);
    FUZZ_CHECK(font->pageHeight > 0 && font->pageHeight <= engine::kMaximumPictureSide);
    FUZZ_CHECK(!font->pagePaths.empty());
    for (const std::string& page : font->pagePaths)
        FUZZ_CHECK(!page.empty());
    for (const auto& [id, glyph] : font->glyphs) {
        FUZZ_CHECK(glyph.id == id);
        FUZZ_CHECK(glyph.page >= 0 && glyph.page < static_cast<int>(font->pagePaths.size()));
        FUZZ_CHECK(glyph.x >= 0 && glyph.y >= 0 && glyph.width >= 0 && glyph.height >= 0);
    }
    engine::BitmapFontData onPages = *font;
    const std::vector<engine::PagePixels> pages(font->pagePaths.size(),
                                                {font->pageWidth, font->pageHeight});
    const std::vector<engine::BlankedGlyph> blanked =
        engine::blankGlyphsOutsidePages(onPages, pages);
    for (const engine::BlankedGlyph& blank : blanked)
        FUZZ_CHECK(!blank.description.empty());
    for (const auto& [id, glyph] : onPages.glyphs) {
        if (glyph.width == 0 || glyph.height == 0)
            continue;
        FUZZ_CHECK(glyph.x + glyph.width <= font->pageWidth);
        FUZZ_CHECK(glyph.y + glyph.height <= font->pageHeight);
    }
    return 0;
}
