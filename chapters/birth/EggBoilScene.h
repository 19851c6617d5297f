#pragma once

#include <vector>

#include "app/LoopedEffects.h"
#include "app/Screen.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

// Egg boiling, a kitchen preparation. Guided by a bobbing arrow, the child
// turns the stove knob on, picks an egg from the tray that slides in, starts
// the cooker's six-second countdown with its green button, stops it with the
// red one, turns the knob off and taps the boiled egg, which cracks open; the
// peeled egg lands in a bowl and the screen returns to the kitchen.
class EggBoilScene : public Screen<EggBoilScene> {
public:
    static constexpr std::string_view kScreenName = "EggBoilScene";
    static constexpr int kTrayEggCount = 12;
    static constexpr int kBoilingSeconds = 6;

    bool init() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void enableTouchOnTray();
    void enableTouchOnGreenLight();
    void setTime(float dt);
    void setEggZorder();
    void enableTouchOnEgg();
    void goToKitchenScene();

private:
    void createCooker();
    void createTray();
    void createTimerAndBowl();
    void turnKnobOn();
    void turnKnobOff();
    void pressGreenButton();
    void pressRedButton();
    void pickTrayEgg(int index);
    void crackEgg();
    void endBoiling();

    bool knobUsed = false;
    bool knobOffEnabled = false;
    bool trayEnabled = false;
    bool greenEnabled = false;
    bool redEnabled = false;
    bool eggEnabled = false;
    int secondsLeft = 0;
    unsigned boilingSoundId = 0;
    LoopedEffects loops;
    std::vector<engine::Sprite*> trayEggList;
    std::vector<engine::Sprite*> markerList;

    engine::Sprite* background = nullptr;
    engine::Sprite* stoveFireOff = nullptr;
    engine::Sprite* stoveFireOn = nullptr;
    engine::Sprite* cookerBack = nullptr;
    engine::Sprite* water = nullptr;
    engine::Sprite* potEgg = nullptr;
    engine::Sprite* waterSurface = nullptr;
    engine::Sprite* ripples = nullptr;
    engine::Sprite* cooker = nullptr;
    engine::Sprite* lid = nullptr;
    engine::Sprite* knobOff = nullptr;
    engine::Sprite* knobOn = nullptr;
    engine::Sprite* redLight = nullptr;
    engine::Sprite* greenLight = nullptr;
    engine::Sprite* redButton = nullptr;
    engine::Sprite* redButtonPressed = nullptr;
    engine::Sprite* greenButton = nullptr;
    engine::Sprite* greenButtonPressed = nullptr;
    engine::Sprite* eggTray = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::Label* timerLabel = nullptr;
    engine::Sprite* firstGlow = nullptr;
    engine::Sprite* secondGlow = nullptr;
    engine::Sprite* eggShell = nullptr;
    engine::Sprite* bowlBack = nullptr;
    engine::Sprite* peeledEgg = nullptr;
    engine::Sprite* bowlFront = nullptr;
};
