/*
 * Passes the game's requests to the running engine's host bridge and finds the addresses of its
 * pages. Advertisement calls go to the game's activity by method name, while pages go through the
 * bridge's own openURL. The address lookups need no engine.
 */
#include "app/Host.h"

#include <iterator>

#include "app/PageAddresses.h"
#include "engine/Engine.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Node.h"

namespace {

engine::HostBridge* runningHost() {
    engine::Engine* const engine = engine::Engine::current();
    return engine ? &engine->host() : nullptr;
}

// The method is found by its string, so these names must stay spelled as the activity spells them.
void callGameActivity(const char* method, const std::string& argument) {
    if (engine::HostBridge* const host = runningHost()) {
        host->callStaticVoidMethod(Host::kGameActivityClassPath, method, argument);
    }
}

}  // namespace

void Host::showChartBoostInterstital(const std::string& place) {
    callGameActivity("showChartBoostInterstital", place);
}

void Host::setAdmobBannerVisibility(const std::string& visible) {
    callGameActivity("setAdmobBannerVisibility", visible);
}

void Host::openURL(const std::string& url) {
    if (url.empty())
        return;
    if (engine::HostBridge* const host = runningHost())
        host->openURL(url);
}

std::string Host::privacyPolicyPage(int tag) {
    constexpr int kPageCount = static_cast<int>(std::size(kPrivacyPolicyPages));
    // Tags count from 1 and the table from 0: tag 1 reads entry 0, and tag 0 gets an empty string.
    if (tag < 1 || tag > kPageCount)
        return {};
    return kPrivacyPolicyPages[tag - 1];
}

std::string Host::developerPage() {
    return kDeveloperPage;
}

std::string Host::storePage() {
    return kStorePage;
}

std::string Host::privacyPolicyPageOf(engine::Ref* menuItem) {
    // The cast also yields null for a null sender, which gives the empty address that openURL
    // ignores.
    const auto* const item = dynamic_cast<engine::Node*>(menuItem);
    return item ? privacyPolicyPage(item->getTag()) : std::string();
}
