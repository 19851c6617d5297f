// Memory that follows the screen: when a scene replaces another, the
// pictures and atlases only the old one showed are let go, what the new one
// shows stays as it is, and sprites showing one whole picture share a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/assets/AssetTestSupport.h"

namespace {

using engine::Scene;
using engine::Sprite;

// The atlas holds one 8 x 8 frame in the corner of its sheet. The sheet is named without a folder
// and is found beside the plist, as atlas/sheet.png.
const char* const kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>leaf.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
</dict>
<key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

class ScreenMemoryTest : public ::testing::Test {
protected:
    ScreenMemoryTest() {
        engine.setLogsToStandardError(false);
        engine.assetRoots().setRoots({folder.path()});
        for (const char* picture : {"old.png", "new.png", "both.png"})
            folder.write(picture, assets_test::patternPng(8, 8));
        folder.write("atlas/sheet.png", assets_test::patternPng(16, 16));
        folder.write("atlas/sheet.plist", std::string_view(kAtlas));
    }

    // The sprites are created at once, before the caller hands the scene to the director. For a
    // replacement, the new pictures are therefore asked for while the old screen still shows its
    // own.
    Scene* sceneShowing(std::initializer_list<const char*> pictures) {
        Scene* scene = Scene::create();
        for (const char* picture : pictures)
            scene->addChild(Sprite::create(picture));
        return scene;
    }

    // Sorting lets the tests compare whole lists without relying on the order in which the cache
    // reports its paths.
    std::vector<std::string> cachedPaths() {
        std::vector<std::string> paths = engine.textureCache().paths();
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts the engine
    // that reads from it.
    assets_test::TemporaryFolder folder;
    engine::Engine engine;
};

TEST_F(ScreenMemoryTest, TheNewScreenKeepsWhatItShowsAndTheRestGoes) {
    Scene* first = sceneShowing({"old.png", "both.png"});
    ASSERT_TRUE(engine.spriteFrameCache().addSpriteFramesWithFile("atlas/sheet.plist"));
    first->addChild(Sprite::createWithSpriteFrameName("leaf.png"));
    engine.director().runWithScene(first);
    engine.director().runFrame();
    // The pointer is kept only for comparison. Finding the same address after the replacement
    // shows that the shared picture was not dropped and loaded again.
    engine::Texture2D* both = engine.textureCache().textureForKey("both.png");

    engine.director().replaceScene(sceneShowing({"new.png", "both.png"}));
    engine.director().runFrame();

    EXPECT_EQ(cachedPaths(), (std::vector<std::string>{"both.png", "new.png"}));
    EXPECT_EQ(engine.textureCache().textureForKey("both.png"), both) << "a shared picture stays";
    // The four loads are old.png, both.png, the atlas sheet and new.png. A second load of both.png
    // would make it five.
    EXPECT_EQ(engine.textureCache().loadsPerformed(), 4);
    EXPECT_FALSE(engine.spriteFrameCache().isAtlasLoaded("atlas/sheet.plist"));
}

TEST_F(ScreenMemoryTest, WhatTheOldScreenLetGoComesBackFromItsFiles) {
    engine.director().runWithScene(sceneShowing({"old.png"}));
    // No sprite shows a frame of this atlas, so nothing on the first screen holds it when the
    // scenes change.
    ASSERT_TRUE(engine.spriteFrameCache().addSpriteFramesWithFile("atlas/sheet.plist"));
    engine.director().runFrame();
    engine.director().replaceScene(sceneShowing({"new.png"}));
    engine.director().runFrame();

    // A later screen asks for both again by name: they load as at first.
    Sprite* picture = Sprite::create("old.png");
    // The atlas is not added again here: the frame's name alone has to bring back both the plist
    // and its sheet.
    Sprite* frame = Sprite::createWithSpriteFrameName("leaf.png");
    ASSERT_NE(picture->getTexture(), nullptr);
    ASSERT_NE(frame->getTexture(), nullptr);
    EXPECT_EQ(frame->getContentSize(), engine::Size(8, 8));
    EXPECT_EQ(frame->getTexture()->path(), "atlas/sheet.png");
    // Old.png and the sheet are loaded twice each and new.png once, which makes five. A lower
    // count would mean that something had stayed in memory.
    EXPECT_EQ(engine.textureCache().loadsPerformed(), 5);
}

TEST_F(ScreenMemoryTest, SpritesOfOneWholePictureShareItsFrame) {
    Sprite* a = Sprite::create("both.png");
    Sprite* b = Sprite::create("both.png");
    ASSERT_NE(a->getSpriteFrame(), nullptr);
    EXPECT_EQ(a->getSpriteFrame(), b->getSpriteFrame());
    EXPECT_EQ(a->getSpriteFrame()->name(), "both.png");
    EXPECT_EQ(a->getSpriteFrame()->rect(), engine::Rect(0, 0, 8, 8));
    engine::Texture2D* texture = a->getTexture();
    // Once the sprites go, this reference keeps the texture for the rest of the test. The release
    // at the end balances it.
    texture->retain();

    // Once no sprite shows it the frame goes; the next sprite gets a new one.
    engine.autoreleasePool().drain();
    Sprite* c = Sprite::createWithTexture(texture);
    ASSERT_NE(c->getSpriteFrame(), nullptr);
    // The new frame must cover the whole picture again, with the 8 x 8 size that the next check
    // reads through the sprite.
    EXPECT_EQ(c->getSpriteFrame()->texture(), texture);
    EXPECT_EQ(c->getContentSize(), engine::Size(8, 8));
    texture->release();
}

}  // namespace
