/*
 * Checks text labels drawn from bitmap fonts, from the font file to the quads in a frame. The
 * tests write small fonts and pictures with known measures, create labels from them, and compare
 * sizes, glyph boxes and texture coordinates with sums worked out by hand. Some then draw a frame
 * to see how glyphs are grouped by picture. The rest feed in characters or fonts that cannot be
 * shown, and count log lines to make sure a problem is reported once and not at every layout.
 */
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include "engine/assets/Texture2D.h"
#include "tests/ui/SceneTestSupport.h"

namespace {

using engine::Label;
using engine::Rect;
using engine::Size;

// Digits 10 wide ('1' 6 wide), ':' 4, a blank 5 (no picture), 'A' and 'V'
// 12 with a kerning of -3 for "AV". Lines are 20 high.
constexpr const char* kFont = R"(info face="Timer" size=20 bold=0 italic=0 charset="" unicode=1
common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="timer.png"
chars count=14
char id=48 x=0 y=0 width=8 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15
char id=49 x=8 y=0 width=4 height=12 xoffset=1 yoffset=4 xadvance=6 page=0 chnl=15
char id=50 x=12 y=0 width=8 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15
char id=51 x=20 y=0 width=8 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15
char id=52 x=28 y=0 width=8 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15
char id=53 x=36 y=0 width=8 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15
char id=57 x=44 y=0 width=8 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15
char id=58 x=52 y=0 width=2 height=8 xoffset=1 yoffset=6 xadvance=4 page=0 chnl=15
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15
char id=65 x=0 y=16 width=12 height=14 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15
char id=86 x=12 y=16 width=12 height=14 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15
kernings count=1
kerning first=65 second=86 amount=-3
)";

class LabelTest : public scene_test::SceneTest {
protected:
    // Both files are written before any label is made. The font names its page as plain timer.png,
    // which is looked up beside the font, hence the shared common folder.
    LabelTest() {
        writeText("common/timer.fnt", kFont);
        writePicture("common/timer.png", 64, 64);
    }
    Label* make(const std::string& text) {
        return Label::createWithBMFont("common/timer.fnt", text);
    }
};

struct LayoutCase {
    const char* text;
    Size size;
    size_t glyphs;  // pictures drawn (blanks have none)
};

