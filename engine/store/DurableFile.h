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

struct FileWriteResult {
    int errorNumber = 0;  // the errno of the step that failed, 0 on success
    std::string error;    // what failed, with the path, empty on success
    bool ok() const { return error.empty(); }
};

// Replaces `file` with `contents` so that, whenever the process dies, `file`
// holds either its old or its new contents: the bytes go to a temporary file
// of a fresh name beside it (created exclusively, so two writers never share
// one), which is synced, renamed over `file`, and the directory is synced.
// When the new contents could not be put in place, `file` is untouched and
// the temporary file is removed.
FileWriteResult replaceFileDurably(const std::filesystem::path& file, std::string_view contents);

// The temporary files of `replaceFileDurably` are named `file` + this + a
// random suffix.
inline constexpr std::string_view kTemporaryInfix = ".tmp";

}  // namespace engine
