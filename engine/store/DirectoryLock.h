#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An advisory lock on a directory, held while the object lives (and
// released by the system when the process dies, however it dies). Two games
// on one data directory use it to find each other.
class DirectoryLock {
public:
    enum class State {
        held,           // this process holds the directory
        heldElsewhere,  // another process holds it
        unavailable     // the directory cannot be opened or locked at all
    };

    explicit DirectoryLock(const std::filesystem::path& directory);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    State state() const { return state_; }
    const std::string& error() const { return error_; }  // why it is unavailable

private:
    int descriptor_ = -1;
    State state_ = State::unavailable;
    std::string error_;
};

}  // namespace engine
