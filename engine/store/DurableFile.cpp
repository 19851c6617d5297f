#include "engine/store/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string describeErrno(const char* action, const std::filesystem::path& path) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(errno);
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
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string writeSyncedFile(const std::filesystem::path& path, std::string_view contents) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid())
        return describeErrno("cannot create", path);
    if (!writeAll(file.get(), contents))
        return describeErrno("cannot write", path);
    if (::fsync(file.get()) != 0)
        return describeErrno("cannot sync", path);
    if (!file.close())
        return describeErrno("cannot close", path);
    return {};
}

std::string syncDirectory(const std::filesystem::path& directory) {
    FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.valid())
        return describeErrno("cannot open", directory);
    // Some file systems cannot sync a directory (EINVAL); the rename stands there.
    if (::fsync(handle.get()) != 0 && errno != EINVAL) {
        return describeErrno("replaced the file but cannot sync", directory);
    }
    return {};
}

}  // namespace

FileReadResult readWholeFile(const std::filesystem::path& path) {
    FileReadResult result;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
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
            result.contents.clear();
            result.error = describeErrno("cannot read", path);
            return result;
        }
        result.contents.append(buffer, static_cast<size_t>(count));
    }
    result.status = FileReadResult::Status::read;
    return result;
}

std::string replaceFileDurably(const std::filesystem::path& file,
                               const std::filesystem::path& temporary, std::string_view contents) {
    std::string error = writeSyncedFile(temporary, contents);
    if (error.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = describeErrno("cannot rename over", file);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    return syncDirectory(file.parent_path().empty() ? "." : file.parent_path());
}

}  // namespace engine
