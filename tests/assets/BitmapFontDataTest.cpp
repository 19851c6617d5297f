/*
 * Checks that bitmap fonts in text, XML and binary form are read into the same data, and that
 * broken ones are refused with a message that names the fault. All tests but the last hand the
 * bytes and a path straight to parseBitmapFont, assert the optional before using it and show the
 * parser's error when that fails. The last one goes through real files, the asset roots and the
 * trace, to cover what the loader adds to the parser.
 */
#include "engine/assets/BitmapFontData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/base/Trace.h"
#include "tests/assets/AssetTestSupport.h"

namespace {

// Mixes forms that the parser has to accept: an empty quoted value, quoted values with spaces, a
// list with commas, and one line ended by CR LF among lines ended by LF. The second page lies in a
// subfolder and has a space in its name, so splitting lines at spaces without regard to quotes
// would lose it.
const std::string kHeader =
    "info face=\"Marker Felt\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
    "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=40 base=31 scaleW=128 scaleH=64 pages=2 packed=0\r\n"
    "page id=0 file=\"font_0.png\"\n"
    "page id=1 file=\"pages/font 1.png\"\n";

// Built from kHeader, which must stay defined above it: namespace-scope objects in one source file
// are initialized in the order they are written. The first char line pads its values with runs of
// spaces, the second uses single ones, and a blank line stands before the kernings.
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
    // Page files are named relative to the font file, so the folder of "fonts/marker.fnt" is put
    // before each one.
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
    // A character the font lacks gives a null pointer, not an empty glyph, so callers have to test
    // the result.
    EXPECT_EQ(font->glyph('B'), nullptr);
    EXPECT_EQ(font->kerning('A', ' '), -3);
    // Kerning belongs to an ordered pair: only 65 then 32 was given, so the reverse order has none
    // and reads as 0.
    EXPECT_EQ(font->kerning(' ', 'A'), 0);
}

// Reads a whole file from the fixture folder, which the build passes in as QUENNA_ASSET_FIXTURES.
// Binary mode keeps the bytes of the binary font and the line ends as they are. A file that cannot
// be opened gives an empty string, which then shows up as a refused font.
std::string fixture(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(QUENNA_ASSET_FIXTURES) / name;
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// One font written by a generator in its three forms; the form is told by
// content, so all three carry the same name.
TEST(BitmapFont, XmlAndBinaryFormsReadLikeTheirTextTwin) {
    std::string error;
    // The text form is checked against literal values first and then serves as the reference for
    // the other two. Without those literals, three forms misread in the same way would still agree
    // with each other.
    const std::optional<engine::BitmapFontData> text =
        engine::parseBitmapFont(fixture("twins-text.fnt"), "fonts/twins.fnt", &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->lineHeight, 36);
    EXPECT_EQ(text->pagePaths,
              (std::vector<std::string>{"fonts/twins_0.png", "fonts/twins_1.png"}));
    ASSERT_EQ(text->glyphs.size(), 4u);
    EXPECT_EQ(text->glyph('A')->xOffset, -1);
    EXPECT_EQ(text->glyph('C')->page, 1);
    EXPECT_EQ(text->kerning('A', 'B'), -2);
    for (const char* form : {"twins-xml.fnt", "twins-binary.fnt"}) {
        SCOPED_TRACE(form);
        const std::optional<engine::BitmapFontData> font =
            engine::parseBitmapFont(fixture(form), "fonts/twins.fnt", &error);
        ASSERT_TRUE(font) << error;
        EXPECT_EQ(font->lineHeight, text->lineHeight);
        EXPECT_EQ(font->base, text->base);
        EXPECT_EQ(font->pageWidth, text->pageWidth);
        EXPECT_EQ(font->pageHeight, text->pageHeight);
        EXPECT_EQ(font->pagePaths, text->pagePaths);
        // Whole containers are compared, so a glyph or a pair that one form adds, drops or changes
        // fails here even though it is not named above.
        EXPECT_EQ(font->glyphs, text->glyphs);
        EXPECT_EQ(font->kernings, text->kernings);
        EXPECT_EQ(font->distanceField, engine::DistanceField::kNone);
    }
}

// Values round to the nearest whole number, with halves going away from zero: 39.5 becomes 40,
// 10.5 becomes 11 and -1.5 becomes -2, while 3.49 stays at 3. A leading plus sign is accepted.
// Counts and indices may be written with decimals only if these are zero, as in page=0.0; a page
// count of 1.5 is refused in the test of malformed files.
TEST(BitmapFont, DistancesWithDecimalsAreRoundedToWholePixels) {
    std::string error;
    const std::optional<engine::BitmapFontData> font = engine::parseBitmapFont(
        "common lineHeight=50.41 base=39.5 scaleW=64 scaleH=64.0 pages=1\r\n"
        "page id=0 file=\"p.png\"\r\n"
        "char id=65 x=1.4 y=2.6 width=10.5 height=12 xoffset=-1.5 yoffset=+3.49 xadvance=11.51 "
        "page=0.0\r\n"
        "kerning first=65 second=65 amount=-0.6\r\n",
        "p.fnt", &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->lineHeight, 50);
    EXPECT_EQ(font->base, 40);
    const engine::BitmapGlyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 1);
    EXPECT_EQ(a->y, 3);
    EXPECT_EQ(a->width, 11);
    EXPECT_EQ(a->xOffset, -2);
    EXPECT_EQ(a->yOffset, 3);
    EXPECT_EQ(a->xAdvance, 12);
    EXPECT_EQ(font->kerning('A', 'A'), -1);
}