TEST_F(LabelTest, ContentSizeFollowsAdvancesKerningAndLines) {
    // Widths are spelled out as sums of advances, in text order. A trailing blank still counts, as
    // in "0 : 35 " with its last 5. Kerning depends on order: "AV" is 12 + 12 - 3 = 21 wide but
    // "VA" stays 24. With two lines the wider one sets the width, so "10\n0" is 6 + 10 = 16 wide
    // and 40 high. Empty text keeps the height of one line.
    const LayoutCase cases[] = {
        {"00 : 05", {10 + 10 + 5 + 4 + 5 + 10 + 10, 20}, 5},
        {"0 : 35 ", {10 + 5 + 4 + 5 + 10 + 10 + 5, 20}, 4},
        {"0 : 9", {10 + 5 + 4 + 5 + 10, 20}, 3},
        {"25", {20, 20}, 2},
        {"AV", {12 + 12 - 3, 20}, 2},
        {"VA", {24, 20}, 2},
        {"10\n0", {16, 40}, 3},
        {"", {0, 20}, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = make(c.text);
        EXPECT_EQ(label->getContentSize(), c.size);
        EXPECT_EQ(label->glyphCount(), c.glyphs);
    }
}

TEST_F(LabelTest, GlyphsSitOnTheirLineAtTheirPlaceOnThePage) {
    Label* label = make("AV\n1");
    ASSERT_EQ(label->glyphCount(), 3u);
    // Boxes have their origin at the bottom left with y going up, while the font's yoffset runs
    // down from the top of the line. So a glyph's bottom is the line's top less yoffset less
    // height: 40 - 2 - 14 = 24 for 'A'.
    const auto& glyphs = label->placedGlyphs();
    // Label is 40 high: the first line's top at 40, the second's at 20.
    EXPECT_EQ(glyphs[0].rect, Rect(0, 40 - 2 - 14, 12, 14));
    EXPECT_EQ(glyphs[1].rect, Rect(12 - 3, 40 - 2 - 14, 12, 14));
    EXPECT_EQ(glyphs[2].rect, Rect(1, 20 - 4 - 12, 4, 12));
    // 'V' lies at x 12, y 16 and is 12 x 14 in a 64 x 64 picture. v runs down from the picture's
    // top like the font's y, so v0 is the glyph's upper edge and v1 its lower one, 16 + 14 = 30.
    EXPECT_FLOAT_EQ(glyphs[1].u0, 12.0f / 64);
    EXPECT_FLOAT_EQ(glyphs[1].u1, 24.0f / 64);
    EXPECT_FLOAT_EQ(glyphs[1].v0, 16.0f / 64);
    EXPECT_FLOAT_EQ(glyphs[1].v1, 30.0f / 64);
}

TEST_F(LabelTest, ChangingTheTextLaysItOutAgain) {
    Label* label = make("0 : 35 ");
    // The new text is shorter, then longer, than the one before, so neither old glyphs nor old
    // widths may linger: 10 + 5 + 4 + 5 + 10 = 34.
    label->setString("0 : 9");
    EXPECT_EQ(label->getString(), "0 : 9");
    EXPECT_EQ(label->getContentSize(), Size(34, 20));
    label->setString("00 : 05");
    EXPECT_EQ(label->getContentSize(), Size(54, 20));
}

TEST_F(LabelTest, AMissingGlyphIsSkippedWithOneLogLinePerCharacter) {
    Label* label = make("0#0");
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    EXPECT_EQ(label->glyphCount(), 2u);
    // The missing '#' takes no room: the second '0' starts at 10, and its xoffset of 1 puts the
    // picture at 11.
    EXPECT_EQ(label->placedGlyphs()[1].rect.minX(), 11);
    // Now '#' has been met four times over three layouts and '%' once, yet each may have one log
    // line. Their codes are 35 and 37.
    label->setString("#0#");
    label->setString("0#%");
    EXPECT_EQ(traceLinesWith("no glyph for character 35"), 1);
    EXPECT_EQ(traceLinesWith("no glyph for character 37"), 1);
    EXPECT_EQ(traceLinesWith("asset missing"), 0);
}

TEST_F(LabelTest, DrawsAllGlyphsInOneBatchThroughItsTransform) {
    scene_test::RecordingScreen* screen = runScreen();
    Label* label = make("10");  // 16 x 20, centred on (100, 200)
    label->setPosition(100, 200);
    label->setScale(2);
    label->setColor({255, 0, 0});
    screen->addChild(label);
    const auto& draws = drawFrame().draws;
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].batch);
    ASSERT_NE(draws[0].texture, nullptr);
    EXPECT_EQ(draws[0].texture->path(), "common/timer.png");
    ASSERT_EQ(draws[0].quads.size(), 2u);
    // '0' at x 6 + 1 in the label: (100 - 16) + 2 * 7 = 98; its bottom at 4.
    const engine::QuadVertex& bottomLeft = draws[0].quads[1].corners[0];
    EXPECT_FLOAT_EQ(bottomLeft.position.x, 84 + 2 * 7);
    EXPECT_FLOAT_EQ(bottomLeft.position.y, 180 + 2 * 4);
    EXPECT_EQ(bottomLeft.color, (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(label->shownPicture(), "common/timer.png");
}

// Generators that size each page to fit write page 0's size as scaleW x
// scaleH; glyphs are placed by the size of the picture they point into.
constexpr const char* kPagedFont = R"(info face="Paged" size=20
common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=2 packed=0
page id=0 file="paged_0.png"
page id=1 file="paged_1.png"
chars count=4
char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=4 xadvance=11 page=0 chnl=15
char id=66 x=100 y=60 width=10 height=12 xoffset=0 yoffset=4 xadvance=11 page=1 chnl=15
char id=67 x=28 y=0 width=10 height=12 xoffset=0 yoffset=4 xadvance=11 page=0 chnl=15
char id=68 x=120 y=60 width=10 height=12 xoffset=0 yoffset=4 xadvance=11 page=1 chnl=15
)";

TEST_F(LabelTest, GlyphsArePlacedOnTheirOwnPageWhateverScaleWAndScaleHSay) {
    writeText("fonts/paged.fnt", kPagedFont);
    writePicture("fonts/paged_0.png", 32, 32);
    writePicture("fonts/paged_1.png", 128, 80);
    scene_test::RecordingScreen* screen = runScreen();
    Label* label = Label::createWithBMFont("fonts/paged.fnt", "AB");
    ASSERT_TRUE(label->hasFont());
    screen->addChild(label);
    ASSERT_EQ(label->glyphCount(), 2u);
    // 'B' is at x 100, y 60 on a page of 128 x 80. Dividing by the header's 32 would give u0 =
    // 3.125, far outside the picture; the real width gives about 0.78.
    const Label::PlacedGlyph& b = label->placedGlyphs()[1];
    EXPECT_EQ(b.page, 1);
    EXPECT_FLOAT_EQ(b.u0, 100.0f / 128);
    EXPECT_FLOAT_EQ(b.u1, 110.0f / 128);
    EXPECT_FLOAT_EQ(b.v1, 72.0f / 80);
    const auto& draws = drawFrame().draws;
    // A batch holds one texture, so glyphs from two pages need two draws, here in page order.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture->path(), "fonts/paged_0.png");
    EXPECT_EQ(draws[1].texture->path(), "fonts/paged_1.png");
    EXPECT_EQ(traceLinesWith("asset missing"), 0);
}

