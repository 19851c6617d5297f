/*
 * Each call is written to the trace first and then passed, arguments unchanged, to the inner
 * bridge if there is one.
 */
#include "engine/platform/RecordingHostBridge.h"

#include "engine/base/Trace.h"

namespace engine {

// The trace is held by reference and must outlive this object; the inner bridge is owned.
RecordingHostBridge::RecordingHostBridge(Trace& trace, std::unique_ptr<HostBridge> inner)
    : trace_(trace), inner_(std::move(inner)) {}

RecordingHostBridge::~RecordingHostBridge() = default;

void RecordingHostBridge::callStaticVoidMethod(const std::string& classPath,
                                               const std::string& method,
                                               const std::string& argument) {
    // The class path is not recorded, so same-named methods of two classes give the same trace
    // line.
    record(method, argument);
    if (inner_)
        inner_->callStaticVoidMethod(classPath, method, argument);
}

void RecordingHostBridge::openURL(const std::string& url) {
    record("openURL", url);
    if (inner_)
        inner_->openURL(url);
}

void RecordingHostBridge::record(const std::string& method, const std::string& argument) {
    trace_.event("host " + method + " " + Trace::quote(argument));
}

}  // namespace engine
