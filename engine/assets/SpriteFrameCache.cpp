/*
 * Loads atlas files into a shared map of frames by name and drops atlases that nobody outside
 * uses. frames_ holds the references that keep frames alive, while atlases_ records plain pointers
 * for telling whether a name still belongs to the atlas that added it. When an atlas is dropped,
 * its names move to releasedFrames_, and a later lookup of such a name loads the file again.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <optional>
#include <vector>

#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/AtlasDescription.h"
#include "engine/assets/TextureCache.h"

namespace engine {

// The maps change after the file, the description and the texture have all been obtained, so a
// failed load leaves them as they were and can be tried again.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    if (loadedFiles_.count(plistPath) != 0)
        return true;

    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = roots_.readFile(plistPath, &error);
    if (!bytes) {
        reportAssetFailure(plistPath, error);
        return false;
    }
    std::optional<AtlasDescription> atlas = parseAtlas(bytes->data(), bytes->size(), &error);
    if (!atlas) {
        reportAssetFailure(plistPath, error);
        return false;
    }
    const std::string texturePath = siblingAssetPath(plistPath, atlas->textureFileName);
    Texture2D* texture = textures_.addImage(texturePath);
    if (texture == nullptr) {
        reportAssetFailure(plistPath, "its texture " + texturePath + " cannot be loaded");
        return false;
    }
    skipFramesOutsideTexture(*atlas, texture->contentSize());

    for (const SkippedFrame& skipped : atlas->skipped)
        warnAboutAsset(plistPath, skipped.description);
    LoadedAtlas& loaded = atlases_[plistPath];
    loaded.frames.clear();
    for (const AtlasFrameEntry& entry : atlas->frames) {
        // An alias is a frame of its own name showing the same picture.
        for (size_t name = 0; name <= entry.aliases.size(); ++name) {
            // Index 0 is the entry's own name and index n is alias n - 1, so an entry with two
            // aliases yields three frames.
            const std::string& frameName = name == 0 ? entry.name : entry.aliases[name - 1];
            SpriteFrame* frame = SpriteFrame::create(texture, entry.rect, entry.rotated,
                                                     entry.offset, entry.originalSize, frameName);
            frame->setAnchor(entry.anchor);
            // A name that is already present is taken over. The earlier atlas keeps its old
            // pointer on record, which cachedAs will then find to differ.
            frames_[frameName] = frame;
            loaded.frames.emplace_back(frameName, frame);
            releasedFrames_.erase(frameName);
        }
    }
    loadedFiles_.insert(plistPath);
    return atlas->skipped.empty();
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
    if (const auto found = frames_.find(name); found != frames_.end())
        return found->second.get();
    const auto released = releasedFrames_.find(name);
    if (released == releasedFrames_.end())
        return nullptr;
    // Copied because the erase destroys the string. Erasing before the load also means that a
    // failed reload is not repeated at every lookup of this name.
    const std::string plistPath = released->second;
    releasedFrames_.erase(released);
    addSpriteFramesWithFile(plistPath);
    // The map is searched again instead of trusting the load's result, which is false when some
    // other frame was skipped.
    const auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr)
        return;
    frames_[name] = frame;
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedFiles_.clear();
    atlases_.clear();
    releasedFrames_.clear();
}

// Compares addresses without following the pointer, so it may be given a frame that no longer
// exists.
bool SpriteFrameCache::cachedAs(const std::string& name, const SpriteFrame* frame) const {
    const auto found = frames_.find(name);
    return found != frames_.end() && found->second.get() == frame;
}

bool SpriteFrameCache::heldOutsideTheCache(const LoadedAtlas& atlas) const {
    // A name a later atlas took over is that atlas's concern; the frame this
    // one made for it is not looked at, it may be gone.
    for (const auto& [name, frame] : atlas.frames) {
        // The cache's own map accounts for one reference, so a count above 1 means someone else
        // holds the frame. cachedAs must come first, as it shows that the pointer is still alive.
        if (cachedAs(name, frame) && frame->referenceCount() > 1)
            return true;
    }
    return false;
}

void SpriteFrameCache::forget(const std::string& plistPath, const LoadedAtlas& atlas) {
    for (const auto& [name, frame] : atlas.frames) {
        if (!cachedAs(name, frame))
            continue;
        frames_.erase(name);
        releasedFrames_[name] = plistPath;
    }
    loadedFiles_.erase(plistPath);
}

size_t SpriteFrameCache::removeUnusedAtlases() {
    size_t removed = 0;
    for (auto atlas = atlases_.begin(); atlas != atlases_.end();) {
        if (heldOutsideTheCache(atlas->second)) {
            ++atlas;
            continue;
        }
        // forget receives references into this entry, so the entry can be erased from atlases_
        // only afterwards.
        forget(atlas->first, atlas->second);
        atlas = atlases_.erase(atlas);
        ++removed;
    }
    return removed;
}

}  // namespace engine
