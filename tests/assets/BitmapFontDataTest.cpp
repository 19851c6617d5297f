#include "engine/assets/BitmapFontData.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/base/Trace.h"
#include "tests/assets/AssetTestSupport.h"

namespace {

const std::string kHeader =
    "info face=\"Marker Felt\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
    "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=40 base=31 scaleW=128 scaleH=64 pages=2 packed=0\r\n"
    "page id=0 file=\"font_0.png\"\n"
    "page id=1 file=\"pages/font 1.png\"\n";

const std::string kFont = kHeader +
                          "chars count=2\n"
                          "char id=65   x=0     y=0     width=20    height=30    xoffset=-1    "
                          "yoffset=2     xadvance=19    page=0  chnl=15\n"
                          "char id=32 x=108 y=60 width=0 height=0 xoffset=0 yoffset=31 "
                          "xadvance=8 page=1 chnl=15\n"
                          "\n"
                          "kernings count=1\n"
                          "kerning first=65 second=32 amount=-3\n";

TEST(BitmapFont, ParsesMetricsPagesGlyphsAndKerning) {
    std::string error;
    const std::optional<engine::BitmapFontData> font =
        engine::parseBitmapFont(kFont, "fonts/marker.fnt", &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->lineHeight, 40);
    EXPECT_EQ(font->base, 31);
    EXPECT_EQ(font->pageWidth, 128);
    EXPECT_EQ(font->pageHeight, 64);
    EXPECT_EQ(font->pagePaths,
              (std::vector<std::string>{"fonts/font_0.png", "fonts/pages/font 1.png"}));
    ASSERT_EQ(font->glyphs.size(), 2u);
    const engine::BitmapGlyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 20);
    EXPECT_EQ(a->height, 30);
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 2);
    EXPECT_EQ(a->xAdvance, 19);
    const engine::BitmapGlyph* space = font->glyph(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->x, 108);
    EXPECT_EQ(space->page, 1);
    EXPECT_EQ(font->glyph('B'), nullptr);
    EXPECT_EQ(font->kerning('A', ' '), -3);
    EXPECT_EQ(font->kerning(' ', 'A'), 0);
}

TEST(BitmapFont, MalformedFilesAreRefusedWithTheLineAndReason) {
    const std::string glyph =
        "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n";
    const std::string common = "common lineHeight=10 base=8 scaleW=32 scaleH=32 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "no common line"},
        {"binary font", "BMF\x03\x01", "binary"},
        {"XML font", "<?xml version=\"1.0\"?>\n<font></font>\n", "XML"},
        {"no common", page + glyph, "line 1: page line before the common line"},
        {"two commons", common + common, "line 2: a second common"},
        {"common without lineHeight", "common base=8 scaleW=32 scaleH=32 pages=1\n",
         "without lineHeight"},
        {"lineHeight not a number", "common lineHeight=ten base=8 scaleW=32 scaleH=32 pages=1\n",
         "lineHeight is not a number"},
        {"zero pages", "common lineHeight=10 base=8 scaleW=32 scaleH=32 pages=0\n", "pages=0"},
        {"page larger than pictures may be",
         "common lineHeight=10 base=8 scaleW=5000 scaleH=32 pages=1\n", "scaleW=5000"},
        {"missing page", common + glyph, "missing page 0"},
        {"page id out of range", common + "page id=1 file=\"p.png\"\n" + glyph, "id=1"},
        {"page without file", common + "page id=0\n" + glyph, "without a file"},
        {"page given twice", common + page + page + glyph, "line 3: page 0 given twice"},
        {"unterminated quote", common + "page id=0 file=\"p.png\n" + glyph, "unterminated"},
        {"no glyphs", common + page, "no char lines"},
        {"glyph outside the page",
         common + page +
             "char id=65 x=30 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n",
         "width=4 is out of range"},
        {"glyph on a missing page",
         common + page +
             "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=1\n",
         "page=1"},
        {"negative id",
         common + page +
             "char id=-1 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n",
         "id=-1"},
        {"glyph without xadvance",
         common + page + "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 page=0\n",
         "char without xadvance"},
        {"huge offset",
         common + page +
             "char id=65 x=0 y=0 width=4 height=4 xoffset=99999999999 yoffset=0 xadvance=4 "
             "page=0\n",
         "xoffset"},
        {"glyph given twice", common + page + glyph + glyph, "line 4: char 65 given twice"},
        {"bare word", common + page + "char id=65 x 0\n", "expected key=value"},
        {"bad kerning", common + page + glyph + "kerning first=65 second=B amount=1\n",
         "second is not a number"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::string error;
        EXPECT_FALSE(engine::parseBitmapFont(testCase.text, "f.fnt", &error));
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
}

TEST(BitmapFont, LoadingReportsAMissingOrBrokenFontAsAMissingAsset) {
    const assets_test::TemporaryFolder folder;
    folder.write("fonts/good.fnt", kFont);
    folder.write("fonts/bad.fnt", "common lineHeight=1\n");
    engine::Engine engine;
    engine.setLogsToStandardError(false);
    engine.trace().setEnabled(true);
    engine.assetRoots().setRoots({folder.path()});

    std::string error;
    EXPECT_TRUE(engine::loadBitmapFont(engine.assetRoots(), "fonts/good.fnt", &error)) << error;
    EXPECT_FALSE(engine::loadBitmapFont(engine.assetRoots(), "fonts/bad.fnt", &error));
    EXPECT_FALSE(engine::loadBitmapFont(engine.assetRoots(), "fonts/none.fnt", &error));
    EXPECT_EQ(engine.trace().lines(),
              (std::vector<std::string>{"0.000 asset missing \"fonts/bad.fnt\"",
                                        "0.000 asset missing \"fonts/none.fnt\""}));
}

}  // namespace
