#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace engine {

// The host on the desktop. There are no advertisements here: such requests
// are only logged. Pages open in the user's browser through a launcher
// program (xdg-open) that gets the address as its one argument; no shell is
// involved, so nothing in an address is ever expanded or run.
class DesktopHostBridge final : public HostBridge {
public:
    // `launcher` is the program to run, found on PATH unless it holds a '/'.
    explicit DesktopHostBridge(std::string launcher = "xdg-open");
    ~DesktopHostBridge() override;
    DesktopHostBridge(const DesktopHostBridge&) = delete;
    DesktopHostBridge& operator=(const DesktopHostBridge&) = delete;

    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& argument) override;

    // Opens http and https addresses; anything else is refused with a log
    // line. Returns at once: the launcher is reaped later, without blocking.
    void openURL(const std::string& url) override;

    // True for an http or https address (scheme in any case) with something
    // after "://" and no spaces or control characters.
    static bool isOpenableAddress(std::string_view url);

    // Blocks until every launcher started so far has exited.
    void waitForLaunchers();

private:
    void reapFinishedLaunchers();

    const std::string launcher_;
    std::vector<pid_t> runningLaunchers_;
};

}  // namespace engine
