#pragma once

#include <vector>

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// The chapter selection: five pictures of the girl's life, each with a label.
// Open chapters have a blinking glow on their label, closed ones a lock over
// their picture; a tap on an open chapter starts its first screen and opens
// the next chapter for the rest of the run. A UFO flies across once.
class SelectionScene : public Screen<SelectionScene> {
public:
    static constexpr std::string_view kScreenName = "SelectionScene";
    static constexpr int kChapterCount = 5;

    // Which chapters are open on this screen, for the whole run.
    static inline bool scene1Played = true;
    static inline bool scene2Played = false;
    static inline bool scene3Played = false;
    static inline bool scene4Played = false;
    static inline bool scene5Played = false;

    // Only the first chapter open (the main menu does this each time it is made).
    static void resetChapterFlags();
    // Opens chapters 1 to `level` when the level is 1 to 5; any other level
    // changes nothing. Flags are only ever raised here.
    static void openChaptersFromLevel(int level);
    // The flag of chapter 1 to 5.
    static bool& chapterFlag(int chapter);

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;
    void ShowAd();

private:
    void createBackdrop();
    void createChapterPictures();
    void createLocks();
    void createLabelsAndGlows();
    void startChapter(int chapter);

    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* ufo = nullptr;
    engine::Sprite* glass = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* chapterPictures[kChapterCount] = {};
    // Locks over chapters 2 to 5; null where the chapter is open.
    engine::Sprite* chapterLocks[kChapterCount - 1] = {};
};
