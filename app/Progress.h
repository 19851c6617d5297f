#pragma once

// What the game remembers between runs, in the engine's key-value store:
// how far the child has come through the five chapters ("level") and whether
// the privacy policy was agreed to ("UserConsent").
class Progress final {
public:
    Progress() = delete;

    static constexpr char kLevelKey[] = "level";
    static constexpr char kUserConsentKey[] = "UserConsent";
    static constexpr int kChapterCount = 5;

    // The stored level: the highest open chapter (absent reads 0).
    static int storedLevel();
    // Opens chapter `chapter` for good: when the stored level is at most
    // chapter - 1, writes `chapter` and flushes the store; otherwise nothing.
    static void raiseLevelTo(int chapter);
    // The last chapter a stored level opens: the level itself when it is 1
    // to 5, else 0 (nothing beyond what is already open).
    static int lastChapterOpenedBy(int level);

    static bool hasUserConsent();
    // Writes true to "UserConsent" without flushing.
    static void storeUserConsent();
};
