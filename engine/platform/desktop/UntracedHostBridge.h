#pragma once

#include <memory>
#include <string>

#include "engine/platform/HostBridge.h"

namespace engine {

class Trace;

// Forwards to a real bridge with the trace switched off for the call: the
// bridge's own notes ("no advertisements on the desktop") go to standard
// error but not into the trace, which then reads as a headless run's.
class UntracedHostBridge final : public HostBridge {
public:
    UntracedHostBridge(Trace& trace, std::unique_ptr<HostBridge> inner);

    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& argument) override;
    void openURL(const std::string& url) override;

private:
    class Muted;

    Trace& trace_;
    const std::unique_ptr<HostBridge> inner_;
};

}  // namespace engine
