#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileReadResult {
    enum class Status { read, missing, failed };
    Status status = Status::failed;
    std::string contents;
    std::string error;  // why it failed
};

// Reads the whole file at `path`.
FileReadResult readWholeFile(const std::filesystem::path& path);

// Replaces `file` with `contents` so that, whenever the process dies, `file`
// holds either its old or its new contents: the bytes go to `temporary` (in
// the same directory), which is synced, renamed over `file`, and the
// directory is synced. Returns an error description, empty on success. When
// the new contents could not be put in place, `file` is untouched and
// `temporary` is removed.
std::string replaceFileDurably(const std::filesystem::path& file,
                               const std::filesystem::path& temporary, std::string_view contents);

}  // namespace engine
