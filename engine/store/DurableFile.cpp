/*
 * Reads whole files and replaces them through a synced temporary file that is renamed into place.
 * Both paths hold their descriptors in a scope guard and turn errno into a message at the step
 * that failed. A replacement runs in a fixed order: create, write, sync and close the temporary,
 * rename it, then sync the directory. The temporary's path is handed back to the caller, and a
 * non-empty path after a failure means there is a file to unlink.
 */
#include "engine/store/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace engine {
namespace {

std::string describeErrno(const char* action, const std::filesystem::path& path) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(errno);
}

FileWriteResult failure(const char* action, const std::filesystem::path& path) {
    // Copied before the message is built, since the string work may change errno.
    const int errorNumber = errno;
    FileWriteResult result{errorNumber, describeErrno(action, path)};
    return result;
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    // Closes now, reporting the result: a failed close can mean lost data.
    bool close() {
        const int result = ::close(descriptor_);
        // Cleared even when close fails, so the destructor does not close a number the system may
        // have given out again.
        descriptor_ = -1;
        return result == 0;
    }

private:
    int descriptor_;
};

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part of the bytes: with 10 left and 4 written, the next pass
        // offers the remaining 6.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Creates a file of a fresh name beside `file`, exclusively: a name another
// writer (or a stale leftover) holds is never opened, a new one is drawn.
int createTemporaryBeside(const std::filesystem::path& file, std::filesystem::path* temporary) {
    std::random_device entropy;
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "-%08x%08x", entropy(), entropy());
        *temporary = file.string() + std::string(kTemporaryInfix) + suffix;
        const int descriptor =
            ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only EEXIST draws another name; any other error returns at once, with errno left for the
        // caller's message. After 16 taken names the result is -1 with errno still EEXIST.
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

FileWriteResult writeSyncedTemporary(const std::filesystem::path& file, std::string_view contents,
                                     std::filesystem::path* temporary) {
    FileDescriptor output(createTemporaryBeside(file, temporary));
    if (!output.valid()) {
        FileWriteResult result = failure("cannot create", *temporary);
        temporary->clear();  // not ours: nothing to remove
        return result;
    }
    if (!writeAll(output.get(), contents))
        return failure("cannot write", *temporary);
    // Must come before the rename: otherwise a system crash could leave the final name on contents
    // that never reached the disk.
    if (::fsync(output.get()) != 0)
        return failure("cannot sync", *temporary);
    if (!output.close())
        return failure("cannot close", *temporary);
    return {};
}

FileWriteResult syncDirectory(const std::filesystem::path& directory) {
    FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.valid())
        return failure("cannot open", directory);
    // Some file systems cannot sync a directory (EINVAL); the rename stands there.
    if (::fsync(handle.get()) != 0 && errno != EINVAL) {
        return failure("replaced the file but cannot sync", directory);
    }
    return {};
}

}  // namespace

FileReadResult readWholeFile(const std::filesystem::path& path) {
    FileReadResult result;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        // Missing is kept apart from failed because the store simply starts empty without a file,
        // but treats one it cannot read as damaged.
        result.status =
            errno == ENOENT ? FileReadResult::Status::missing : FileReadResult::Status::failed;
        result.error = describeErrno("cannot open", path);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            // Drops what earlier passes read, so a failed result carries no partial contents; the
            // status still has its default, failed.
            result.contents.clear();
            result.error = describeErrno("cannot read", path);
            return result;
        }
        result.contents.append(buffer, static_cast<size_t>(count));
    }
    result.status = FileReadResult::Status::read;
    return result;
}

FileWriteResult replaceFileDurably(const std::filesystem::path& file, std::string_view contents) {
    std::filesystem::path temporary;
    FileWriteResult result = writeSyncedTemporary(file, contents, &temporary);
    if (result.ok() && ::rename(temporary.c_str(), file.c_str()) != 0)
        result = failure("cannot rename over", file);
    if (!result.ok()) {
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        return result;
    }
    // A failure here is reported although `file` already has its new contents. A bare name such as
    // "store.txt" has an empty parent path, so the current directory is synced instead.
    return syncDirectory(file.parent_path().empty() ? "." : file.parent_path());
}

}  // namespace engine
