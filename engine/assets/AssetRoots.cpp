/*
 * Resolves an asset path to one place and reads it there. A path inside the writable directory is
 * settled first and never falls through to the sources, even if the file is absent. Any other path
 * is cleaned, then given to the first source that holds it. contains and readFile follow the same
 * order, so they must be changed together.
 */
#include "engine/assets/AssetRoots.h"

#include <system_error>

namespace engine {
namespace {

void setError(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

// Only chooses the wording of an error; the refusal itself comes from cleanAssetPath.
bool climbsOut(const std::string& assetPath) {
    return assetPath.find("..") != std::string::npos;
}

}  // namespace

void AssetRoots::setRoots(const std::vector<std::filesystem::path>& folders) {
    sources_.clear();
    for (const std::filesystem::path& folder : folders)
        sources_.push_back(std::make_unique<FolderAssetSource>(folder));
}

// The list is taken as it is, and lookups dereference every entry, so none may be null. addSource
// drops a null instead.
void AssetRoots::setSources(std::vector<std::unique_ptr<AssetSource>> sources) {
    sources_ = std::move(sources);
}

void AssetRoots::addSource(std::unique_ptr<AssetSource> source) {
    if (source)
        sources_.push_back(std::move(source));
}

// The file `assetPath` names inside the writable directory: the directory's
// own path (as it was set) followed by a name that does not climb out of it.
std::optional<std::filesystem::path> AssetRoots::inWritableDirectory(
    const std::string& assetPath) const {
    if (writableDirectory_.empty())
        return std::nullopt;
    // Works on the text of the paths alone, so a file that does not exist yet still counts as
    // inside.
    const std::filesystem::path path = std::filesystem::path(assetPath).lexically_normal();
    const std::filesystem::path inside =
        path.lexically_relative(writableDirectory_.lexically_normal());
    // With the directory "/data/save", "/data/save/a.png" gives "a.png" and passes, while
    // "/data/save/../x.png" gives "../x.png" and is refused. An empty result means the two cannot
    // be related, as with a relative path and an absolute directory; "." is the directory itself.
    if (inside.empty() || *inside.begin() == ".." || inside == ".")
        return std::nullopt;
    return path;
}

const AssetSource* AssetRoots::sourceHolding(const std::string& cleanedPath) const {
    for (const std::unique_ptr<AssetSource>& source : sources_) {
        // The first match wins, so an earlier source hides a file of the same path in a later one.
        // The returned pointer is borrowed and ends when the sources are replaced.
        if (source->contains(cleanedPath))
            return source.get();
    }
    return nullptr;
}

bool AssetRoots::contains(const std::string& assetPath) const {
    if (const std::optional<std::filesystem::path> saved = inWritableDirectory(assetPath)) {
        // With an error code given, a failed lookup returns false instead of throwing.
        std::error_code failure;
        return std::filesystem::is_regular_file(*saved, failure);
    }
    const std::optional<std::string> cleaned = cleanAssetPath(assetPath);
    return cleaned && sourceHolding(*cleaned) != nullptr;
}

std::optional<std::vector<uint8_t>> AssetRoots::readFile(const std::string& assetPath,
                                                         std::string* error,
                                                         size_t maximumBytes) const {
    if (const std::optional<std::filesystem::path> saved = inWritableDirectory(assetPath))
        return readRegularFile(*saved, maximumBytes, error);
    const std::optional<std::string> cleaned = cleanAssetPath(assetPath);
    if (!cleaned) {
        setError(error, climbsOut(assetPath) ? "the path climbs out of the asset folders"
                                             : "empty asset path");
        return std::nullopt;
    }
    const AssetSource* source = sourceHolding(*cleaned);
    if (!source) {
        setError(error, "not found in any asset folder");
        return std::nullopt;
    }
    return source->read(*cleaned, maximumBytes, error);
}

std::string siblingAssetPath(const std::string& referringPath, const std::string& fileName) {
    if (!fileName.empty() && fileName.front() == '/')
        return fileName;
    // The slash is kept: for "a/b/c.fnt" it is at 3, so the first 4 characters, "a/b/", go before
    // the name. Without a slash the referring asset lies at the root, and the name stands alone.
    const size_t slash = referringPath.find_last_of('/');
    if (slash == std::string::npos)
        return fileName;
    return referringPath.substr(0, slash + 1) + fileName;
}

}  // namespace engine
