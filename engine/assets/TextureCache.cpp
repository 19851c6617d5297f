#include "engine/assets/TextureCache.h"

#include <algorithm>
#include <iterator>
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
    bool checksumsMatch = false;
    if (!readPngLayout(bytes->data(), bytes->size(), &width, &height, &error, &checksumsMatch)) {
        failed(path, error);
        return nullptr;
    }
    if (!checksumsMatch) {
        // A damaged file is decoded here and now, so that when it does not
        // decode it is reported by the load that read it and yields null.
        std::optional<Image> image = decodePng(bytes->data(), bytes->size(), &error);
        if (!image) {
            failed(path, error);
            return nullptr;
        }
        Texture2D* texture = Texture2D::createWithImage(std::move(*image), path);
        textures_[path] = texture;
        return texture;
    }
    std::shared_ptr<PendingPicture> picture = decoding_.decode(std::move(*bytes));
    decodes_.push_back({path, picture, frame_});
    Texture2D* texture = Texture2D::createDecoding(width, height, path, std::move(picture), roots_);
    textures_[path] = texture;
    return texture;
}

void TextureCache::beginFrame() {
    ++frame_;
    if (frame_ >= 2)
        finishDecodesAskedBy(frame_ - 2);
}

void TextureCache::finishDecodesAskedBy(uint64_t frame) {
    // Decodes are kept in the order they were asked for, so the ones due
    // are at the front.
    const auto due = std::find_if(decodes_.begin(), decodes_.end(),
                                  [frame](const Decode& decode) { return decode.frame > frame; });
    if (due == decodes_.begin())
        return;
    std::vector<Decode> decodes(std::make_move_iterator(decodes_.begin()),
                                std::make_move_iterator(due));
    decodes_.erase(decodes_.begin(), due);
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

std::vector<Texture2D*> TextureCache::decodedNotUploaded() const {
    std::vector<Texture2D*> waiting;
    for (const auto& [path, texture] : textures_) {
        if (texture->gpuName == 0 && texture->pixelsDecoded())
            waiting.push_back(texture.get());
    }
    // The order must not hang on the map's: largest first, then by path.
    std::sort(waiting.begin(), waiting.end(), [](const Texture2D* a, const Texture2D* b) {
        const long long areaA = 1LL * a->pixelsWide() * a->pixelsHigh();
        const long long areaB = 1LL * b->pixelsWide() * b->pixelsHigh();
        return areaA != areaB ? areaA > areaB : a->path() < b->path();
    });
    return waiting;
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
