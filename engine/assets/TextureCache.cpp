#include "engine/assets/TextureCache.h"

#include <optional>
#include <vector>

#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PngCodec.h"

namespace engine {

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* cached = textureForKey(path))
        return cached;
    if (failedPaths_.count(path) != 0)
        return nullptr;

    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = roots_.readFile(path, &error);
    if (!bytes) {
        failedPaths_.insert(path);
        reportAssetFailure(path, error);
        return nullptr;
    }
    ++loads_;
    std::optional<Image> image = decodePng(bytes->data(), bytes->size(), &error);
    if (!image) {
        failedPaths_.insert(path);
        reportAssetFailure(path, error);
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(*image), path);
    textures_[path] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    const auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(path);
    failedPaths_.erase(path);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failedPaths_.clear();
}

std::vector<std::string> TextureCache::paths() const {
    std::vector<std::string> held;
    held.reserve(textures_.size());
    for (const auto& [path, texture] : textures_)
        held.push_back(path);
    return held;
}

}  // namespace engine
