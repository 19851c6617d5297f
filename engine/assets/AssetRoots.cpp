#include "engine/assets/AssetRoots.h"

#include <fstream>
#include <system_error>

namespace engine {
namespace {

// Asset paths are relative to every root; a leading '/' does not make them
// absolute.
std::string_view relativePart(const std::string& assetPath) {
    std::string_view path = assetPath;
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    return path;
}

void setError(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

}  // namespace

// The file `assetPath` names inside the writable directory: the directory's
// own path (as it was set) followed by a name that does not climb out of it.
std::optional<std::filesystem::path> AssetRoots::inWritableDirectory(
    const std::string& assetPath) const {
    if (writableDirectory_.empty())
        return std::nullopt;
    const std::filesystem::path path = std::filesystem::path(assetPath).lexically_normal();
    const std::filesystem::path inside =
        path.lexically_relative(writableDirectory_.lexically_normal());
    if (inside.empty() || *inside.begin() == ".." || inside == ".")
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> AssetRoots::resolve(const std::string& assetPath) const {
    if (const std::optional<std::filesystem::path> saved = inWritableDirectory(assetPath)) {
        std::error_code failure;
        if (std::filesystem::is_regular_file(*saved, failure))
            return saved;
        return std::nullopt;
    }
    const std::string_view relative = relativePart(assetPath);
    if (relative.empty())
        return std::nullopt;
    for (const std::filesystem::path& root : roots_) {
        std::filesystem::path candidate = root / relative;
        std::error_code failure;
        if (std::filesystem::is_regular_file(candidate, failure))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> AssetRoots::readFile(const std::string& assetPath,
                                                         std::string* error,
                                                         size_t maximumBytes) const {
    if (relativePart(assetPath).empty()) {
        setError(error, "empty asset path");
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> file = resolve(assetPath);
    if (!file) {
        setError(error, "not found in any asset folder");
        return std::nullopt;
    }
    std::error_code failure;
    const uintmax_t fileSize = std::filesystem::file_size(*file, failure);
    if (failure) {
        setError(error, "cannot read its size: " + failure.message());
        return std::nullopt;
    }
    if (fileSize > maximumBytes) {
        setError(error, "file of " + std::to_string(fileSize) + " bytes is over the limit of " +
                            std::to_string(maximumBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream stream(*file, std::ios::binary);
    if (!stream) {
        setError(error, "cannot open " + file->string());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(fileSize));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<size_t>(stream.gcount()) != bytes.size()) {
        setError(error, "cannot read " + file->string());
        return std::nullopt;
    }
    return bytes;
}

std::string siblingAssetPath(const std::string& referringPath, const std::string& fileName) {
    if (!fileName.empty() && fileName.front() == '/')
        return fileName;
    const size_t slash = referringPath.find_last_of('/');
    if (slash == std::string::npos)
        return fileName;
    return referringPath.substr(0, slash + 1) + fileName;
}

}  // namespace engine
