#pragma once

#include <string>

namespace engine {
class Ref;
}  // namespace engine

// The game's calls to the host activity (advertisements and pages), sent
// through the running engine's host bridge. Nothing waits for the host and
// nothing comes back; without a running engine the calls go nowhere.
class Host final {
public:
    Host() = delete;

    // The game's own activity, which shows the advertisements.
    static constexpr char kGameActivityClassPath[] = "com/tarvik/quenna/grow/Quennavale";

    // The interstitial advertisement for a place in the game: "main", "mid" or "quit".
    static void showChartBoostInterstital(const std::string& place);
    // The banner advertisement: "true" shows it.
    static void setAdmobBannerVisibility(const std::string& visible);
    // Opens a page in the host's browser; an empty address opens nothing.
    static void openURL(const std::string& url);

    // The privacy-policy page for account tag 1 to 5; empty for any other tag.
    static std::string privacyPolicyPage(int tag);
    // The privacy-policy page named by the tag of a tapped menu item; empty
    // when the sender is no node or its tag names no page.
    static std::string privacyPolicyPageOf(engine::Ref* menuItem);
    // The maker's developer page on the app store.
    static std::string developerPage();
    // The game's own page on the app store.
    static std::string storePage();
};
