/*
 * Runs the sprite frame cache of a real engine on atlases that are either built as text by
 * frameXml and atlasXml or read from fixture files. Loading an atlas also loads its picture
 * through the texture cache, so the tests watch that cache's keys and load count too. They check
 * which frames survive a malformed atlas, who gets a disputed name, and how references to frames
 * decide which atlases may be dropped and come back on demand. Lookups return plain pointers, so a
 * test that needs a frame beyond a removal retains it or keeps it in a RefPtr.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Trace.h"
#include "tests/assets/AssetTestSupport.h"

namespace {

// Name and body go in as raw XML, so a name containing & or < would have to arrive already
// escaped.
std::string frameXml(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// Wraps the frames in a complete atlas that calls itself format 2. The texture name is relative to
// the atlas's own folder: sheet.png named in atlas/sheet.plist is loaded as atlas/sheet.png.
std::string atlasXml(const std::string& frames, const std::string& textureFileName = "sheet.png") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>frames</key><dict>)" +
           frames + R"(</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>)" +
           textureFileName + R"(</string></dict>
</dict></plist>)";
}

// Lies well inside the 64 x 32 sheet. Placed beside a bad frame, it shows whether valid neighbours
// survive.
const std::string kGoodFrame = frameXml("ok.png", "<key>frame</key><string>{{0,0},{4,4}}</string>");

// googletest builds a new fixture object for each test, so every test has its own folder and
// engine, and no cached frame or trace line carries over.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    SpriteFrameCacheTest() {
        engine.setLogsToStandardError(false);
        // traced searches these lines, so tracing has to be on before a test loads anything.
        engine.trace().setEnabled(true);
        // Asset names such as atlas/sheet.plist are looked up below this folder.
        engine.assetRoots().setRoots({folder.path()});
        // The bounds used by the frames in these tests rest on this size of 64 x 32.
        folder.write("atlas/sheet.png", assets_test::patternPng(64, 32));
    }

    // Compares whole lines, including the time at the front, so a partial match is not enough.
    bool traced(const std::string& line) {
        const auto& lines = engine.trace().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Declared before the engine and therefore destroyed after it, so the folder outlasts the
    // caches that read from it.
    assets_test::TemporaryFolder folder;
    // Shares its name with the namespace. Both stay usable because a name in front of :: is looked
    // up among namespaces and types only.
    engine::Engine engine;
    // Bound to a part of the engine, so it has to be declared below it.
    engine::SpriteFrameCache& frames = engine.spriteFrameCache();
};

// A rotated frame keeps its upright size in the rect: moon.png is 10 x 30 but occupies 30 x 10 on
// the sheet, from x 16 to 46. plain.png touches both far edges, 50 + 14 = 64 and 20 + 12 = 32,
// which still counts as inside.
TEST_F(SpriteFrameCacheTest, ReadsFramesWithRotationOffsetAndSourceSize) {
    folder.write(
        "atlas/sheet.plist",
        atlasXml(frameXml("star.png",
                          "<key>frame</key><string>{{0,0},{16,8}}</string>"
                          "<key>offset</key><string>{1,-2}</string>"
                          "<key>rotated</key><false/>"
                          "<key>sourceSize</key><string>{20,12}</string>") +
                 frameXml("moon.png",
                          "<key>frame</key><string>{{16, 0}, {10, 30}}</string>"
                          "<key>offset</key><string>{0,0}</string>"
                          "<key>rotated</key><true/>"
                          "<key>sourceSize</key><string>{10,30}</string>") +
                 frameXml("plain.png", "<key>frame</key><string>{{50,20},{14,12}}</string>")));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas/sheet.plist"));

    const engine::SpriteFrame* star = frames.spriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->rect(), engine::Rect(0, 0, 16, 8));
    EXPECT_EQ(star->offset(), engine::Vec2(1, -2));
    EXPECT_FALSE(star->rotated());
    EXPECT_EQ(star->originalSize(), engine::Size(20, 12));
    EXPECT_EQ(star->name(), "star.png");
    // Compares pointers: the frame shares the texture in the cache and has no copy of its own.
    EXPECT_EQ(star->texture(), engine.textureCache().textureForKey("atlas/sheet.png"));

    const engine::SpriteFrame* moon = frames.spriteFrameByName("moon.png");
    ASSERT_NE(moon, nullptr);
    EXPECT_TRUE(moon->rotated());
    EXPECT_EQ(moon->rect(), engine::Rect(16, 0, 10, 30));

    const engine::SpriteFrame* plain = frames.spriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    // Without the optional keys the offset is zero and the source size equals the size of the
    // frame.
    EXPECT_EQ(plain->offset(), engine::Vec2(0, 0));
    EXPECT_EQ(plain->originalSize(), engine::Size(14, 12));

    // Loading again neither reads the atlas nor its texture a second time.
    EXPECT_TRUE(frames.addSpriteFramesWithFile("atlas/sheet.plist"));
    EXPECT_EQ(engine.textureCache().loadsPerformed(), 1);
    EXPECT_EQ(frames.spriteFrameByName("absent.png"), nullptr);
}

// The same sheet packed twice, in the classic keys (format 2) and in the
// format-3 keys with an alias, an anchor and polygon data.
TEST(SpriteFrameCacheFormats, Format3AtlasReadsLikeItsFormat2Twin) {
    // A local engine instead of the fixture's, because the atlases come from the folder named by
    // the macro and not from a temporary one.
    engine::Engine engine;
    engine.setLogsToStandardError(false);
    engine.assetRoots().setRoots({QUENNA_ASSET_FIXTURES});
    engine::SpriteFrameCache& frames = engine.spriteFrameCache();
    const std::vector<std::string> names = {"hat.png", "cap.png", "leaf.png", "star.png"};
    // Clears the cache before loading, since both atlases use the same frame names and leftovers
    // of the first could otherwise answer for the second.
    const auto load = [&](const std::string& atlas) {
        frames.removeSpriteFrames();
        EXPECT_TRUE(frames.addSpriteFramesWithFile(atlas)) << atlas;
        // The references keep the frames alive when the next call clears the cache. Plain pointers
        // to the first atlas's frames could dangle by the time the two are compared.
        std::vector<engine::RefPtr<engine::SpriteFrame>> loaded;
        for (const std::string& name : names) {
            loaded.emplace_back(frames.spriteFrameByName(name));
            EXPECT_NE(loaded.back(), nullptr) << atlas << " " << name;
        }
        return loaded;
    };
    const auto classic = load("twins-format2.plist");
    const auto format3 = load("twins-format3.plist");
    // The checks below dereference every element, so the test has to stop here if a frame is
    // absent.
    ASSERT_TRUE(std::all_of(classic.begin(), classic.end(), [](auto& f) { return f; }));
    ASSERT_TRUE(std::all_of(format3.begin(), format3.end(), [](auto& f) { return f; }));
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(format3[i]->name(), names[i]);
        // The same pointer, so both atlases resolve to one texture object.
        EXPECT_EQ(format3[i]->texture(), classic[i]->texture());
        EXPECT_EQ(format3[i]->rect(), classic[i]->rect());
        EXPECT_EQ(format3[i]->rotated(), classic[i]->rotated());
        EXPECT_EQ(format3[i]->offset(), classic[i]->offset());
        EXPECT_EQ(format3[i]->originalSize(), classic[i]->originalSize());
    }
    // Trimmed, rotated, and the anchor only the format-3 file gives.
    EXPECT_EQ(format3[0]->originalSize(), engine::Size(24, 20));
    EXPECT_EQ(format3[0]->offset(), engine::Vec2(1, -1));
    EXPECT_TRUE(format3[2]->rotated());
    // The anchor is optional, and a frame whose atlas gives none reports nullopt, not some default
    // point.
    EXPECT_EQ(format3[3]->anchor(), engine::Vec2(0.5f, 0.25f));
    EXPECT_EQ(classic[3]->anchor(), std::nullopt);
    EXPECT_EQ(format3[0]->anchor(), std::nullopt);
}

TEST_F(SpriteFrameCacheTest, FramesKeepTheirTextureAfterTheCacheDropsIt) {
    folder.write("atlas/sheet.plist", atlasXml(kGoodFrame));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas/sheet.plist"));
    // The texture cache lets go of its references, but the frame has one of its own, so the
    // texture can still be asked for its width below.
    engine.textureCache().removeAllTextures();
    const engine::SpriteFrame* frame = frames.spriteFrameByName("ok.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->texture()->pixelsWide(), 64);
    frames.removeSpriteFrames();
    // After removeSpriteFrames a lookup does not bring the atlas back, unlike after
    // removeUnusedAtlases, which remembers where names came from.
    EXPECT_EQ(frames.spriteFrameByName("ok.png"), nullptr);
}

// A false result does not mean that nothing was loaded. Trouble with the atlas as a whole, such as
// bad XML or an unreadable texture, leaves no frame at all. A single bad entry is skipped while
// its good neighbour stays.
TEST_F(SpriteFrameCacheTest, MalformedAtlasesFailWithoutLosingGoodFrames) {
    // This file exists but is no PNG, so it fails when it is decoded, whereas absent.png is not
    // found in the first place.
    folder.write("atlas/fake.png", "not a picture");
    // On the 64 x 32 sheet {{60,0},{8,8}} ends at x 68 and {{0,30},{4,4}} at y 34. The rotated
    // {{40,0},{10,30}} would fit upright, ending at x 50, but it lies 30 wide on the sheet and
    // ends at 70. Entries with textureRect are read by the format-3 keys although the metadata
    // says format 2, so the keys a frame uses decide and not the number.
    const struct {
        const char* name;
        std::string text;
        bool keepsGoodFrame;
    } cases[] = {
        {"bad XML", "<plist><dict><key>frames</key>", false},
        {"not a property list", "frames: none", false},
        {"no frames", R"(<plist><dict><key>metadata</key><dict><key>textureFileName</key>
             <string>sheet.png</string></dict></dict></plist>)",
         false},
        {"frames is an array", R"(<plist><dict><key>frames</key><array/><key>metadata</key>
             <dict><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)",
         false},
        {"no metadata",
         "<plist><dict><key>frames</key><dict>" + kGoodFrame + "</dict></dict></plist>", false},
        {"texture file missing", atlasXml(kGoodFrame, "absent.png"), false},
        {"texture file is no PNG", atlasXml(kGoodFrame, "fake.png"), false},
        {"bad rect string",
         atlasXml(kGoodFrame +
                  frameXml("bad.png", "<key>frame</key><string>{{0,0},{16}}</string>")),
         true},
        {"negative size",
         atlasXml(kGoodFrame +
                  frameXml("bad.png", "<key>frame</key><string>{{0,0},{-4,4}}</string>")),
         true},
        {"rect is a number",
         atlasXml(kGoodFrame + frameXml("bad.png", "<key>frame</key><integer>3</integer>")), true},
        {"no frame rect",
         atlasXml(kGoodFrame + frameXml("bad.png", "<key>offset</key><string>{0,0}</string>")),
         true},
        {"frame outside the texture",
         atlasXml(kGoodFrame +
                  frameXml("bad.png", "<key>frame</key><string>{{60,0},{8,8}}</string>")),
         true},
        {"rotated frame lying outside the texture",
         atlasXml(kGoodFrame + frameXml("bad.png",
                                        "<key>frame</key><string>{{40,0},{10,30}}</string>"
                                        "<key>rotated</key><true/>")),
         true},
        {"rotated is not a boolean",
         atlasXml(kGoodFrame + frameXml("bad.png",
                                        "<key>frame</key><string>{{0,0},{4,4}}</string>"
                                        "<key>rotated</key><string>yes</string>")),
         true},
        {"bad offset",
         atlasXml(kGoodFrame + frameXml("bad.png",
                                        "<key>frame</key><string>{{0,0},{4,4}}</string>"
                                        "<key>offset</key><string>{1}</string>")),
         true},
        {"bad source size",
         atlasXml(kGoodFrame + frameXml("bad.png",
                                        "<key>frame</key><string>{{0,0},{4,4}}</string>"
                                        "<key>sourceSize</key><string>{a,b}</string>")),
         true},
        {"frame entry is a string",
         atlasXml(kGoodFrame + "<key>bad.png</key><string>{{0,0},{4,4}}</string>"), true},
        {"bad texture rect",
         atlasXml(kGoodFrame +
                  frameXml("bad.png", "<key>textureRect</key><string>{{0,0},4}</string>")),
         true},
        {"texture rect outside the texture",
         atlasXml(kGoodFrame +
                  frameXml("bad.png", "<key>textureRect</key><string>{{0,30},{4,4}}</string>")),
         true},
        {"textureRotated is not a boolean",
         atlasXml(kGoodFrame + frameXml("bad.png",
                                        "<key>textureRect</key><string>{{0,0},{4,4}}</string>"
                                        "<key>textureRotated</key><string>no</string>")),
         true},
        {"bad sprite source size",
         atlasXml(kGoodFrame + frameXml("bad.png",
                                        "<key>textureRect</key><string>{{0,0},{4,4}}</string>"
                                        "<key>spriteSourceSize</key><string>{4}</string>")),
         true},
        {"bad sprite size",
         atlasXml(kGoodFrame + frameXml("bad.png",
                                        "<key>textureRect</key><string>{{0,0},{4,4}}</string>"
                                        "<key>spriteSize</key><integer>4</integer>")),
         true},
        {"bad anchor",
         atlasXml(kGoodFrame + frameXml("bad.png",
                                        "<key>textureRect</key><string>{{0,0},{4,4}}</string>"
                                        "<key>anchor</key><string>centre</string>")),
         true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Every case expects or rules out the same name ok.png, so the frame left by the previous
        // case has to go first.
        frames.removeSpriteFrames();
        // Each case gets a path of its own, so its atlas cannot pass as one that is already
        // loaded.
        const std::string path = std::string("atlas/") + testCase.name + ".plist";
        folder.write(path, testCase.text);
        EXPECT_FALSE(frames.addSpriteFramesWithFile(path));
        EXPECT_EQ(frames.spriteFrameByName("ok.png") != nullptr, testCase.keepsGoodFrame);
        EXPECT_EQ(frames.spriteFrameByName("bad.png"), nullptr);
    }
}

// a.png claims b.png and c.png. b.png is a frame in its own right and keeps its rect. c.png is
// free and goes to a.png, so the later claim by d.png is skipped. The number 7 is no name, and the
// aliases of e.png are no array, so neither adds a frame. The polygon keys of d.png hold odd
// types, yet its frame loads.
TEST_F(SpriteFrameCacheTest, AliasesNameTheirFrameUnlessTheNameIsTaken) {
    const std::string rect = "<key>textureRect</key><string>{{8,0},{4,6}}</string>";
    folder.write(
        "atlas/aliases.plist",
        atlasXml(frameXml("a.png", rect + "<key>aliases</key><array><string>b.png</string>"
                                          "<string>c.png</string><integer>7</integer>"
                                          "</array>") +
                 frameXml("b.png", "<key>textureRect</key><string>{{0,0},{4,4}}</string>") +
                 frameXml("d.png",
                          "<key>textureRect</key><string>{{0,8},{2,2}}</string>"
                          "<key>aliases</key><array><string>c.png</string></array>"
                          "<key>triangles</key><integer>3</integer>"
                          "<key>vertices</key><array/><key>verticesUV</key><true/>") +
                 frameXml("e.png",
                          "<key>textureRect</key><string>{{0,8},{2,2}}</string>"
                          "<key>aliases</key><string>f.png</string>")));
    // Clashing or unreadable aliases are skipped; every frame stays.
    EXPECT_FALSE(frames.addSpriteFramesWithFile("atlas/aliases.plist"));
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"})
        EXPECT_NE(frames.spriteFrameByName(name), nullptr) << name;
    EXPECT_EQ(frames.spriteFrameByName("f.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("b.png")->rect(), engine::Rect(0, 0, 4, 4));
    const engine::SpriteFrame* alias = frames.spriteFrameByName("c.png");
    // The alias takes rect and texture from a.png but reports the name it was asked for by.
    EXPECT_EQ(alias->rect(), engine::Rect(8, 0, 4, 6));
    EXPECT_EQ(alias->texture(), frames.spriteFrameByName("a.png")->texture());
    EXPECT_EQ(alias->name(), "c.png");
}

// Whatever goes wrong, the trace names the atlas itself. If its texture is at fault, there is a
// line for the picture as well as one for the atlas.
TEST_F(SpriteFrameCacheTest, MissingBrokenOrTexturelessAtlasIsReportedAsAMissingAsset) {
    EXPECT_FALSE(frames.addSpriteFramesWithFile("atlas/none.plist"));
    EXPECT_TRUE(traced("0.000 asset missing \"atlas/none.plist\""));
    // This file is found but ends inside an open element, and it is traced just like an absent
    // one.
    folder.write("atlas/broken.plist", "<plist>");
    EXPECT_FALSE(frames.addSpriteFramesWithFile("atlas/broken.plist"));
    EXPECT_TRUE(traced("0.000 asset missing \"atlas/broken.plist\""));
    folder.write("atlas/lost.plist", atlasXml(kGoodFrame, "lost.png"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("atlas/lost.plist"));
    EXPECT_TRUE(traced("0.000 asset missing \"atlas/lost.png\""));
    EXPECT_TRUE(traced("0.000 asset missing \"atlas/lost.plist\""));
}

// Whether an atlas may go depends on references to its frames from outside the cache. c.png is
// retained and keeps atlas/other.plist loaded, while nothing holds a.png or b.png.
TEST_F(SpriteFrameCacheTest, AnAtlasNothingHoldsGoesAndComesBackWhenAFrameIsAskedFor) {
    const std::string twoFrames =
        frameXml("a.png", "<key>frame</key><string>{{0,0},{8,8}}</string>") +
        frameXml("b.png", "<key>frame</key><string>{{8,0},{8,8}}</string>");
    folder.write("atlas/sheet.plist", atlasXml(twoFrames));
    folder.write("atlas/other.png", assets_test::patternPng(8, 8));
    folder.write(
        "atlas/other.plist",
        atlasXml(frameXml("c.png", "<key>frame</key><string>{{0,0},{4,4}}</string>"), "other.png"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas/sheet.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas/other.plist"));
    engine::SpriteFrame* held = frames.spriteFrameByName("c.png");
    held->retain();  // as a sprite showing it would
    // Gives up references still waiting in the pool, which could otherwise count as holders and
    // keep an unused atlas loaded.
    engine.autoreleasePool().drain();
    // The later check is relative to this number, so it does not depend on how many textures were
    // loaded to set up the test.
    const int loads = engine.textureCache().loadsPerformed();

    EXPECT_EQ(frames.removeUnusedAtlases(), 1u);
    // Has to come after the atlases are removed: frames hold their texture, so it becomes unused
    // only once they are gone.
    engine.textureCache().removeUnusedTextures();
    EXPECT_FALSE(frames.isAtlasLoaded("atlas/sheet.plist"));
    EXPECT_TRUE(frames.isAtlasLoaded("atlas/other.plist"));
    // It must be the very object that is held, not an equal frame loaded afresh.
    EXPECT_EQ(frames.spriteFrameByName("c.png"), held);
    EXPECT_EQ(engine.textureCache().textureForKey("atlas/sheet.png"), nullptr);

    // Either of its frames brings the whole atlas back, from its files.
    const engine::SpriteFrame* b = frames.spriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect(), engine::Rect(8, 0, 8, 8));
    EXPECT_TRUE(frames.isAtlasLoaded("atlas/sheet.plist"));
    EXPECT_NE(frames.spriteFrameByName("a.png"), nullptr);
    // One load for both lookups: asking for b.png read the picture again, and a.png came back with
    // the same atlas.
    EXPECT_EQ(engine.textureCache().loadsPerformed(), loads + 1);
    // No atlas ever gave this name, so there is nothing to reload and the answer stays null.
    EXPECT_EQ(frames.spriteFrameByName("never.png"), nullptr);
    // Balances the retain above while the engine still exists.
    held->release();
}

// Both atlases define ok.png, and the one loaded last owns the name. The test fixes what happens
// to that name when the first atlas is dropped.
TEST_F(SpriteFrameCacheTest, ANameALaterAtlasTookOverStaysWithIt) {
    folder.write("atlas/sheet.plist", atlasXml(kGoodFrame));
    folder.write("atlas/later.plist", atlasXml(kGoodFrame));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas/sheet.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas/later.plist"));
    engine::SpriteFrame* later = frames.spriteFrameByName("ok.png");
    // Keeps the later atlas in use, so the first is the only one that can be removed.
    later->retain();
    engine.autoreleasePool().drain();

    // The first atlas holds nothing now and goes; the frame the later one
    // gave the name stays.
    EXPECT_EQ(frames.removeUnusedAtlases(), 1u);
    EXPECT_FALSE(frames.isAtlasLoaded("atlas/sheet.plist"));
    // Removal has to go by which atlas owns the frame and not by the name alone. Otherwise
    // dropping the first atlas would take away a frame that is still in use.
    EXPECT_EQ(frames.spriteFrameByName("ok.png"), later);
    later->release();
}

}  // namespace
