/*
 * Takes an exclusive flock on a directory in the constructor, without waiting for another holder,
 * and gives it up by closing the descriptor in the destructor. A failure to open or lock leaves
 * the state at its default, unavailable, with the reason in the error text.
 */
#include "engine/store/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DirectoryLock::DirectoryLock(const std::filesystem::path& directory) {
    const std::filesystem::path opened = directory.empty() ? "." : directory;
    // A directory opened read-only can be locked, so even a read-only data
    // directory is shared safely.
    descriptor_ = ::open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) {
        error_ = "cannot open " + opened.string() + ": " + std::strerror(errno);
        return;
    }
    int result;
    do {
        result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::heldElsewhere;
    } else {
        error_ = "cannot lock " + opened.string() + ": " + std::strerror(errno);
    }
    ::close(descriptor_);
    // The destructor closes only non-negative descriptors, so this prevents a second close.
    descriptor_ = -1;
}

DirectoryLock::~DirectoryLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

}  // namespace engine
