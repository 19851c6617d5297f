/*
 * Reduces asset paths to one canonical relative form and loads whole files from a folder on disk.
 * FolderAssetSource joins a path to its folder as given, so it relies on callers passing the form
 * cleanAssetPath returns. Failures come back as an empty optional with a message, which setError
 * drops when the caller passed a null pointer.
 */
#include "engine/assets/AssetSource.h"

#include <fstream>
#include <system_error>

namespace engine {
namespace {

void setError(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

}  // namespace

std::optional<std::string> cleanAssetPath(std::string_view path) {
    std::vector<std::string_view> parts;
    // Takes one name per pass: "a/./b//../c" pushes a and b, pops b at "..", pushes c and ends as
    // "a/c".
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Tested at the moment of the climb, so "a/../../b" fails even though a name follows.
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // Also reached by paths that cancel out, such as "a/..".
    if (parts.empty())
        return std::nullopt;
    std::string cleaned;
    for (const std::string_view part : parts) {
        if (!cleaned.empty())
            cleaned += '/';
        cleaned += part;
    }
    return cleaned;
}

std::optional<std::vector<uint8_t>> readRegularFile(const std::filesystem::path& file,
                                                    size_t maximumBytes, std::string* error) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(file, failure)) {
        setError(error, "not found in any asset folder");
        return std::nullopt;
    }
    const uintmax_t fileSize = std::filesystem::file_size(file, failure);
    if (failure) {
        setError(error, "cannot read its size: " + failure.message());
        return std::nullopt;
    }
    // Compared before the buffer is allocated, so an oversized file costs no memory.
    if (fileSize > maximumBytes) {
        setError(error, "file of " + std::to_string(fileSize) + " bytes is over the limit of " +
                            std::to_string(maximumBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        setError(error, "cannot open " + file.string());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(fileSize));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives a short count and fails; an empty file
    // passes with zero bytes.
    if (static_cast<size_t>(stream.gcount()) != bytes.size()) {
        setError(error, "cannot read " + file.string());
        return std::nullopt;
    }
    return bytes;
}

bool FolderAssetSource::contains(const std::string& path) const {
    std::error_code failure;
    return std::filesystem::is_regular_file(folder_ / path, failure);
}

std::optional<std::vector<uint8_t>> FolderAssetSource::read(const std::string& path,
                                                            size_t maximumBytes,
                                                            std::string* error) const {
    return readRegularFile(folder_ / path, maximumBytes, error);
}

}  // namespace engine
