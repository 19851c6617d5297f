#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetpack {

// Creates the folders above `file`.
bool makeParentFolders(const std::filesystem::path& file, std::string* error);

// Writes `bytes` to a temporary file beside `path`, then renames it over
// `path`, so a reader sees the old file or the whole new one.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error);

// The whole file, or nothing when it cannot be read as a regular file.
std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path);

}  // namespace assetpack