TEST(BitmapFont, TheDistanceFieldEntryTellsHowPagesAreDrawn) {
    // FIELD is a placeholder for the attributes under test; the rest of the font is the same in
    // all cases.
    const std::string font =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<font>\n"
        "  <common lineHeight=\"42\" base=\"32\" scaleW=\"256\" scaleH=\"256\" pages=\"1\" "
        "packed=\"0\"/>\n"
        "  <pages><page id=\"0\" file=\"f.png\"/></pages>\n"
        "  <distanceField FIELD/>\n"
        "  <chars count=\"1\"><char id=\"65\" x=\"0\" y=\"0\" width=\"9\" height=\"9\" "
        "xoffset=\"0\" yoffset=\"0\" xadvance=\"9\" page=\"0\" chnl=\"15\"/></chars>\n"
        "</font>\n";
    // Both multi-channel names map to one kind, and "sdf" and "psdf" to the other. The "psdf" case
    // leaves out distanceRange and expects 4, so an absent range has a default. For "bitmap", and
    // for an element without attributes, the range is 0.
    const struct {
        const char* field;
        engine::DistanceField kind;
        float range;
    } cases[] = {
        {R"(fieldType="msdf" distanceRange="4")", engine::DistanceField::kMultiChannel, 4},
        {R"(fieldType="mtsdf" distanceRange="6")", engine::DistanceField::kMultiChannel, 6},
        {R"(fieldType="sdf" distanceRange="8")", engine::DistanceField::kSingleChannel, 8},
        {R"(fieldType="psdf")", engine::DistanceField::kSingleChannel, 4},
        {R"(fieldType="bitmap")", engine::DistanceField::kNone, 0},
        {"", engine::DistanceField::kNone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case needs its own copy, since replacing the placeholder removes it from the
        // string.
        std::string text = font;
        text.replace(text.find("FIELD"), 5, c.field);
        std::string error;
        const std::optional<engine::BitmapFontData> parsed =
            engine::parseBitmapFont(text, "f.fnt", &error);
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(parsed->distanceField, c.kind);
        EXPECT_EQ(parsed->distanceRange, c.range);
    }
}

// Every refusal must give a reason, and where a line is at fault several cases also pin its
// number, counted from 1.
TEST(BitmapFont, MalformedFilesAreRefusedWithTheLineAndReason) {
    const std::string glyph =
        "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n";
    const std::string common = "common lineHeight=10 base=8 scaleW=32 scaleH=32 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    // Binary fonts with zero bytes inside are built with an explicit length, because a string made
    // from a plain literal would end at the first zero. In the case of the block longer than the
    // file, four bytes of signature and version, one of block type and four of size are followed
    // by a single byte. The size reads as 15 with the low byte first, hence "holds 15 bytes, 1 are
    // left".
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "no common line"},
        {"binary font cut short", std::string("BMF\x03\x01", 5), "binary font block 1 cut short"},
        {"binary font of version 2", "BMF\x02", "version 2 is not read"},
        {"binary block longer than the file", std::string("BMF\x03\x02\x0f\x00\x00\x00\x24", 10),
         "holds 15 bytes, 1 are left"},
        {"binary glyphs of the wrong size",
         std::string("BMF\x03\x04\x03\x00\x00\x00\x41\x00\x00", 12), "not a multiple of 20"},
        {"binary page name not ended", std::string("BMF\x03\x03\x02\x00\x00\x00p.", 11),
         "page name 0 is not ended"},
        {"empty XML font", "<?xml version=\"1.0\"?>\n<font></font>\n", "no common line"},
        {"bad XML", "<?xml version=\"1.0\"?>\n<font>\n<common lineHeight=\"1\" </font>\n",
         "line 3: bad XML"},
        {"XML of another kind", "<plist><dict/></plist>", "without a <font> element"},
        {"JSON font", "{\"pages\": [\"f.png\"], \"chars\": []}", "a JSON font descriptor"},
        {"XML glyph without xadvance",
         "<font><common lineHeight=\"10\" base=\"8\" scaleW=\"32\" scaleH=\"32\" pages=\"1\"/>\n"
         "<pages><page id=\"0\" file=\"p.png\"/></pages>\n<chars>\n"
         "<char id=\"65\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" xoffset=\"0\" yoffset=\"0\" "
         "page=\"0\"/>\n</chars></font>",
         "line 4: char without xadvance"},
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
        {"glyph wider than any picture",
         common + page +
             "char id=65 x=30 y=0 width=4097 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n",
         "width=4097 is out of range"},
        {"page count with decimals", "common lineHeight=10 base=8 scaleW=32 scaleH=32 pages=1.5\n",
         "pages is not a whole number: \"1.5\""},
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
        // Declared inside the loop so that a message left by the case before cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(engine::parseBitmapFont(testCase.text, "f.fnt", &error));
        // Only a part of the message is matched, so its wording around the reason may change
        // without breaking the test.
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
}

