/*
 * Checks how manifest text becomes entries and how bad text is refused. Strings are passed to
 * parseManifest, which fills a Manifest or a ManifestError; the tests then look at the entries, at
 * the sorted list of files the pack would hold, or at the error's line number and wording.
 * loadManifest does the same from a path and is tried on unreadable paths and on the game's own
 * manifest. Line numbers count from 1 and include comments and blank lines, so the layout of the
 * test strings matters to the expected values.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/quenna-assets/Manifest.h"

namespace assetpack {
namespace {

constexpr std::string_view kEveryKind = R"(# comment line

image common/next.png 120x80   # trailing comment
image "selection/text glows/birth.png" 16x9
image particles/spot.png 32x32 disc
atlas kitchen/items.plist kitchen/items.png 64x32
frame cup.png 0 0 32 32
frame "spoon 1.png" 32 0 32 32
frame "say \"hi\\.png" 0 0 2 2
font fonts/timer.fnt 24x32
particle particles/star.plist particles/spot.png embed
emitter maxParticles=50 duration=-1
	emitter startColorBlue=0.6 blendFuncSource=770
sound sounds/bg.mp3
)";

TEST(AssetManifest, ReadsEveryKindOfEntry) {
    Manifest manifest;
    ManifestError error;
    ASSERT_TRUE(parseManifest(kEveryKind, &manifest, &error)) << error.describe();

    ASSERT_EQ(manifest.images.size(), 3u);
    EXPECT_EQ(manifest.images[0].path, "common/next.png");
    // The outer parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator between macro arguments.
    EXPECT_EQ(manifest.images[0].size, (PixelSize{120, 80}));
    EXPECT_EQ(manifest.images[0].line, 3);
    EXPECT_EQ(manifest.images[1].path, "selection/text glows/birth.png");
    EXPECT_EQ(manifest.images[2].style, ImageStyle::Disc);

    ASSERT_EQ(manifest.atlases.size(), 1u);
    const AtlasEntry& atlas = manifest.atlases[0];
    EXPECT_EQ(atlas.texture, "kitchen/items.png");
    EXPECT_EQ(atlas.textureSize, (PixelSize{64, 32}));
    ASSERT_EQ(atlas.frames.size(), 3u);
    EXPECT_EQ(atlas.frames[1].name, "spoon 1.png");
    EXPECT_EQ(atlas.frames[2].name, "say \"hi\\.png");
    EXPECT_EQ(atlas.frames[1].x, 32);
    EXPECT_EQ(atlas.frames[1].width, 32);

    ASSERT_EQ(manifest.fonts.size(), 1u);
    EXPECT_EQ(manifest.fonts[0].pagePath(), "fonts/timer.png");
    EXPECT_EQ(manifest.fonts[0].glyphSize, (PixelSize{24, 32}));

    ASSERT_EQ(manifest.particles.size(), 1u);
    const ParticleEntry& particle = manifest.particles[0];
    EXPECT_TRUE(particle.embedTexture);
    // Both emitter lines add to the same particle: the first gives maxParticles and duration, the
    // indented second one gives the other two.
    const std::map<std::string, double> settings = {
        {"maxParticles", 50}, {"duration", -1}, {"startColorBlue", 0.6}, {"blendFuncSource", 770}};
    EXPECT_EQ(particle.settings, settings);

    ASSERT_EQ(manifest.sounds.size(), 1u);
    EXPECT_EQ(manifest.sounds[0].path, "sounds/bg.mp3");

    // The pack's files include the atlas texture and the font page.
    const std::vector<std::string> files = manifest.files();
    EXPECT_NE(std::find(files.begin(), files.end(), "kitchen/items.png"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "fonts/timer.png"), files.end());
    // Nine files: three images, the atlas list and its texture, the font and its page, one
    // particle file and one sound. Frames are not files, and the particle's texture is already
    // among the images.
    EXPECT_EQ(files.size(), 9u);
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
}

TEST(AssetManifest, EmptyAndCommentOnlyManifestsHoldNothing) {
    for (const std::string_view text : {"", "\n\n", "# only a comment\n   \t\n"}) {
        Manifest manifest;
        ManifestError error;
        ASSERT_TRUE(parseManifest(text, &manifest, &error)) << error.describe();
        EXPECT_TRUE(manifest.files().empty());
    }
}

// One bad manifest, the line its error must name and a piece of the message. The text is a
// std::string so that it can carry a NUL byte.
struct MalformedCase {
    std::string text;
    int line;
    std::string messagePart;
};

TEST(AssetManifest, MalformedLinesAreNamedByLineNumber) {
    const std::string good = "# ok\nimage a.png 4x4\n";  // the bad line is line 3
    const MalformedCase cases[] = {
        {good + "picture b.png 4x4", 3, "unknown entry"},
        {good + "image b.png", 3, "expected: image"},
        {good + "image b.png 4x4 disc extra", 3, "expected: image"},
        {good + "image b.png 4x", 3, "height must be a whole number"},
        {good + "image b.png four", 3, "WIDTHxHEIGHT"},
        {good + "image b.png 0x4", 3, "outside 1 to 4096"},
        {good + "image b.png 4097x4", 3, "outside 1 to 4096"},
        {good + "image b.png 4x4 round", 3, "image style"},
        {good + "image b.jpg 4x4", 3, "must end in .png"},
        {good + "image /abs/b.png 4x4", 3, "relative"},
        {good + "image up/../b.png 4x4", 3, ".."},
        {good + "image a//b.png 4x4", 3, "empty"},
        {good + "image \"open.png 4x4", 3, "unterminated"},
        {good + "image a\\b.png 4x4", 3, "backslash"},
        {good + "image \"say \\\"hi.png\" 4x4", 3, "double quote"},
        {good + "image \"a\\n.png\" 4x4", 3, "may be escaped"},
        {good + "image a.png 8x8", 3, "already made by line 2"},
        {good + "frame f 0 0 1 1", 3, "must follow an atlas"},
        {good + "atlas t.plist t.png 8x8\nframe f 4 4 5 4", 4, "does not lie inside"},
        {good + "atlas t.plist t.png 8x8\nframe f -1 0 2 2", 4, "does not lie inside"},
        {good + "atlas t.plist t.png 8x8\nframe f 0 0 2 2\nframe f 2 2 2 2", 5,
         "already listed on line 4"},
        {good + "atlas sheets/t.plist other/t.png 8x8", 3, "must be in the folder"},
        {good + "atlas t.plist a.png 8x8", 3, "already made by line 2"},
        {good + "font f.fnt 5x8", 3, "at least 6x8"},
        {good + "font f.fnt 8x8\nimage f.png 1x1", 4, "already made by line 3"},
        {good + "emitter speed=1", 3, "must follow a particle"},
        {good + "particle p.plist a.png\nemitter speed", 4, "KEY=VALUE"},
        {good + "particle p.plist a.png\nemitter sped=1", 4, "unknown emitter key"},
        {good + "particle p.plist a.png\nemitter speed=fast", 4, "must be a number"},
        {good + "particle p.plist a.png\nemitter speed=inf", 4, "must be a number"},
        {good + "particle p.plist a.png\nemitter maxParticles=2.5", 4, "whole number"},
        {good + "particle p.plist a.png\nemitter angle=1\nemitter angle=2", 5, "set twice"},
        {good + "particle p.plist a.png compressed", 3, "particle option"},
        {good + "particle p.plist missing.png\nsound s.wav", 3, "not listed as an image"},
        {good + "sound s.flac", 3, "must end in .wav, .mp3 or .ogg"},
        {good + std::string("image b\0.png 4x4", 16), 3, "NUL"},
    };
    for (const MalformedCase& bad : cases) {
        Manifest manifest;
        ManifestError error;
        // A wrongly accepted text ends the test, as there would be no error to examine; the checks
        // after it let the remaining cases run.
        ASSERT_FALSE(parseManifest(bad.text, &manifest, &error)) << bad.text;
        EXPECT_EQ(error.line, bad.line) << bad.text << "\n" << error.message;
        EXPECT_NE(error.message.find(bad.messagePart), std::string::npos)
            << bad.text << "\ngave: " << error.message;
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // description begins with this prefix.
        EXPECT_EQ(error.describe().rfind("manifest line " + std::to_string(bad.line) + ": ", 0),
                  0u);
    }
}

TEST(AssetManifest, UnreadableManifestFileIsAnErrorWithoutLine) {
    Manifest manifest;
    ManifestError error;
    EXPECT_FALSE(loadManifest("/nonexistent/quenna/manifest", &manifest, &error));
    EXPECT_EQ(error.line, 0);
    EXPECT_FALSE(loadManifest("/", &manifest, &error));  // a folder is no manifest
}

TEST(AssetManifest, TexturesAreNamedFromTheirPropertyListFolder) {
    // The result is relative to the list's own folder: for a/b.plist the leading "a/" is dropped
    // and "sub/c.png" remains. A list without a folder leaves the texture path whole.
    EXPECT_EQ(pathFromFolderOf("particles/star.plist", "particles/star.png"), "star.png");
    EXPECT_EQ(pathFromFolderOf("a/b.plist", "a/sub/c.png"), "sub/c.png");
    EXPECT_EQ(pathFromFolderOf("b.plist", "c.png"), "c.png");
}

// The game's own manifest must always parse: the build generates the pack from it.
TEST(AssetManifest, GameManifestParsesAndHoldsTheSharedAssets) {
    Manifest manifest;
    ManifestError error;
    // QUENNA_MANIFEST must expand to the path of the game's manifest, so this test depends on a
    // real file and not on a string above.
    ASSERT_TRUE(loadManifest(QUENNA_MANIFEST, &manifest, &error)) << error.describe();
    const std::vector<std::string> files = manifest.files();
    // Names are compared byte for byte, including case and the space in "text glows". The manifest
    // may list more files without breaking this test.
    for (const char* path : {"common/next.png", "common/hand.png", "common/arrow.png",
                             "sounds/bg.mp3", "sounds/btn_clicksound.mp3", "sounds/btn_click.mp3",
                             "particles/star.plist", "particles/star.png", "fonts/timer.fnt",
                             "selection/text glows/birth.png", "GDPRView/gdpr_popup.png"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), path), files.end()) << path;
    }
}

}  // namespace
}  // namespace assetpack
