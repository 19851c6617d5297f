#pragma once

#include <vector>

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// The college chapter's title card. After 5 s the college picture and its
// text are in and a pulsing book appears; a tap on the book opens the tool
// matching game. Asks for the "mid" interstitial.
class CollegeIntroScene : public Screen<CollegeIntroScene> {
public:
    static constexpr std::string_view kScreenName = "CollegeIntroScene";
    static constexpr float kBookShowsAfter = 5;

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;
    void ShowAd();

private:
    engine::Size winSize;
    engine::Sprite* introPicture = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* collegeText = nullptr;
    engine::Sprite* book = nullptr;
};
