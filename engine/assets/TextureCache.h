#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Ref.h"

namespace engine {

class AssetRoots;
class PendingPicture;
class PictureDecoding;

// One texture per asset path. A path that cannot be loaded is reported once
// as a missing asset and yields null; the caller shows nothing. The failure
// is remembered, so the file is not tried again until the path (or the
// whole cache) is removed.
// Removing a path drops the cache's reference only: sprites that show the
// texture keep it alive, and the next load of the path reads the file again.
//
// A texture is handed out as soon as its file is read and its header and
// chunks check out: its pixels are decoded by `decoding`'s workers and are
// waited for only when they are used. A file with a wrong chunk checksum
// (damaged) is decoded at once, so its failure is reported by the load. A
// file that passes every check but does not decode (its compressed data was
// written wrong) is reported at the start of the second frame after the one
// that asked for it (the frame loop calls beginFrame): at the same point
// of the game whichever thread decoded it and however long it took, while
// the frame right after a screen was made (its first drawn frame) waits only
// for the pictures it draws.
class TextureCache {
public:
    TextureCache(const AssetRoots& roots, PictureDecoding& decoding)
        : roots_(roots), decoding_(decoding) {}
    ~TextureCache();

    Texture2D* addImage(const std::string& path);
    Texture2D* textureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    // The paths of the textures held now.
    std::vector<std::string> paths() const;
    // Number of files read so far (tests check "one load per path").
    int loadsPerformed() const { return loads_; }

    // A frame begins: the decodes asked for two frames ago or earlier are
    // waited for, and the files among them that did not decode are
    // reported, in the order they were asked for; those paths then yield
    // null as any failed load does.
    void beginFrame();
    // Textures whose pixels are decoded and have never been on the GPU,
    // largest first, without waiting for any decode still going on.
    std::vector<Texture2D*> decodedNotUploaded() const;
    // Drops the textures that nothing but the cache holds (the screen that
    // showed them is gone). Gives how many were dropped.
    size_t removeUnusedTextures();

private:
    struct Decode {
        std::string path;
        std::shared_ptr<PendingPicture> picture;
        uint64_t frame = 0;  // the frame that asked for it
    };
    void finishDecodesAskedBy(uint64_t frame);
    bool failed(const std::string& path, const std::string& error);

    const AssetRoots& roots_;
    PictureDecoding& decoding_;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> failedPaths_;
    std::vector<Decode> decodes_;
    uint64_t frame_ = 0;
    int loads_ = 0;
};

}  // namespace engine
