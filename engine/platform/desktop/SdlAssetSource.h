#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetSource.h"

struct SDL_RWops;

namespace engine {

// Asset files read through SDL's streams. On Android, SDL_RWFromFile with a
// relative path reaches the app package's assets (after the app's internal
// storage, which SDL looks in first); on the desktop it reaches files.
// What opens a stream is given, so that tests can stand a package of bytes
// in memory in for the phone's.
class SdlAssetSource final : public AssetSource {
public:
    // A stream for a cleaned asset path, or null when there is no such file.
    // The source closes what it is given.
    using Opener = std::function<SDL_RWops*(const std::string& path)>;

    // The app package's assets on Android (SDL_RWFromFile of the bare path).
    static std::unique_ptr<SdlAssetSource> packageAssets();
    // SDL_RWFromFile of `prefix` followed by the path: "" for the package's
    // assets, "DIR/" for the files under a folder.
    static Opener fileOpener(std::string prefix);

    explicit SdlAssetSource(Opener opener) : opener_(std::move(opener)) {}

    bool contains(const std::string& path) const override;
    std::optional<std::vector<uint8_t>> read(const std::string& path, size_t maximumBytes,
                                             std::string* error) const override;

private:
    const Opener opener_;
};

}  // namespace engine