// The loader returns nothing both for a file that is absent and for one that does not parse, and
// the trace records the two in the same words. The good font comes first to show that a successful
// load adds no line.
TEST(BitmapFont, LoadingReportsAMissingOrBrokenFontAsAMissingAsset) {
    const assets_test::TemporaryFolder folder;
    folder.write("fonts/good.fnt", kFont);
    // This common line has only lineHeight, so the file is found and read but then refused by the
    // parser.
    folder.write("fonts/bad.fnt", "common lineHeight=1\n");
    engine::Engine engine;
    engine.setLogsToStandardError(false);
    engine.trace().setEnabled(true);
    engine.assetRoots().setRoots({folder.path()});

    std::string error;
    EXPECT_TRUE(engine::loadBitmapFont(engine.assetRoots(), "fonts/good.fnt", &error)) << error;
    EXPECT_FALSE(engine::loadBitmapFont(engine.assetRoots(), "fonts/bad.fnt", &error));
    EXPECT_FALSE(engine::loadBitmapFont(engine.assetRoots(), "fonts/none.fnt", &error));
    // No frame is run in this test, so both lines carry the time 0.000. The order follows the two
    // failed loads.
    EXPECT_EQ(engine.trace().lines(),
              (std::vector<std::string>{"0.000 asset missing \"fonts/bad.fnt\"",
                                        "0.000 asset missing \"fonts/none.fnt\""}));
}

}  // namespace
