/*
 * Generates a small asset pack in a temporary folder before each test and examines it as raw bytes
 * and pixels, through checkPack and through the engine's own readers. The AssetPack fixture holds
 * the parsed manifest and the folder; since both are made anew for each test, a test may damage
 * its pack freely. Some tests break files on purpose and compare the findings, in one case also
 * with what the engine logs on loading the same file. The others compare the generated pictures,
 * lists, font, particles and sounds with numbers taken from kPackManifest, so a change there moves
 * their expected values.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/BitmapFontData.h"
#include "engine/assets/ParticleConfig.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/ui/Label.h"
#include "tests/tools/TempFolder.h"
#include "tools/quenna-assets/Checker.h"
#include "tools/quenna-assets/Compression.h"
#include "tools/quenna-assets/FileIo.h"
#include "tools/quenna-assets/FntText.h"
#include "tools/quenna-assets/Generator.h"
#include "tools/quenna-assets/PropertyListReader.h"
#include "tools/quenna-assets/WavTone.h"

namespace assetpack {
namespace {

// Sizes here are chosen to be checked below. The 3x3 card has a single pixel inside its border.
// The two frames leave the texture's lower right part, x 64 to 127 and y 32 to 63, uncovered. One
// particle embeds its texture and the other only names it, and the two sounds differ in extension.
constexpr std::string_view kPackManifest = R"(
image cards/big.png 200x100
image cards/other.png 200x100
image cards/tiny.png 3x3
image fx/spot.png 16x16 disc
atlas sheets/items.plist sheets/items.png 128x64
frame cup.png 0 0 64 64
frame "big spoon.png" 64 0 64 32
font fonts/timer.fnt 12x16
particle fx/embedded.plist fx/spot.png embed
emitter maxParticles=50 duration=-1 speed=80 startColorRed=1 sourcePositionVariancex=8
emitter blendFuncSource=770 blendFuncDestination=1
particle fx/named.plist fx/spot.png
emitter maxParticles=10
sound sounds/a.mp3
sound sounds/b.wav
)";

// The defaulted comparison covers all four channels and also provides !=, which the colour checks
// rely on.
struct Rgba8 {
    uint8_t r, g, b, a;
    bool operator==(const Rgba8&) const = default;
};

// Pixels lie row after row, four bytes each, so (3, 3) in a picture 200 wide starts at byte (3 *
// 200 + 3) * 4 = 2412. The caller must keep x and y inside the picture, as nothing is checked
// here.
Rgba8 pixelAt(const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class AssetPack : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can count on a
    // complete pack.
    void SetUp() override {
        ManifestError error;
        ASSERT_TRUE(parseManifest(kPackManifest, &manifest_, &error)) << error.describe();
        std::string why;
        ASSERT_TRUE(generatePack(manifest_, pack_.path(), &why)) << why;
    }

    // A file that cannot be read gives an empty vector, leaving it to the caller's comparison to
    // fail.
    std::vector<uint8_t> bytesOf(std::string_view path) const {
        return readWholeFile(pack_ / path).value_or(std::vector<uint8_t>());
    }
    std::string textOf(std::string_view path) const {
        const std::vector<uint8_t> bytes = bytesOf(path);
        return std::string(bytes.begin(), bytes.end());
    }
    // The ASSERT macros return without a value and cannot be used in a function that returns one.
    // A failed decode is therefore recorded with EXPECT and an empty image is returned, so callers
    // should check the size before reading pixels.
    engine::Image pictureOf(std::string_view path) const {
        const std::vector<uint8_t> bytes = bytesOf(path);
        std::string why;
        std::optional<engine::Image> image = engine::decodePng(bytes.data(), bytes.size(), &why);
        EXPECT_TRUE(image) << path << ": " << why;
        return image.value_or(engine::Image());
    }

    Manifest manifest_;
    TempFolder pack_;
};

TEST_F(AssetPack, GeneratedPackPassesTheCheck) {
    // Nothing is filtered out here: even an extra file, which is only a warning, fails the test.
    for (const Finding& finding : checkPack(manifest_, pack_.path())) {
        ADD_FAILURE() << finding.describe();
    }
}

TEST_F(AssetPack, GenerationIsDeterministicAndLeavesNoTemporaryFiles) {
    TempFolder second;
    std::string why;
    ASSERT_TRUE(generatePack(manifest_, second.path(), &why)) << why;
    ASSERT_TRUE(generatePack(manifest_, pack_.path(), &why)) << why;  // over an existing pack
    for (const std::string& path : manifest_.files()) {
        // The right side is an optional, so a file absent from the second pack compares unequal
        // instead of passing as empty.
        EXPECT_EQ(bytesOf(path), readWholeFile(second / path)) << path;
    }
    // An empty list also rules out extra files, which is how a leftover temporary file would show.
    EXPECT_TRUE(checkPack(manifest_, pack_.path()).empty());
}

TEST_F(AssetPack, CheckListsEveryKindOfProblemAndFails) {
    std::filesystem::remove(pack_ / "cards/other.png");
    engine::Image small;
    // A valid picture of the wrong dimensions, 10x10 instead of 200x100, so that the finding is
    // about size and not about decoding.
    small.width = small.height = 10;
    small.pixels.assign(10 * 10 * 4, 200);
    const std::vector<uint8_t> smallPng = engine::encodePng(small);
    pack_.write("cards/big.png", std::string(smallPng.begin(), smallPng.end()));
    const std::vector<uint8_t> texture = bytesOf("sheets/items.png");
    // The first 60 bytes keep the PNG signature (8 bytes) and the header chunk (25 bytes). The
    // dimensions can still be read, so the damage shows only to a reader that goes on to the later
    // chunks.
    pack_.write("sheets/items.png", std::string(texture.begin(), texture.begin() + 60));
    pack_.write("sounds/a.mp3", "plain text, not a sound");
    std::string font = textOf("fonts/timer.fnt");
    // The manifest expects the page fonts/timer.png, so a font naming another page is reported
    // against the font file itself.
    font.replace(font.find("timer.png"), 9, "other.png");
    pack_.write("fonts/timer.fnt", font);
    pack_.write("fx/named.plist", "<plist><dict><key>maxParticles</key>");
    pack_.write("notes.txt", "left by hand");

    const std::vector<Finding> findings = checkPack(manifest_, pack_.path());
    std::vector<std::pair<FindingKind, std::string>> seen;
    for (const Finding& finding : findings) {
        seen.emplace_back(finding.kind, finding.path);
    }
    // The order is part of the check: files of the manifest come first, sorted by path, and extra
    // files come last. That is why notes.txt stands after sounds/a.mp3 in spite of its name.
    const std::vector<std::pair<FindingKind, std::string>> expected = {
        {FindingKind::WrongSize, "cards/big.png"},
        {FindingKind::Missing, "cards/other.png"},
        {FindingKind::Unreadable, "fonts/timer.fnt"},
        {FindingKind::Unreadable, "fx/named.plist"},
        {FindingKind::Unreadable, "sheets/items.png"},
        {FindingKind::Unreadable, "sounds/a.mp3"},
        {FindingKind::Extra, "notes.txt"},
    };
    ASSERT_EQ(seen, expected);
    EXPECT_EQ(findings[0].describe(), "wrong size \"cards/big.png\": 10x10, expected 200x100");
    EXPECT_EQ(findings[1].describe(), "missing \"cards/other.png\"");
    EXPECT_NE(findings[2].describe().find("other.png"), std::string::npos);
    EXPECT_EQ(findings[6].describe(), "warning: extra file \"notes.txt\"");
    EXPECT_FALSE(findings[6].isProblem());
}

// The XML form of a text font description, as generators write it.
std::string xmlFontOf(const std::string& text) {
    std::string why;
    const std::optional<std::vector<FntLine>> lines = parseFntText(text, &why);
    EXPECT_TRUE(lines) << why;
    std::string xml = "<?xml version=\"1.0\"?>\r\n<font>\r\n";
    std::string open;
    for (const FntLine& line : lines.value_or(std::vector<FntLine>())) {
        // Page lines belong inside a "pages" element and char lines inside "chars"; lines with
        // other tags stand directly under the root.
        const std::string list = line.tag == "page" ? "pages" : line.tag == "char" ? "chars" : "";
        // `open` names the list element now open, empty for none. When the needed list changes,
        // the old one is closed before the new one starts: going from page to char lines writes
        // the end of "pages" and then the start of "chars".
        if (list != open) {
            xml += open.empty() ? "" : "  </" + open + ">\r\n";
            xml += list.empty() ? "" : "  <" + list + ">\r\n";
            open = list;
        }
        xml += (open.empty() ? "  <" : "    <") + line.tag;
        for (const auto& [key, value] : line.fields) {
            xml += " " + key + "=\"" + value + "\"";
        }
        xml += "/>\r\n";
    }
    // A list that is still open after the last line is closed here, before the root.
    return xml + (open.empty() ? "" : "  </" + open + ">\r\n") + "</font>\r\n";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement may contain what it replaces,
    // as when "char id=57 x=" becomes "char id=57 x=3". `from` must not be empty, because an empty
    // text is found at every position.
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// What the game writes on standard error as it loads the asset.
std::string gameLogFor(const std::filesystem::path& pack, const std::string& path) {
    engine::Engine engine;
    engine.setLogsToStandardError(true);
    engine.assetRoots().setRoots({pack});
    // Capturing starts after the engine is set up and ends before it is destroyed, so the result
    // holds the messages from loading the asset and not those of start or shutdown.
    testing::internal::CaptureStderr();
    // A property list is loaded as an atlas here and anything else as a bitmap font, so a particle
    // file does not belong in this helper.
    if (path.ends_with(".plist")) {
        engine.spriteFrameCache().addSpriteFramesWithFile(path);
    } else {
        engine::Label::createWithBMFont(path, "0");
    }
    return testing::internal::GetCapturedStderr();
}

TEST_F(AssetPack, CheckReadsAtlasesAndFontsAsTheGameDoesAndSaysWhatItWouldRefuse) {
    const std::string atlas = "sheets/items.plist";
    const std::string font = "fonts/timer.fnt";
    // Each case rewrites one generated file. `change` takes the original text and returns the
    // altered one; `finding` is the single finding expected, whose detail needs to match only the
    // start of the real one. A fault in something the manifest asks for is Unreadable, while the
    // same kind of fault in a spare frame or glyph is Skipped.
    const struct {
        const char* name;
        std::string path;
        std::function<std::string(const std::string&)> change;
        std::optional<Finding> finding;  // none: the check passes
    } cases[] = {
        {"atlas in the format-3 keys", atlas,
         [](const std::string& text) {
             std::string keys = text;
             for (const auto& [from, to] : {std::pair{"frame", "textureRect"},
                                            {"offset", "spriteOffset"},
                                            {"rotated", "textureRotated"},
                                            {"sourceSize", "spriteSourceSize"}}) {
                 // The key tags are part of the searched text, so renaming "frame" leaves the
                 // "frames" dictionary alone.
                 keys = replaced(keys, std::string("<key>") + from + "</key>",
                                 std::string("<key>") + to + "</key>");
             }
             // The format number has to change together with the keys, from 2 to 3.
             return replaced(keys, "<integer>2</integer>", "<integer>3</integer>");
         },
         std::nullopt},
        {"atlas that is no property list", atlas,
         [](const std::string&) { return "<plist><dict>"; },
         Finding{FindingKind::Unreadable, atlas, "bad property list: line 1: bad XML:"}},
        {"needed frame off its texture", atlas,
         [](const std::string& text) {
             // Moved to x 100 with a width of 64, the frame would end at 164, beyond the 128
             // pixels of the texture.
             return replaced(text, "{{64,0},{64,32}}", "{{100,0},{64,32}}");
         },
         Finding{FindingKind::Unreadable, atlas,
                 "frame \"big spoon.png\" skipped: rectangle {{100,0},{64,32}} lies outside the "
                 "128 x 64 texture"}},
        {"spare frame the game skips", atlas,
         [](const std::string& text) {
             // The spare frame is slipped in before cup.png, and its rectangle has one pair of
             // numbers where two are needed. The manifest does not list it, so the pack remains
             // usable.
             return replaced(text, "<key>cup.png</key>",
                             "<key>spare.png</key><dict><key>frame</key><string>{{1,2}}</string>"
                             "</dict><key>cup.png</key>");
         },
         Finding{FindingKind::Skipped, atlas,
                 "frame \"spare.png\" skipped: bad \"frame\" rectangle \"{{1,2}}\""}},
        {"font in the XML form", font, xmlFontOf, std::nullopt},
        {"font with decimals", font,
         [](const std::string& text) { return replaced(text, "xadvance=12 ", "xadvance=11.6 "); },
         std::nullopt},
        {"font with a word for a number", font,
         [](const std::string& text) { return replaced(text, "lineHeight=16", "lineHeight=tall"); },
         Finding{FindingKind::Unreadable, font,
                 "bad bitmap font: line 2: lineHeight is not a number: \"tall\""}},
        {"needed glyph off its page", font,
         [](const std::string& text) { return replaced(text, "char id=57 x=", "char id=57 x=3"); },
         Finding{FindingKind::Unreadable, font, "glyph 57 shows as a blank"}},
        {"spare glyph off its page", font,
         [](const std::string& text) {
             // Glyph 90 is added at the end, with an x of 400 that puts it off the page.
             return text +
                    "char id=90 x=400 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 "
                    "page=0 chnl=15\n";
         },
         Finding{FindingKind::Skipped, font, "glyph 90 shows as a blank"}},
        {"font naming a page that is not there", font,
         [](const std::string& text) {
             // The page count has to rise with the added page line. The finding then names the
             // absent picture, fonts/timer_1.png, and not the font.
             return replaced(text, "pages=1 packed=0\npage id=0 file=\"timer.png\"",
                             "pages=2 packed=0\npage id=0 file=\"timer.png\"\n"
                             "page id=1 file=\"timer_1.png\"");
         },
         Finding{FindingKind::Missing, "fonts/timer_1.png", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = textOf(c.path);
        const std::string changed = c.change(original);
        // `replaced` returns its text unchanged when it finds nothing. Without this guard, a new
        // wording in the generated files would leave a case testing an undamaged file.
        ASSERT_NE(changed, original);
        pack_.write(c.path, changed);

        std::vector<Finding> findings = checkPack(manifest_, pack_.path());
        std::erase_if(findings, [](const Finding& f) { return f.kind == FindingKind::Extra; });
        const std::string log = gameLogFor(pack_.path(), c.path);
        if (!c.finding) {
            for (const Finding& finding : findings) {
                ADD_FAILURE() << finding.describe();
            }
            EXPECT_EQ(log, "");
        } else {
            ASSERT_EQ(findings.size(), 1u);
            EXPECT_EQ(findings[0].kind, c.finding->kind) << findings[0].describe();
            EXPECT_EQ(findings[0].path, c.finding->path);
            // Only the beginning is compared, because a detail such as "bad XML:" goes on with the
            // parser's own words.
            EXPECT_TRUE(findings[0].detail.starts_with(c.finding->detail))
                << findings[0].describe();
            // The game says the same of the same file.
            const std::string said = "\"" + findings[0].path + "\": " + findings[0].detail;
            // The whole detail is looked for in the log, not just the expected beginning, which
            // ties the checker's wording to the engine's.
            EXPECT_NE(log.find(said), std::string::npos) << said << "\nnot in\n" << log;
        }
        // Putting the original back gives the next case an undamaged pack, so its findings come
        // from its own change.
        pack_.write(c.path, original);
    }
}

TEST_F(AssetPack, CheckOfAMissingFolderListsEveryFileAsMissing) {
    const std::vector<Finding> findings = checkPack(manifest_, pack_ / "absent");
    // Equal counts mean one finding for each file, with nothing reported about the folder itself.
    ASSERT_EQ(findings.size(), manifest_.files().size());
    for (const Finding& finding : findings) {
        EXPECT_EQ(finding.kind, FindingKind::Missing) << finding.describe();
    }
}

TEST_F(AssetPack, CardsAreOpaqueDistinctlyColouredBorderedAndLabelled) {
    const engine::Image big = pictureOf("cards/big.png");
    const engine::Image other = pictureOf("cards/other.png");
    const engine::Image tiny = pictureOf("cards/tiny.png");
    ASSERT_EQ(big.width, 200);
    ASSERT_EQ(tiny.width, 3);

    // A point just inside the border stands for the card's background; it must stay clear of the
    // lettering, because the ink count below compares with it.
    const Rgba8 fill = pixelAt(big, 3, 3);
    const Rgba8 border = pixelAt(big, 0, 0);
    // Brightness is compared as the sum of the three colour channels: the border must be darker
    // than the fill.
    EXPECT_LT(border.r + border.g + border.b, fill.r + fill.g + fill.b);
    EXPECT_EQ(pixelAt(big, 199, 99), border);
    // Both cards are 200x100, so the difference in colour has to come from something other than
    // their size.
    EXPECT_NE(pixelAt(other, 3, 3), fill);

    // Counts the pixels that differ from the fill. The loops leave out the outermost ring, so the
    // border is not taken for lettering: 198 x 98 = 19404 pixels are looked at.
    int ink = 0;
    for (int y = 1; y < big.height - 1; ++y) {
        for (int x = 1; x < big.width - 1; ++x) {
            const Rgba8 pixel = pixelAt(big, x, y);
            EXPECT_EQ(pixel.a, 255);
            ink += pixel == fill ? 0 : 1;
        }
    }
    EXPECT_GT(ink, 200) << "the name is written on the card";

    // Too small for any text: the colour inside its border.
    EXPECT_EQ(pixelAt(tiny, 1, 1).a, 255);
    EXPECT_NE(pixelAt(tiny, 1, 1), pixelAt(tiny, 0, 0));
}

TEST_F(AssetPack, DiscIsAWhiteSpotFadingOut) {
    const engine::Image spot = pictureOf("fx/spot.png");
    // In a 16x16 picture (8, 8) touches the centre, while the corner is about 11 pixels away,
    // outside a radius of 8. The centre need only be above 200, since the fading may already have
    // begun there.
    EXPECT_GT(pixelAt(spot, 8, 8).a, 200);
    EXPECT_EQ(pixelAt(spot, 0, 0).a, 0);
    EXPECT_EQ(pixelAt(spot, 8, 8).r, 255);
}

TEST_F(AssetPack, AtlasListsItsFramesAndTexture) {
    const std::string text = textOf("sheets/items.plist");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    const pugi::xml_node top = topDictionary(document);
    const pugi::xml_node frames = dictionaryValue(top, "frames");
    const pugi::xml_node spoon = dictionaryValue(frames, "big spoon.png");
    EXPECT_EQ(dictionaryString(spoon, "frame"), "{{64,0},{64,32}}");
    EXPECT_EQ(dictionaryString(spoon, "offset"), "{0,0}");
    // A property list writes a boolean as an empty element, so the element's name is the value.
    EXPECT_STREQ(dictionaryValue(spoon, "rotated").name(), "false");
    EXPECT_EQ(dictionaryString(spoon, "sourceSize"), "{64,32}");
    EXPECT_EQ(dictionaryString(dictionaryValue(frames, "cup.png"), "frame"), "{{0,0},{64,64}}");
    EXPECT_EQ(dictionaryString(dictionaryValue(top, "metadata"), "textureFileName"), "items.png");

    // The engine's own reader takes it too.
    std::string why;
    const std::optional<engine::PlistValue> parsed =
        engine::parsePropertyList(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &why);
    ASSERT_TRUE(parsed) << why;
    // Checked fatally because the next line dereferences the result.
    ASSERT_NE(parsed->find("frames"), nullptr);
    EXPECT_EQ(parsed->find("frames")->size(), 2u);

    // Each frame is painted in its own colour; the rest of the texture is clear.
    const engine::Image texture = pictureOf("sheets/items.png");
    ASSERT_EQ(texture.width, 128);
    EXPECT_EQ(pixelAt(texture, 3, 3).a, 255);
    // Both points lie 3 pixels in from the corner of their frame: (3, 3) in cup.png and (67, 3) in
    // big spoon.png, which starts at x 64. Like places are compared, so the difference is one of
    // colour and not of position. The point (100, 50) is below the spoon, whose last row is 31.
    EXPECT_NE(pixelAt(texture, 3, 3), pixelAt(texture, 67, 3));
    EXPECT_EQ(pixelAt(texture, 100, 50).a, 0);
}

TEST_F(AssetPack, FontDescribesItsGlyphsOnItsPage) {
    const engine::Image page = pictureOf("fonts/timer.png");
    const std::string text = textOf("fonts/timer.fnt");
    std::string why;
    const std::optional<std::vector<FntLine>> lines = parseFntText(text, &why);
    ASSERT_TRUE(lines) << why;

    std::vector<char> glyphs;
    for (const FntLine& line : *lines) {
        if (line.tag == "common") {
            EXPECT_EQ(line.number("scaleW"), page.width);
            EXPECT_EQ(line.number("scaleH"), page.height);
        } else if (line.tag == "page") {
            EXPECT_EQ(line.fields.at("file"), "timer.png");
        } else if (line.tag == "char") {
            // value() throws when a field is absent or is no number, which fails the test rather
            // than checking a made-up position.
            const int x = line.number("x").value();
            const int y = line.number("y").value();
            const int width = line.number("width").value();
            const int height = line.number("height").value();
            // These two bounds are fatal because the loops below read each pixel of the glyph and
            // must stay on the page.
            ASSERT_LE(x + width, page.width);
            ASSERT_LE(y + height, page.height);
            int ink = 0;
            for (int py = y; py < y + height; ++py) {
                for (int px = x; px < x + width; ++px) {
                    ink += pixelAt(page, px, py).a > 0 ? 1 : 0;
                }
            }
            const char c = static_cast<char>(line.number("id").value());
            // The space must be blank and each other glyph must have at least one visible pixel.
            EXPECT_EQ(ink > 0, c != ' ') << "glyph " << c;
            glyphs.push_back(c);
        }
    }
    // The comparison covers the order of the char lines as well as the set of characters.
    EXPECT_EQ(std::string(glyphs.begin(), glyphs.end()), kFontCharacters);

    const std::optional<engine::BitmapFontData> font =
        engine::parseBitmapFont(text, "fonts/timer.fnt", &why);
    ASSERT_TRUE(font) << why;
    ASSERT_NE(font->glyph(':'), nullptr);
    // The width comes from the 12x16 glyph size in the manifest.
    EXPECT_EQ(font->glyph('7')->width, 12);
    ASSERT_EQ(font->pagePaths.size(), 1u);
    // The font file names its page as plain "timer.png"; the reader adds the folder of the path it
    // was given.
    EXPECT_EQ(font->pagePaths[0], "fonts/timer.png");
}

TEST_F(AssetPack, ParticleFilesCarryTheManifestSettings) {
    const std::string text = textOf("fx/embedded.plist");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    const pugi::xml_node top = topDictionary(document);
    // The element's type matters as well as its text: this setting has to be written as an
    // integer.
    EXPECT_STREQ(dictionaryValue(top, "maxParticles").name(), "integer");
    EXPECT_STREQ(dictionaryValue(top, "maxParticles").child_value(), "50");
    EXPECT_STREQ(dictionaryValue(top, "duration").child_value(), "-1");
    EXPECT_STREQ(dictionaryValue(top, "sourcePositionVariancex").child_value(), "8");
    EXPECT_STREQ(dictionaryValue(top, "angle").child_value(), "0");  // usual key, left out
    EXPECT_FALSE(dictionaryValue(top, "rotatePerSecond"));           // optional key, left out
    // The texture and the list share the folder fx, so the name is written without it.
    EXPECT_EQ(dictionaryString(top, "textureFileName"), "spot.png");

    // The embedded picture is packed in two layers, gzip and then base64, and is unpacked here in
    // the reverse order. The result must equal the picture file byte for byte.
    const std::optional<std::vector<uint8_t>> packed =
        base64Decode(dictionaryString(top, "textureImageData").value_or(""));
    ASSERT_TRUE(packed);
    EXPECT_EQ(gzipDecompress(*packed, 1 << 20), bytesOf("fx/spot.png"));

    std::string why;
    const std::optional<engine::ParticleConfig> config = engine::parseParticleConfig(
        reinterpret_cast<const uint8_t*>(text.data()), text.size(), "fx/embedded.plist", &why);
    ASSERT_TRUE(config) << why;
    EXPECT_EQ(config->maxParticles, 50);
    EXPECT_EQ(config->duration, -1);
    EXPECT_EQ(config->speed, 80);
    // From the bare "spot.png" and the list's own path, the engine must arrive back at the path
    // used in the manifest.
    EXPECT_EQ(config->texturePath, "fx/spot.png");
    EXPECT_EQ(config->embeddedPng, bytesOf("fx/spot.png"));

    pugi::xml_document named;
    ASSERT_TRUE(named.load_string(textOf("fx/named.plist").c_str()));
    // Without the "embed" word the key is absent, and an empty pugixml node converts to false.
    EXPECT_FALSE(dictionaryValue(topDictionary(named), "textureImageData"));
}

TEST_F(AssetPack, SoundsAreShortTonesOfTheirOwnPitch) {
    // Both files must hold WAV data, the one named .mp3 included, so the extension does not decide
    // the content.
    for (const char* path : {"sounds/a.mp3", "sounds/b.wav"}) {
        const std::vector<uint8_t> wav = bytesOf(path);
        // A 44-byte header is followed by two bytes a sample, for one channel of 16 bits.
        ASSERT_EQ(wav.size(), 44u + kToneSamples * 2) << path;
        // Reads a little-endian number by taking the highest byte first: the bytes 16 and 0 give
        // (0 << 8 | 0) and then (0 << 8 | 16) = 16.
        const auto field = [&](size_t at, int bytes) {
            uint32_t value = 0;
            for (int i = bytes - 1; i >= 0; --i) {
                value = (value << 8) | wav[at + i];
            }
            return value;
        };
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(field(20, 2), 1u);   // PCM
        EXPECT_EQ(field(22, 2), 1u);   // mono
        EXPECT_EQ(field(34, 2), 16u);  // bits per sample
        EXPECT_EQ(field(40, 4), static_cast<uint32_t>(kToneSamples * 2));
        // Offset 24 holds the sample rate; the samples divided by it give the length, 0.2 seconds.
        EXPECT_DOUBLE_EQ(static_cast<double>(kToneSamples) / field(24, 4), 0.2);

        // Count rising zero crossings: one a period.
        int crossings = 0;
        // Starting from 0 keeps the first sample from counting as a crossing, since a crossing
        // needs a negative value before it.
        int16_t previous = 0;
        for (int i = 0; i < kToneSamples; ++i) {
            // The cast gives the upper half of the 16-bit range its negative meaning: 65535
            // becomes -1.
            const auto sample = static_cast<int16_t>(field(44 + 2 * i, 2));
            crossings += previous < 0 && sample >= 0 ? 1 : 0;
            previous = sample;
        }
        // A tone of 440 Hz, for instance, would cross 440 * 0.2 = 88 times. The margin of 2 allows
        // for periods cut off at either end.
        EXPECT_NEAR(crossings, toneFrequencyFor(path) * 0.2, 2) << path;
    }
    EXPECT_NE(toneFrequencyFor("sounds/a.mp3"), toneFrequencyFor("sounds/b.wav"));
}

}  // namespace
}  // namespace assetpack