TEST_F(LabelTest, AGlyphOutsideItsPageShowsAsABlankWithOneLogLine) {
    writeText("fonts/paged.fnt", kPagedFont);
    writePicture("fonts/paged_0.png", 32, 32);
    writePicture("fonts/paged_1.png", 128, 80);
    // Logging is switched to standard error only around the capture, and the captured text is
    // fetched before it is switched back.
    engine_.setLogsToStandardError(true);
    testing::internal::CaptureStderr();
    Label* label = Label::createWithBMFont("fonts/paged.fnt", "ACDA");
    // Laying out the bad glyph again, and then the first text once more, must add no further log
    // lines.
    label->setString("CC");
    label->setString("ACDA");
    const std::string log = testing::internal::GetCapturedStderr();
    engine_.setLogsToStandardError(false);
    // 'C' runs past page 0's right edge, 'D' past page 1's.
    ASSERT_TRUE(label->hasFont());
    // Counts occurrences of the text in the log. Passing "\n" therefore gives the total number of
    // lines, which shows that nothing else was logged.
    const auto lines = [&](const std::string& text) {
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(lines("\n"), 2) << log;
    EXPECT_EQ(lines("asset \"fonts/paged.fnt\": glyph 67 shows as a blank"), 1) << log;
    EXPECT_EQ(lines("asset \"fonts/paged.fnt\": glyph 68 shows as a blank"), 1) << log;
    // The others draw; the blanks keep their advance.
    EXPECT_EQ(label->glyphCount(), 2u);
    // Four advances of 11 make 44, and the last 'A' starts after three of them, at 33.
    EXPECT_EQ(label->getContentSize(), Size(44, 20));
    EXPECT_EQ(label->placedGlyphs()[1].rect.minX(), 33);
    // A blank of this kind is in the font, so it must not be reported as a missing character as
    // well.
    EXPECT_EQ(traceLinesWith("no glyph"), 0);
}

TEST_F(LabelTest, AnUnreadableFontIsReportedOnceAndShowsNothing) {
    writeText("fonts/garbage.fnt", "this is not a font\n\x01\x02\x03");
    // This font can be parsed, but the picture it names is never written, so the font as a whole
    // counts as missing.
    writeText("fonts/nopage.fnt",
              "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
              "page id=0 file=\"absent.png\"\n"
              "char id=48 x=0 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=10 page=0\n");
    writeText("fonts/badnumber.fnt",
              "common lineHeight=zz base=16 scaleW=64 scaleH=64 pages=1\n"
              "page id=0 file=\"timer.png\"\n");
    scene_test::RecordingScreen* screen = runScreen();
    for (const char* path :
         {"fonts/missing.fnt", "fonts/garbage.fnt", "fonts/nopage.fnt", "fonts/badnumber.fnt"}) {
        SCOPED_TRACE(path);
        Label* label = Label::createWithBMFont(path, "00 : 05");
        // A second request for the same path, and the setString below, must not repeat the report.
        Label::createWithBMFont(path, "again");
        EXPECT_FALSE(label->hasFont());
        EXPECT_EQ(label->getContentSize(), Size());
        label->setString("0 : 9");
        EXPECT_EQ(label->glyphCount(), 0u);
        // The labels are put on the screen so that the empty frame at the end proves they draw
        // nothing.
        screen->addChild(label);
    }
    EXPECT_EQ(traceLinesWith("asset missing \"fonts/missing.fnt\""), 1);
    EXPECT_EQ(traceLinesWith("asset missing \"fonts/garbage.fnt\""), 1);
    // Four paths with one line apiece: this total also covers the two fonts not checked by name
    // above.
    EXPECT_EQ(traceLinesWith("asset missing"), 4);
    EXPECT_TRUE(drawFrame().draws.empty());
}

}  // namespace
