/*
 * Drives the recording bridge with host calls and checks what comes out of it: a line in the trace
 * and, where a second bridge was given, the same call passed on. The fixture owns the trace and
 * the list of forwarded calls, and the bridge is a local of the test, so both outlive it. Trace
 * lines start with the frame number turned into seconds.
 */
#include "engine/platform/RecordingHostBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Trace.h"

namespace {

// What reached the bridge behind the recording one.
struct ForwardedCall {
    std::string kind;  // "static" or "openURL"
    std::string classPath;
    std::string method;
    std::string argument;
    bool operator==(const ForwardedCall&) const = default;
};

class FakeHostBridge final : public engine::HostBridge {
public:
    explicit FakeHostBridge(std::vector<ForwardedCall>& calls) : calls_(calls) {}
    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& argument) override {
        calls_.push_back({"static", classPath, method, argument});
    }
    void openURL(const std::string& url) override { calls_.push_back({"openURL", "", "", url}); }

private:
    // Refers to the fixture's list, because the recording bridge takes ownership of this fake and
    // the test keeps no pointer to it.
    std::vector<ForwardedCall>& calls_;
};

class RecordingHostBridgeTest : public testing::Test {
protected:
    RecordingHostBridgeTest() { trace.setEnabled(true); }

    engine::Trace trace;
    std::vector<ForwardedCall> forwarded;
};

TEST_F(RecordingHostBridgeTest, TracesEachCallAndForwardsItUnchanged) {
    engine::RecordingHostBridge bridge(trace, std::make_unique<FakeHostBridge>(forwarded));
    // Frames count as sixtieths of a second: 13 / 60 is printed as 0.217, and 63 / 60 below as
    // 1.050.
    trace.setFrame(13);
    bridge.callStaticVoidMethod("com/example/Activity", "setAdmobBannerVisibility", "true");
    trace.setFrame(63);
    bridge.openURL("https://example.com/?a=1&b=2");

    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 R"(0.217 host setAdmobBannerVisibility "true")",
                                 R"(1.050 host openURL "https://example.com/?a=1&b=2")",
                             }));
    EXPECT_EQ(forwarded, (std::vector<ForwardedCall>{
                             {"static", "com/example/Activity", "setAdmobBannerVisibility", "true"},
                             {"openURL", "", "", "https://example.com/?a=1&b=2"},
                         }));
}

TEST_F(RecordingHostBridgeTest, QuotesAndBackslashesAreEscapedInTheTrace) {
    // No second bridge is given, so these calls end in the trace.
    engine::RecordingHostBridge bridge(trace);
    bridge.callStaticVoidMethod("a/B", "showChartBoostInterstital", R"(say "hi" \ bye)");
    bridge.openURL(R"(https://example.com/"\)");
    // An empty argument still gets its line, with nothing between the quotes.
    bridge.openURL("");

    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 R"(0.000 host showChartBoostInterstital "say \"hi\" \\ bye")",
                                 R"(0.000 host openURL "https://example.com/\"\\")",
                                 R"(0.000 host openURL "")",
                             }));
}

}  // namespace
