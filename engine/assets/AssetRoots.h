#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetSource.h"

namespace engine {

// The one way assets are read: a list of sources searched in order for a
// relative asset path such as "mainscene/bg.png". On the desktop the
// sources are folders; on a phone, the app package's assets. Every loader
// (pictures, atlases, fonts, particles, sounds) and the asset checker read
// through here, so they all see the same files and give the same reasons.
//
// A path is cleaned before the sources see it: a leading '/' is still
// relative to them, "." parts are dropped and ".." takes back the name
// before it; a path climbing above them is refused.
//
// A path that names a file inside the writable directory (the directory
// followed by the file's name, as a screen builds it to load a picture it
// saved there) is read from that directory alone.
class AssetRoots {
public:
    static constexpr size_t kDefaultMaximumBytes = 64u << 20;

    // Folders, searched in order.
    void setRoots(const std::vector<std::filesystem::path>& folders);
    void setSources(std::vector<std::unique_ptr<AssetSource>> sources);
    void addSource(std::unique_ptr<AssetSource> source);
    void setWritableDirectory(std::filesystem::path directory) {
        writableDirectory_ = std::move(directory);
    }

    // True when some source (or the writable directory, for a path inside it)
    // holds a readable file for `assetPath`.
    bool contains(const std::string& assetPath) const;
    // The whole file, or nothing with `error` telling why. Files larger than
    // `maximumBytes` are refused.
    std::optional<std::vector<uint8_t>> readFile(const std::string& assetPath, std::string* error,
                                                 size_t maximumBytes = kDefaultMaximumBytes) const;

private:
    std::optional<std::filesystem::path> inWritableDirectory(const std::string& assetPath) const;
    const AssetSource* sourceHolding(const std::string& cleanedPath) const;

    std::vector<std::unique_ptr<AssetSource>> sources_;
    std::filesystem::path writableDirectory_;
};

// `fileName` taken relative to the folder of the asset `referringPath`, as an
// atlas names its texture and a font its pages: ("ui/menu.plist", "menu.png")
// gives "ui/menu.png". A `fileName` with a leading '/' is relative to the
// roots already and is returned as it is.
std::string siblingAssetPath(const std::string& referringPath, const std::string& fileName);

}  // namespace engine
