#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One place asset files come from: a folder on disk, or the app package's
// assets on a phone. Paths are relative, with '/' between names, already
// cleaned by AssetRoots: no leading '/', no "." or ".." parts, no empty parts.
class AssetSource {
public:
    virtual ~AssetSource() = default;

    // True when the source holds a readable file (not a folder) at `path`.
    virtual bool contains(const std::string& path) const = 0;
    // The whole file, or nothing with `error` telling why. A file larger than
    // `maximumBytes` is refused without being read.
    virtual std::optional<std::vector<uint8_t>> read(const std::string& path, size_t maximumBytes,
                                                     std::string* error) const = 0;
};

// The files under a folder.
class FolderAssetSource final : public AssetSource {
public:
    explicit FolderAssetSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    bool contains(const std::string& path) const override;
    std::optional<std::vector<uint8_t>> read(const std::string& path, size_t maximumBytes,
                                             std::string* error) const override;

private:
    const std::filesystem::path folder_;
};

// Reads one regular file, refusing folders and files over `maximumBytes`.
std::optional<std::vector<uint8_t>> readRegularFile(const std::filesystem::path& file,
                                                    size_t maximumBytes, std::string* error);

// `path` as sources take it: relative, separated by single '/', with "."
// parts dropped and ".." parts taking back the name before them. Nothing
// when it is empty or climbs above the top ("../x").
std::optional<std::string> cleanAssetPath(std::string_view path);

}  // namespace engine
