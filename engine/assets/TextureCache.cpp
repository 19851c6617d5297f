#include "engine/assets/TextureCache.h"

#include <optional>
#include <vector>

#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PictureDecoding.h"
#include "engine/assets/PngCodec.h"

namespace engine {

TextureCache::~TextureCache() {
    // Decodes still going on belong to textures that may outlive the cache;
    // waiting here keeps a worker from running past the engine's end.
    for (const Decode& decode : decodes_)
        decode.picture->wait();
}

bool TextureCache::failed(const std::string& path, const std::string& error) {
    failedPaths_.insert(path);
    reportAssetFailure(path, error);
    return false;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* cached = textureForKey(path))
        return cached;
    if (failedPaths_.count(path) != 0)
        return nullptr;

    std::string error;
    std::optional<std::vector<uint8_t>> bytes = roots_.readFile(path, &error);
    if (!bytes) {
        failed(path, error);
        return nullptr;
    }
    ++loads_;
    int width = 0;
    int height = 0;
    if (!readPngLayout(bytes->data(), bytes->size(), &width, &height, &error)) {
        failed(path, error);
        return nullptr;
    }
    std::shared_ptr<PendingPicture> picture = decoding_.decode(std::move(*bytes));
    decodes_.push_back({path, picture});
    Texture2D* texture = Texture2D::createDecoding(width, height, path, std::move(picture), roots_);
    textures_[path] = texture;
    return texture;
}

void TextureCache::finishDecodes() {
    if (decodes_.empty())
        return;
    std::vector<Decode> decodes;
    decodes.swap(decodes_);
    for (const Decode& decode : decodes) {
        decode.picture->wait();
        const std::string error = decode.picture->error();
        if (error.empty())
            continue;
        // Only the texture this decode made is dropped: the path may have
        // been removed and loaded again since.
        const auto found = textures_.find(decode.path);
        if (found != textures_.end() && found->second->decodeFailed())
            textures_.erase(found);
        failed(decode.path, error);
    }
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto texture = textures_.begin(); texture != textures_.end();) {
        if (texture->second->referenceCount() == 1) {
            texture = textures_.erase(texture);
            ++removed;
        } else {
            ++texture;
        }
    }
    return removed;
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
