#pragma once

#include <array>
#include <vector>

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class ParticleSystem;
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine

// The cloth roll choice, the first task of the job chapter: ten rolls of
// cloth in a strip that scrolls sideways; a tap on a roll lays that crumpled
// cloth out in the middle with a sparkle and offers the next arrow to the
// ironing screen. The colour picked is kept for the screens that follow.
class TailorScene : public Screen<TailorScene> {
public:
    static constexpr std::string_view kScreenName = "TailorScene";
    static constexpr int kRollCount = 10;

    // The colour number of the roll picked last, 1 to 10; kept across visits.
    static int colorSelected;

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void ShowAd();
    void showRoll(int colour);
    void showParticle();
    void showParticle1();

private:
    void createRollStrip();
    void createRolls();

    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* rollStrip = nullptr;
    engine::ScrollView* scrollView = nullptr;
    std::array<engine::Sprite*, kRollCount> rollList = {};
    engine::Sprite* pickedCloth = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::ParticleSystem* firstSparkle = nullptr;
    engine::ParticleSystem* secondSparkle = nullptr;
};
