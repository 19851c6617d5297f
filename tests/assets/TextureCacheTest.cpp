/*
 * Exercises the engine's texture cache with PNG files written to a temporary folder that serves as
 * the asset root. The tests ask the cache for a path, then rewrite the file, remove the key or let
 * go of pixels, and judge the outcome by pointer identity, sizes, pixels and the load counter.
 * Lifetimes rest on reference counts, so tests that depend on who still holds a texture drain the
 * autorelease pool first.
 */
#include "engine/assets/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Trace.h"
#include "tests/assets/AssetTestSupport.h"

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    TextureCacheTest() {
        engine.setLogsToStandardError(false);
        engine.trace().setEnabled(true);
        engine.assetRoots().setRoots({folder.path()});
    }

    // Whole lines are compared, so any change to the trace wording or its prefix makes the count
    // 0.
    long traceCount(const std::string& line) {
        const auto& lines = engine.trace().lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    assets_test::TemporaryFolder folder;
    engine::Engine engine;
    // Must stay declared after engine, because members are initialised in declaration order and
    // this one is bound to the engine's own cache.
    engine::TextureCache& cache = engine.textureCache();
};

TEST_F(TextureCacheTest, LoadsEachPathOnce) {
    folder.write("ui/a.png", assets_test::patternPng(4, 3));
    folder.write("ui/b.png", assets_test::patternPng(2, 2));
    engine::Texture2D* first = cache.addImage("ui/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage("ui/a.png"), first);
    EXPECT_EQ(cache.textureForKey("ui/a.png"), first);
    EXPECT_NE(cache.addImage("ui/b.png"), nullptr);
    // Three addImage calls but two loads: the repeat of ui/a.png is answered from the cache.
    EXPECT_EQ(cache.loadsPerformed(), 2);
    EXPECT_EQ(first->contentSize(), engine::Size(4, 3));
    EXPECT_EQ(first->image().pixels, assets_test::patternImage(4, 3).pixels);
    EXPECT_EQ(first->path(), "ui/a.png");
}

TEST_F(TextureCacheTest, RemovalKeepsARetainedTextureAliveAndTheNextLoadRereadsTheFile) {
    folder.write("pic.png", assets_test::patternPng(4, 4));
    engine::Texture2D* shown = cache.addImage("pic.png");
    ASSERT_NE(shown, nullptr);
    shown->retain();  // as a sprite showing it would

    cache.removeTextureForKey("pic.png");
    // Gives up any reference the pool still holds, so that the retain above alone accounts for the
    // count of 1 checked below.
    engine.autoreleasePool().drain();
    EXPECT_EQ(cache.textureForKey("pic.png"), nullptr);
    EXPECT_EQ(shown->referenceCount(), 1);
    EXPECT_EQ(shown->pixelsWide(), 4);

    // The new size, 6x2 against 4x4, tells which version of the file each texture came from.
    folder.write("pic.png", assets_test::patternPng(6, 2));
    engine::Texture2D* reloaded = cache.addImage("pic.png");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, shown);
    EXPECT_EQ(reloaded->contentSize(), engine::Size(6, 2));
    EXPECT_EQ(shown->contentSize(), engine::Size(4, 4));
    EXPECT_EQ(cache.loadsPerformed(), 2);
    shown->release();
}

TEST_F(TextureCacheTest, MissingFileIsReportedOnceAndYieldsNull) {
    EXPECT_EQ(cache.addImage("gone.png"), nullptr);
    EXPECT_EQ(cache.addImage("gone.png"), nullptr);
    EXPECT_EQ(traceCount("0.000 asset missing \"gone.png\""), 1);
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureCacheTest, CorruptFileIsNotDecodedAgainUntilRemoved) {
    std::vector<uint8_t> corrupt = assets_test::patternPng(3, 3);
    // Half a PNG exists on disk but cannot be decoded. The failed attempt counts as a load, yet it
    // is traced with the same line as a missing file.
    corrupt.resize(corrupt.size() / 2);
    folder.write("broken.png", corrupt);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.loadsPerformed(), 1);
    EXPECT_EQ(traceCount("0.000 asset missing \"broken.png\""), 1);

    folder.write("broken.png", assets_test::patternPng(3, 3));
    // Removing a key that has no texture still matters: it clears the remembered failure, which
    // would otherwise keep yielding null for the repaired file.
    cache.removeTextureForKey("broken.png");
    EXPECT_NE(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.loadsPerformed(), 2);
}

TEST_F(TextureCacheTest, UnusedTexturesGoAndHeldOnesStay) {
    folder.write("shown.png", assets_test::patternPng(4, 4));
    folder.write("gone.png", assets_test::patternPng(2, 2));
    engine::Texture2D* shown = cache.addImage("shown.png");
    cache.addImage("gone.png");
    shown->retain();
    // A reference still waiting in the pool could make gone.png look used, so the drain has to
    // come before the sweep.
    engine.autoreleasePool().drain();

    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.textureForKey("shown.png"), shown);
    EXPECT_EQ(cache.textureForKey("gone.png"), nullptr);
    // A path let go is read again when next asked for.
    EXPECT_NE(cache.addImage("gone.png"), nullptr);
    EXPECT_EQ(cache.loadsPerformed(), 3);
    shown->release();
}

TEST_F(TextureCacheTest, PixelsLetGoAreReadAgainFromTheAsset) {
    folder.write("pic.png", assets_test::patternPng(5, 3));
    engine::Texture2D* texture = cache.addImage("pic.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->canReadPixelsAgain());
    texture->releasePixels();
    EXPECT_TRUE(texture->image().empty());
    EXPECT_EQ(texture->contentSize(), engine::Size(5, 3));
    ASSERT_TRUE(texture->readPixelsAgain());
    EXPECT_EQ(texture->image().pixels, assets_test::patternImage(5, 3).pixels);

    // A file that no longer gives a picture of the texture's size is not used.
    texture->releasePixels();
    // Only the width differs, 6 against 5, and that is enough for the reread to be refused and the
    // image left empty.
    folder.write("pic.png", assets_test::patternPng(6, 3));
    EXPECT_FALSE(texture->readPixelsAgain());
    EXPECT_TRUE(texture->image().empty());
}

TEST_F(TextureCacheTest, PixelsMadeInMemoryAreKept) {
    engine::Texture2D* texture =
        engine::Texture2D::createWithImage(assets_test::patternImage(3, 2), "made");
    // There is no asset to read these pixels back from, so releasePixels leaves them in place.
    EXPECT_FALSE(texture->canReadPixelsAgain());
    texture->releasePixels();
    EXPECT_EQ(texture->image().pixels, assets_test::patternImage(3, 2).pixels);
}

}  // namespace
