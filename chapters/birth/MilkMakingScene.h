#pragma once

#include <vector>

#include "app/Screen.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// Milk bottle making, a kitchen preparation. In three taps the child spoons
// milk powder into the bottle, pours hot water from the kettle and puts the
// cap on; the screen then returns to the kitchen with the bottle full.
class MilkMakingScene : public Screen<MilkMakingScene> {
public:
    static constexpr std::string_view kScreenName = "MilkMakingScene";

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void playWaterSound();
    void enableCap();
    void goToKitchenScene();

private:
    void createLayout();
    void spoonPowder();
    void pourWater();
    void capBottle();

    bool powderUsed = false;
    bool kettleEnabled = false;
    bool capEnabled = false;
    unsigned waterSoundId = 0;

    engine::Sprite* background = nullptr;
    engine::Sprite* bottleBack = nullptr;
    engine::Sprite* pouringKettle = nullptr;
    engine::Sprite* waterStream = nullptr;
    engine::Sprite* bottleMilk = nullptr;
    engine::Sprite* bottleMiddle = nullptr;
    engine::Sprite* bottleCap = nullptr;
    engine::Sprite* kettle = nullptr;
    engine::Sprite* fallingPowder = nullptr;
    engine::Sprite* splash = nullptr;
    engine::Sprite* bottleFront = nullptr;
    engine::Sprite* milkPowderTin = nullptr;
    engine::Sprite* tinSpoon = nullptr;
    engine::Sprite* flyingSpoon = nullptr;
    engine::Sprite* tippingSpoon = nullptr;
};
