#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"

namespace engine {

class TextureCache;
class AssetRoots;

// Atlas frames by name, loaded from property-list atlases.
//
// When the screen changes, atlases of which nothing holds a frame are let go
// (removeUnusedAtlases); the names of their frames are remembered, so that
// asking for one of them later loads its atlas again, from the file, as its
// first load did.
class SpriteFrameCache {
public:
    SpriteFrameCache(const AssetRoots& roots, TextureCache& textures)
        : roots_(roots), textures_(textures) {}

    // Loads every frame of the atlas (either key set, see AtlasDescription),
    // and each frame's aliases as frames of those names; the texture is the
    // atlas's `metadata.textureFileName`, relative to its folder. A missing
    // or malformed atlas, or one whose texture cannot be loaded, is reported
    // as a missing asset and gives false; frames already loaded stay. Frames
    // that are malformed or lie outside the texture, and aliases that clash,
    // are skipped with a warning, the others kept, and the call gives false.
    // An atlas loaded before gives true at once.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    SpriteFrame* spriteFrameByName(const std::string& name);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrames();

    // Lets go the atlases none of whose frames is held outside the cache.
    // Frames added one by one stay. Gives how many atlases went.
    size_t removeUnusedAtlases();
    bool isAtlasLoaded(const std::string& plistPath) const {
        return loadedFiles_.count(plistPath) != 0;
    }

private:
    // The names an atlas put into the cache, and the frame each got.
    struct LoadedAtlas {
        std::vector<std::pair<std::string, SpriteFrame*>> frames;
    };
    bool cachedAs(const std::string& name, const SpriteFrame* frame) const;
    bool heldOutsideTheCache(const LoadedAtlas& atlas) const;
    void forget(const std::string& plistPath, const LoadedAtlas& atlas);

    const AssetRoots& roots_;
    TextureCache& textures_;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> loadedFiles_;
    std::unordered_map<std::string, LoadedAtlas> atlases_;
    // Frame name -> the atlas it came from, for atlases let go.
    std::unordered_map<std::string, std::string> releasedFrames_;
};

}  // namespace engine
