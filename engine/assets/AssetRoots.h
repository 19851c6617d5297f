#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where asset files are found: a list of folders searched in order for a
// relative asset path such as "mainscene/bg.png".
class AssetRoots {
public:
    void setRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
    void addRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The first existing regular file for `assetPath`, or nothing.
    std::optional<std::filesystem::path> resolve(const std::string& assetPath) const;
    // The whole file, or nothing with `error` telling why. Files larger than
    // `maximumBytes` are refused.
    std::optional<std::vector<uint8_t>> readFile(const std::string& assetPath, std::string* error,
                                                 size_t maximumBytes = 64u << 20) const;

private:
    std::vector<std::filesystem::path> roots_;
};

// `fileName` taken relative to the folder of the asset `referringPath`, as an
// atlas names its texture and a font its pages: ("ui/menu.plist", "menu.png")
// gives "ui/menu.png". A `fileName` with a leading '/' is relative to the
// roots already and is returned as it is.
std::string siblingAssetPath(const std::string& referringPath, const std::string& fileName);

}  // namespace engine
