/*
 * Checks which bridge calls the game's Host functions make, with what arguments, and what the
 * trace keeps of them. The fixture gives its engine a recording bridge wrapped around a fake one,
 * so a call leaves a trace line and an entry in a plain list that the tests compare. The Host
 * functions are handed no engine, so the fixture's has to be alive while they run; the last test
 * calls them with no current engine at all.
 */
#include "app/Host.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ExpectedPages.h"
#include "engine/Engine.h"
#include "engine/base/Trace.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/RecordingHostBridge.h"

namespace {

// The defaulted equality lets a test compare the whole list of calls at once, order included.
struct HostCall {
    std::string classPath;  // the engine activity's for openURL
    std::string method;
    std::string argument;
    bool operator==(const HostCall&) const = default;
};

// Writes both kinds of call into one list, so their order relative to each other is kept. The list
// belongs to the fixture and has to outlive the bridge, which holds only a reference.
class FakeHostBridge final : public engine::HostBridge {
public:
    explicit FakeHostBridge(std::vector<HostCall>& calls) : calls_(calls) {}
    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& argument) override {
        calls_.push_back({classPath, method, argument});
    }
    void openURL(const std::string& url) override {
        calls_.push_back({engine::kEngineActivityClassPath, "openURL", url});
    }

private:
    std::vector<HostCall>& calls_;
};

class GameHostTest : public testing::Test {
protected:
    GameHostTest() {
        engine.trace().setEnabled(true);
        engine.setHost(std::make_unique<engine::RecordingHostBridge>(
            engine.trace(), std::make_unique<FakeHostBridge>(calls)));
    }

    // Declared ahead of the engine so that it is destroyed after it: the engine's bridge refers to
    // this list.
    std::vector<HostCall> calls;
    engine::Engine engine;
};

TEST_F(GameHostTest, EachCallSiteReachesItsActivityMethod) {
    Host::showChartBoostInterstital("main");
    Host::showChartBoostInterstital("mid");
    Host::showChartBoostInterstital("quit");
    Host::setAdmobBannerVisibility("true");
    Host::openURL(Host::privacyPolicyPage(1));
    Host::openURL(Host::developerPage());
    Host::openURL(Host::storePage());

    // Spelled out here because the fake fills in the engine's own constant; a change to that
    // constant then fails the test.
    const std::string game = "com/tarvik/quenna/grow/Quennavale";
    const std::string engineActivity = "org/quenna/engine/EngineActivity";
    EXPECT_EQ(calls, (std::vector<HostCall>{
                         {game, "showChartBoostInterstital", "main"},
                         {game, "showChartBoostInterstital", "mid"},
                         {game, "showChartBoostInterstital", "quit"},
                         {game, "setAdmobBannerVisibility", "true"},
                         {engineActivity, "openURL", kExpectedPrivacyPages[0]},
                         {engineActivity, "openURL", kExpectedDeveloperPage},
                         {engineActivity, "openURL", kExpectedStorePage},
                     }));
    // One line for each of the seven calls. The assertion stops the test before the next line
    // could index a shorter trace; index 3 is the fourth call, the banner.
    ASSERT_EQ(engine.trace().lines().size(), 7u);
    EXPECT_EQ(engine.trace().lines()[3], R"(0.000 host setAdmobBannerVisibility "true")");
}

TEST_F(GameHostTest, PrivacyPagesFollowTheAccountTag) {
    for (int tag = 1; tag <= 5; ++tag) {
        // Tags start at 1 and the table at 0, so tag 5 reads entry 4.
        EXPECT_EQ(Host::privacyPolicyPage(tag), kExpectedPrivacyPages[tag - 1]) << "tag " << tag;
    }
    // The nearest tags on either side of the range, then a negative one and the extremes of int.
    for (const int tag : {0, 6, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(Host::privacyPolicyPage(tag), "") << "tag " << tag;
    }
}

// A tag without a page opens nothing: no host call, no trace line.
TEST_F(GameHostTest, AnEmptyAddressOpensNothing) {
    Host::openURL(Host::privacyPolicyPage(6));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(engine.trace().lines().empty());
}

// Uses no fixture, so no engine is made here. There is nothing to compare: the test passes when
// the three calls return.
TEST(GameHostWithoutEngineTest, CallsGoNowhere) {
    ASSERT_EQ(engine::Engine::current(), nullptr);
    Host::showChartBoostInterstital("main");
    Host::setAdmobBannerVisibility("true");
    Host::openURL("https://example.com/");
}

}  // namespace
