#pragma once

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Sprite;
}  // namespace engine

// The birth chapter's title card: the mother and her newborn, the title
// dropping in. Asks for the "main" interstitial and moves on to the bath
// after 4 s; taps cannot skip it.
class BirthScene : public Screen<BirthScene> {
public:
    static constexpr std::string_view kScreenName = "BirthScene";
    static constexpr float kCardDuration = 4;

    bool init() override;

    void onBackKey() override;
    void ShowAd();
    void changeScene();

private:
    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* momEyes = nullptr;
    engine::Sprite* hair = nullptr;
    engine::Sprite* babyFeeding = nullptr;
    engine::Sprite* babyFeeding2 = nullptr;
    engine::Sprite* babyNormal = nullptr;
    engine::Sprite* babyExpression = nullptr;
    engine::Sprite* title = nullptr;
};
