#pragma once

#include <vector>

#include "app/LoopedEffects.h"
#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// Milkshake making, a kitchen preparation. The child drags the banana and
// the grapes into the blender's jug, taps the milk jug that slides in,
// switches the blender on and, once mixed, off; the shake is poured into a
// glass, and a tap on the glass lid returns to the kitchen with the
// milkshake ready.
class MilkShakeMakingScene : public Screen<MilkShakeMakingScene> {
public:
    static constexpr std::string_view kScreenName = "MilkShakeMakingScene";

    bool init() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void playWaterSound();
    void enableOnTouch();
    void enableOffTouch();
    void capOnGlass();
    void goToKitchenScene();

private:
    // Hold state of the banana and the grapes, in their tags.
    enum FruitTag { kOnPlate = 0, kHeld = 1, kInJug = 2 };

    void createBlender();
    void createFruitsAndGlass();
    void pickUpFruit(engine::Sprite* fruit);
    void pourMilk();
    void switchOn();
    void switchOff();
    void closeGlass();
    // Moves a held fruit to the finger; true when it has reached the jug's mouth.
    bool dragFruit(engine::Sprite* fruit, engine::Vec2 point);
    void secondFruitIn();
    void releaseFruit(engine::Sprite* fruit, engine::Vec2 home);
    void pointArrowAtSwitch();

    bool bananaIn = false;
    bool grapesIn = false;
    bool milkEnabled = false;
    bool onEnabled = false;
    bool offEnabled = false;
    bool glassLidEnabled = false;
    bool swishPlayed = false;
    unsigned soundId = 0;
    LoopedEffects loops;

    engine::Sprite* background = nullptr;
    engine::Sprite* blenderBase = nullptr;
    engine::Sprite* onSwitch = nullptr;
    engine::Sprite* offSwitch = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::Sprite* blade = nullptr;
    engine::Sprite* splash = nullptr;
    engine::Sprite* milkLevel = nullptr;
    engine::Sprite* firstFruitInMilk = nullptr;
    engine::Sprite* secondFruitInMilk = nullptr;
    engine::Sprite* thirdFruitInMilk = nullptr;
    engine::Sprite* firstMixingPicture = nullptr;
    engine::Sprite* secondMixingPicture = nullptr;
    engine::Sprite* mixedShake = nullptr;
    engine::Sprite* shakeWhilePouring = nullptr;
    engine::Sprite* shakeLeftInJug = nullptr;
    engine::Sprite* blenderJug = nullptr;
    engine::Sprite* jugLid = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Sprite* banana = nullptr;
    engine::Sprite* grapes = nullptr;
    engine::Sprite* jugMouthMarker = nullptr;
    engine::Sprite* milkJug = nullptr;
    engine::Sprite* pouringMilkJug = nullptr;
    engine::Sprite* milkStream = nullptr;
    engine::Sprite* glassBack = nullptr;
    engine::Sprite* shakeInGlass = nullptr;
    engine::Sprite* shakeStream = nullptr;
    engine::Sprite* glassFront = nullptr;
    engine::Sprite* overlay = nullptr;
    engine::Sprite* glassLid = nullptr;
};
