/*
 * Passes each host call to the inner bridge while a scoped guard holds the trace off. Without an
 * inner bridge the calls do nothing and the trace is left alone.
 */
#include "engine/platform/desktop/UntracedHostBridge.h"

#include "engine/base/Trace.h"

namespace engine {

// Switches the trace off for its lifetime and back to what it was.
class UntracedHostBridge::Muted {
public:
    // The old state is read before the body switches the trace off, so a trace that was already
    // off stays off afterwards, and an exception from the call still restores it.
    explicit Muted(Trace& trace) : trace_(trace), wasEnabled_(trace.enabled()) {
        trace_.setEnabled(false);
    }
    ~Muted() { trace_.setEnabled(wasEnabled_); }
    Muted(const Muted&) = delete;
    Muted& operator=(const Muted&) = delete;

private:
    Trace& trace_;
    const bool wasEnabled_;
};

UntracedHostBridge::UntracedHostBridge(Trace& trace, std::unique_ptr<HostBridge> inner)
    : trace_(trace), inner_(std::move(inner)) {}

void UntracedHostBridge::callStaticVoidMethod(const std::string& classPath,
                                              const std::string& method,
                                              const std::string& argument) {
    if (!inner_)
        return;
    const Muted muted(trace_);
    inner_->callStaticVoidMethod(classPath, method, argument);
}

void UntracedHostBridge::openURL(const std::string& url) {
    if (!inner_)
        return;
    const Muted muted(trace_);
    inner_->openURL(url);
}

}  // namespace engine
