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

    long traceCount(const std::string& line) {
        const auto& lines = engine.trace().lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    assets_test::TemporaryFolder folder;
    engine::Engine engine;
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
    engine.autoreleasePool().drain();
    EXPECT_EQ(cache.textureForKey("pic.png"), nullptr);
    EXPECT_EQ(shown->referenceCount(), 1);
    EXPECT_EQ(shown->pixelsWide(), 4);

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
    corrupt.resize(corrupt.size() / 2);
    folder.write("broken.png", corrupt);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.loadsPerformed(), 1);
    EXPECT_EQ(traceCount("0.000 asset missing \"broken.png\""), 1);

    folder.write("broken.png", assets_test::patternPng(3, 3));
    cache.removeTextureForKey("broken.png");
    EXPECT_NE(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.loadsPerformed(), 2);
}

}  // namespace
