/*
 * Sends pages to an external launcher program and logs the calls the desktop has no use for. An
 * address passes the check first, then a child process is spawned and its id is kept in the list
 * of running launchers. That list is the shared state: each new request and the destructor sweep
 * it without blocking, while waitForLaunchers blocks until it can be emptied. Without these waits,
 * exited children would stay behind as zombies.
 */
#include "engine/platform/desktop/DesktopHostBridge.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/PageAddress.h"
#include "engine/platform/desktop/PlatformHost.h"

extern char** environ;

namespace engine {
namespace {

// The launcher reads nothing: its standard input is /dev/null, so it can
// never take the script or keystrokes meant for the game.
class SpawnFileActions {
public:
    SpawnFileActions() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

DesktopHostBridge::DesktopHostBridge(std::string launcher) : launcher_(std::move(launcher)) {}

// One last sweep without blocking, so destruction isn't held up by a launcher that is still
// running; call waitForLaunchers first where its exit matters.
DesktopHostBridge::~DesktopHostBridge() {
    reapFinishedLaunchers();
}

void DesktopHostBridge::callStaticVoidMethod(const std::string& classPath,
                                             const std::string& method,
                                             const std::string& argument) {
    logMessage("host %s.%s(\"%s\"): no advertisements on the desktop", classPath.c_str(),
               method.c_str(), argument.c_str());
}

bool DesktopHostBridge::isOpenableAddress(std::string_view url) {
    return engine::isOpenableAddress(url);
}

void DesktopHostBridge::openURL(const std::string& url) {
    reapFinishedLaunchers();
    if (!isOpenableAddress(url)) {
        logMessage("openURL refused \"%s\": only http and https addresses without spaces open",
                   url.c_str());
        return;
    }
    // argv is built from copies: posix_spawn wants non-const strings.
    std::string program = launcher_;
    std::string address = url;
    // The array must end in a null pointer, and by convention its first entry is the program's own
    // name. The two strings must outlive the spawn call, which reads through these pointers.
    char* const arguments[] = {program.data(), address.data(), nullptr};
    const SpawnFileActions fileActions;
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno, so the message below is
    // built from the returned value.
    const int error =
        posix_spawnp(&child, launcher_.c_str(), fileActions.get(), nullptr, arguments, environ);
    if (error != 0) {
        logMessage("openURL: cannot run %s: %s", launcher_.c_str(), std::strerror(error));
        return;
    }
    runningLaunchers_.push_back(child);
}

void DesktopHostBridge::reapFinishedLaunchers() {
    // Only our own children are waited for, never any child (-1): other parts
    // of the program may have children of their own.
    std::erase_if(runningLaunchers_, [](pid_t child) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
        // With WNOHANG, a result of 0 means the child is still running, so it stays listed. An
        // error such as ECHILD means there is nothing left to wait for and drops the entry; an
        // interrupted call keeps it for the next sweep.
        return result == child || (result < 0 && errno != EINTR);
    });
}

void DesktopHostBridge::waitForLaunchers() {
    for (const pid_t child : runningLaunchers_) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    runningLaunchers_.clear();
}

std::unique_ptr<HostBridge> makePlatformHostBridge() {
    return std::make_unique<DesktopHostBridge>();
}

}  // namespace engine
