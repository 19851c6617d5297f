#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"

namespace engine {

class TextureCache;
class AssetRoots;

// Atlas frames by name, loaded from property-list atlases.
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
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrames();

private:
    const AssetRoots& roots_;
    TextureCache& textures_;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> loadedFiles_;
};

}  // namespace engine
