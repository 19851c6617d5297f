#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where asset files are found: a list of folders searched in order for a
// relative asset path such as "mainscene/bg.png".
//
// A path that names a file inside the writable directory (the directory
// followed by the file's name, as a screen builds it to load a picture it
// saved there) is read from that directory alone.
class AssetRoots {
public:
    void setRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
    void addRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    void setWritableDirectory(std::filesystem::path directory) {
        writableDirectory_ = std::move(directory);
    }

    // The first existing regular file for `assetPath`, or nothing.
    std::optional<std::filesystem::path> resolve(const std::string& assetPath) const;
    // The whole file, or nothing with `error` telling why. Files larger than
    // `maximumBytes` are refused.
    std::optional<std::vector<uint8_t>> readFile(const std::string& assetPath, std::string* error,
                                                 size_t maximumBytes = 64u << 20) const;

private:
    std::optional<std::filesystem::path> inWritableDirectory(const std::string& assetPath) const;

    std::vector<std::filesystem::path> roots_;
    std::filesystem::path writableDirectory_;
};

// `fileName` taken relative to the folder of the asset `referringPath`, as an
// atlas names its texture and a font its pages: ("ui/menu.plist", "menu.png")
// gives "ui/menu.png". A `fileName` with a leading '/' is relative to the
// roots already and is returned as it is.
std::string siblingAssetPath(const std::string& referringPath, const std::string& fileName);

}  // namespace engine
