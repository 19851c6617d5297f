#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Ref.h"

namespace engine {

class AssetRoots;

// One decoded texture per asset path. A path that cannot be loaded is
// reported once as a missing asset and yields null; the caller shows nothing.
// The failure is remembered, so the file is not tried again until the path
// (or the whole cache) is removed.
// Removing a path drops the cache's reference only: sprites that show the
// texture keep it alive, and the next load of the path reads the file again.
class TextureCache {
public:
    explicit TextureCache(const AssetRoots& roots) : roots_(roots) {}

    Texture2D* addImage(const std::string& path);
    Texture2D* textureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    // The paths of the textures held now.
    std::vector<std::string> paths() const;
    // Number of files decoded so far (tests check "one load per path").
    int loadsPerformed() const { return loads_; }

private:
    const AssetRoots& roots_;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> failedPaths_;
    int loads_ = 0;
};

}  // namespace engine
