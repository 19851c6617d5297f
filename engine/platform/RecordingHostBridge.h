#pragma once

#include <memory>
#include <string>

#include "engine/platform/HostBridge.h"

namespace engine {

class Trace;

// Writes every host call into the trace as `host METHOD "ARG"` and forwards it
// to an optional real bridge. Without one, the calls go nowhere: the headless
// runner and the tests see them only in the trace.
class RecordingHostBridge final : public HostBridge {
public:
    explicit RecordingHostBridge(Trace& trace, std::unique_ptr<HostBridge> inner = nullptr);
    ~RecordingHostBridge() override;

    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& argument) override;
    void openURL(const std::string& url) override;

    HostBridge* inner() const { return inner_.get(); }

private:
    void record(const std::string& method, const std::string& argument);

    Trace& trace_;
    const std::unique_ptr<HostBridge> inner_;
};

}  // namespace engine
