#include "engine/assets/SpriteFrameCache.h"

#include <optional>
#include <vector>

#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/GeometryStrings.h"
#include "engine/assets/PropertyList.h"
#include "engine/assets/TextureCache.h"

namespace engine {
namespace {

struct FrameEntry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// Reads one entry of the atlas's `frames` dictionary; says why it is unusable
// in `error`.
std::optional<FrameEntry> readFrameEntry(const PlistValue& entry, Size textureSize,
                                         std::string* error) {
    if (!entry.isDictionary()) {
        *error = "not a dictionary";
        return std::nullopt;
    }
    const PlistValue* frameValue = entry.find("frame");
    if (frameValue == nullptr) {
        *error = "no \"frame\" rectangle";
        return std::nullopt;
    }
    FrameEntry frame;
    const std::optional<std::string> frameText = frameValue->asString();
    const std::optional<Rect> rect = frameText ? parseRectString(*frameText) : std::nullopt;
    if (!rect) {
        *error = "bad \"frame\" rectangle \"" + frameText.value_or("") + "\"";
        return std::nullopt;
    }
    frame.rect = *rect;

    if (const PlistValue* rotated = entry.find("rotated")) {
        const std::optional<bool> flag = rotated->asBool();
        if (!flag) {
            *error = "\"rotated\" is not a boolean";
            return std::nullopt;
        }
        frame.rotated = *flag;
    }
    if (const PlistValue* offset = entry.find("offset")) {
        const std::optional<std::string> text = offset->asString();
        const std::optional<Vec2> point = text ? parsePointString(*text) : std::nullopt;
        if (!point) {
            *error = "bad \"offset\" \"" + text.value_or("") + "\"";
            return std::nullopt;
        }
        frame.offset = *point;
    }
    frame.originalSize = frame.rect.size;
    if (const PlistValue* sourceSize = entry.find("sourceSize")) {
        const std::optional<std::string> text = sourceSize->asString();
        const std::optional<Size> size = text ? parseSizeString(*text) : std::nullopt;
        if (!size) {
            *error = "bad \"sourceSize\" \"" + text.value_or("") + "\"";
            return std::nullopt;
        }
        frame.originalSize = *size;
    }

    // A rotated frame lies on its side in the texture.
    const float wide = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    const float high = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    if (frame.rect.origin.x < 0 || frame.rect.origin.y < 0 ||
        frame.rect.origin.x + wide > textureSize.width ||
        frame.rect.origin.y + high > textureSize.height) {
        *error = "rectangle " + frameText.value_or("") + " lies outside the " +
                 std::to_string(static_cast<int>(textureSize.width)) + " x " +
                 std::to_string(static_cast<int>(textureSize.height)) + " texture";
        return std::nullopt;
    }
    return frame;
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    if (loadedFiles_.count(plistPath) != 0)
        return true;

    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = roots_.readFile(plistPath, &error);
    if (!bytes) {
        reportAssetFailure(plistPath, error);
        return false;
    }
    const std::optional<PlistValue> atlas = parsePropertyList(bytes->data(), bytes->size(), &error);
    if (!atlas) {
        reportAssetFailure(plistPath, "bad property list: " + error);
        return false;
    }
    const PlistValue* frames = atlas->find("frames");
    if (frames == nullptr || !frames->isDictionary()) {
        reportAssetFailure(plistPath, "atlas without a \"frames\" dictionary");
        return false;
    }
    const PlistValue* metadata = atlas->find("metadata");
    const std::string textureFileName =
        metadata ? metadata->stringFor("textureFileName") : std::string();
    if (textureFileName.empty()) {
        reportAssetFailure(plistPath, "atlas without \"metadata\" / \"textureFileName\"");
        return false;
    }
    const std::string texturePath = siblingAssetPath(plistPath, textureFileName);
    Texture2D* texture = textures_.addImage(texturePath);
    if (texture == nullptr) {
        reportAssetFailure(plistPath, "its texture " + texturePath + " cannot be loaded");
        return false;
    }

    bool everyFrameLoaded = true;
    for (size_t index = 0; index < frames->size(); ++index) {
        const std::string& name = frames->keyAt(index);
        const std::optional<FrameEntry> frame =
            readFrameEntry(frames->at(index), texture->contentSize(), &error);
        if (!frame) {
            warnAboutAsset(plistPath, "frame \"" + name + "\" skipped: " + error);
            everyFrameLoaded = false;
            continue;
        }
        frames_[name] = SpriteFrame::create(texture, frame->rect, frame->rotated, frame->offset,
                                            frame->originalSize, name);
    }
    loadedFiles_.insert(plistPath);
    return everyFrameLoaded;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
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
}

}  // namespace engine
