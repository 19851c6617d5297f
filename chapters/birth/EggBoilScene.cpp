#include "chapters/birth/EggBoilScene.h"

#include <cstdio>
#include <string>

#include "app/SoundEffects.h"
#include "app/SpritePlacement.h"
#include "chapters/birth/BirthActions.h"
#include "chapters/birth/KitchenScene.h"
#include "chapters/birth/PreparationSteps.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Label.h"

namespace {

constexpr engine::Vec2 kCookerPosition{290.83f, 382.5f};
constexpr engine::Vec2 kKnobPosition{284.17f, 159.38f};
constexpr engine::Vec2 kTrayRestPosition{186.67f, 658.12f};
constexpr engine::Vec2 kTrayShakePosition{166.67f, 658.12f};
constexpr engine::Vec2 kEggAbovePot{273.33f, 547.5f};
constexpr engine::Vec2 kEggInPot{288.33f, 405.94f};
constexpr engine::Vec2 kBowlInPlace{94.17f, 320.62f};
constexpr engine::Vec2 kArrowAtKnob{195.83f, 153.75f};
constexpr engine::Vec2 kArrowAtKnobAway{226.67f, 153.75f};
constexpr float kEffectsVolumeWhileBoiling = 0.7f;
constexpr float kEffectsVolumeNormal = 1.0f;

// The hit markers over the tray's eggs, for the tray at its resting place:
// the first six over its three left columns, the last six over its three
// right columns, each column an upper and a lower egg. They stay put while
// the tray shakes.
constexpr engine::Vec2 kMarkerPositions[EggBoilScene::kTrayEggCount] = {
    {59.17f, 721.56f},  {59.17f, 668.12f},  {106.67f, 721.56f}, {106.67f, 668.12f},
    {155.83f, 721.56f}, {155.83f, 668.12f}, {208.33f, 721.56f}, {208.33f, 668.12f},
    {255, 721.56f},     {255, 668.12f},     {313.33f, 721.56f}, {313.33f, 668.12f},
};

// Minutes and seconds as "0M : SS": a zero before the minutes, and before
// the seconds up to 9.
std::string countdownText(int seconds) {
    char text[32];
    const int minutes = seconds / 60;
    const int secondsPart = seconds % 60;
    std::snprintf(text, sizeof text, secondsPart > 9 ? "0%d : %d" : "0%d : 0%d", minutes,
                  secondsPart);
    return text;
}

engine::AudioEngine& audio() {
    return engine::Engine::current()->audio();
}

}  // namespace

bool EggBoilScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    createCooker();
    createTray();
    createTimerAndBowl();
    setTouchEnabled(true);
    secondsLeft = kBoilingSeconds;
    return true;
}

// The stove and the cooker's layers, drawn over one another at its centre;
// the knob and the cooker's two buttons.
void EggBoilScene::createCooker() {
    background = addSprite(this, "EggBoil/bg.png", {320, 480});
    stoveFireOff = addSprite(this, "EggBoil/fireOff.png", kCookerPosition);
    stoveFireOn = addSprite(this, "EggBoil/fireOn.png", kCookerPosition);
    stoveFireOn->setVisible(false);
    cookerBack = addSprite(this, "EggBoil/cookerBackLayer.png", kCookerPosition, 1);
    water = addSprite(this, "EggBoil/water.png", kCookerPosition, 2);
    // Placed when an egg is picked from the tray.
    potEgg = engine::Sprite::create("EggBoil/egg1.png");
    addChild(potEgg, 2);
    potEgg->setVisible(false);
    waterSurface = addSprite(this, "EggBoil/water1.png", kCookerPosition, 2);
    ripples = addSprite(this, "EggBoil/ripples.png", kCookerPosition, 2);
    ripples->setOpacity(0);
    cooker = addSprite(this, "EggBoil/cooker.png", kCookerPosition, 2);
    lid = addSprite(this, "EggBoil/cap.png", kCookerPosition, 2);
    knobOff = addSprite(this, "EggBoil/button2.png", kKnobPosition);
    knobOff->setVisible(false);
    knobOn = addSprite(this, "EggBoil/button1.png", kKnobPosition);
    knobOn->runAction(pulse(0.5f, 1.25f));
    redLight = addSprite(this, "EggBoil/redOn.png", kCookerPosition, 2);
    redLight->setVisible(false);
    greenLight = addSprite(this, "EggBoil/greenOn.png", kCookerPosition, 2);
    greenLight->setVisible(false);
    redButton = addSprite(this, "EggBoil/cookerbutton.png", {231.67f, 318.75f}, 2);
    redButtonPressed = addSprite(this, "EggBoil/cookebuttonSelector.png", {231.67f, 318.75f}, 2);
    redButtonPressed->setVisible(false);
    greenButton = addSprite(this, "EggBoil/cookerbutton.png", {340, 318.75f}, 2);
    greenButtonPressed = addSprite(this, "EggBoil/cookebuttonSelector.png", {340, 318.75f}, 2);
    greenButtonPressed->setVisible(false);
}

// The tray waits off to the left with its twelve eggs, all on one spot of
// it; the twelve markers over their places, and the arrow at the knob.
void EggBoilScene::createTray() {
    eggTray = addSprite(this, "EggBoil/EggTray/eggTray.png", {-200.83f, 658.12f}, 1);
    trayEggList.reserve(kTrayEggCount);
    markerList.reserve(kTrayEggCount);
    for (int number = 1; number <= kTrayEggCount; ++number) {
        char picture[64];
        std::snprintf(picture, sizeof picture, "EggBoil/EggTray/%d.png", number);
        engine::Sprite* const egg = addSprite(eggTray, picture, {177.5f, 57.81f}, 3);
        egg->setTag(number);
        trayEggList.push_back(egg);
    }
    for (int number = 1; number <= kTrayEggCount; ++number) {
        engine::Sprite* const marker =
            addSprite(this, "characterGirl/particle.png", kMarkerPositions[number - 1], 3);
        marker->setVisible(false);
        marker->setScale(1.3f);
        marker->setTag(number);
        markerList.push_back(marker);
    }
    arrow = addSprite(this, "common/arrow.png", kArrowAtKnob, 2);
    arrow->setRotation(-90);
    arrow->runAction(bob(kArrowAtKnob, kArrowAtKnobAway, 0.3f));
}

// The countdown label and the two glows over the cooker, then the shell,
// the peeled egg and the bowl that waits off to the left.
void EggBoilScene::createTimerAndBowl() {
    timerLabel = engine::Label::createWithBMFont("common/timerfont.fnt", "00 : 05");
    timerLabel->setPosition(286.5f, 369.06f);
    addChild(timerLabel, 10);
    timerLabel->setScale(0.7f);
    timerLabel->setVisible(false);
    firstGlow = addSprite(this, "common/wound.png", {286.67f, 453.44f}, 1);
    firstGlow->setScaleX(4);
    firstGlow->setScale(0);
    secondGlow = addSprite(this, "common/wound.png", {286.67f, 453.44f}, 1);
    secondGlow->setScaleX(4);
    secondGlow->setScale(0);
    eggShell = addSprite(this, "EggBoil/brokenEgg.png", {103.33f, 295.31f}, 2);
    eggShell->setVisible(false);
    bowlBack = addSprite(this, "KitchenScene/Egg/eggBowlBack.png", {-51.67f, 329.06f}, 2);
    peeledEgg = addSprite(this, "EggBoil/boilEgg.png", {100.83f, 298.12f}, 2);
    peeledEgg->setVisible(false);
    bowlFront = addSprite(this, "KitchenScene/Egg/eggBowl.png", {-51.67f, 329.06f}, 2);
}

// The tests run in order on every touch; each that hits plays the tap sound.
void EggBoilScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    if (!knobUsed && knobOn->isVisible() && knobOn->getBoundingBox().containsPoint(point))
        turnKnobOn();
    if (knobOffEnabled && knobOff->isVisible() && knobOff->getBoundingBox().containsPoint(point))
        turnKnobOff();
    if (greenEnabled && greenButton->isVisible() &&
        greenButton->getBoundingBox().containsPoint(point)) {
        pressGreenButton();
    }
    if (redEnabled && redButton->isVisible() && redButton->getBoundingBox().containsPoint(point))
        pressRedButton();
    if (trayEnabled) {
        // Every marker is tested: two that hold the point both drop an egg.
        for (int index = 0; index < kTrayEggCount; ++index) {
            if (markerList[index]->getBoundingBox().containsPoint(point))
                pickTrayEgg(index);
        }
    }
    if (eggEnabled && potEgg->getBoundingBox().containsPoint(point))
        crackEgg();
}

// The fire comes on; the lid slides off to the right and the tray slides in.
void EggBoilScene::turnKnobOn() {
    preparation::playTapSound();
    arrow->setVisible(false);
    arrow->stopAllActions();
    knobUsed = true;
    knobOff->setVisible(true);
    knobOn->setVisible(false);
    knobOn->stopAllActions();
    stoveFireOff->setVisible(false);
    stoveFireOn->setVisible(true);
    eggTray->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.5f, kTrayRestPosition),
         engine::CallFunc::create(this, &EggBoilScene::enableTouchOnTray)}));
    lid->runAction(engine::MoveTo::create(0.3f, {450.83f, 381.56f}));
}

// The fire goes out; the lid is lifted aside while the egg is lifted out of
// the pot and set down at the left, where it waits to be cracked.
void EggBoilScene::turnKnobOff() {
    preparation::playTapSound();
    arrow->setVisible(false);
    arrow->stopAllActions();
    knobOffEnabled = false;
    knobOff->setVisible(false);
    knobOff->stopAllActions();
    knobOn->setVisible(true);
    stoveFireOff->setVisible(true);
    stoveFireOn->setVisible(false);
    firstGlow->setVisible(false);
    lid->runAction(engine::Sequence::create({engine::MoveTo::create(0.3f, {451, 382}),
                                             engine::DelayTime::create(1.7f),
                                             engine::MoveTo::create(0.3f, kCookerPosition)}));
    waterSurface->runAction(shown());
    potEgg->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1, kEggAbovePot),
         engine::CallFunc::create(this, &EggBoilScene::setEggZorder),
         engine::MoveTo::create(1, {89.17f, 295.31f}),
         engine::CallFunc::create(this, &EggBoilScene::enableTouchOnEgg)}));
}

// The boiling starts: the countdown shows and ticks every second, the
// boiling loops at a lower effects volume and the glows grow from 2 s.
void EggBoilScene::pressGreenButton() {
    preparation::playTapSound();
    greenButton->setVisible(false);
    greenButtonPressed->setVisible(true);
    greenLight->setVisible(true);
    greenEnabled = false;
    arrow->stopAllActions();
    arrow->setVisible(false);
    timerLabel->setVisible(true);
    schedule(&EggBoilScene::setTime, 1);
    audio().setEffectsVolume(kEffectsVolumeWhileBoiling);
    boilingSoundId = loops.play("sounds/Boiling Water.wav");
    for (engine::Sprite* glow : {firstGlow, secondGlow}) {
        glow->runAction(engine::Sequence::create(
            {engine::DelayTime::create(2), engine::ScaleTo::create(4, 4, 1)}));
    }
}

// The green button comes back up; the arrow moves to the knob, which
// pulses to be turned off.
void EggBoilScene::pressRedButton() {
    preparation::playTapSound();
    redEnabled = false;
    redButton->setVisible(false);
    redButtonPressed->setVisible(true);
    redLight->setVisible(true);
    greenButtonPressed->setVisible(false);
    greenButton->setVisible(true);
    greenLight->setVisible(false);
    arrow->stopAllActions();
    arrow->setVisible(true);
    arrow->setRotation(-90);
    arrow->setPosition(kArrowAtKnob);
    arrow->runAction(bob(kArrowAtKnob, kArrowAtKnobAway, 0.3f));
    knobOff->runAction(pulse(0.5f, 1.25f));
    knobOffEnabled = true;
}

// The egg under marker `index` drops into the pot: from the right half of
// the tray straight in (1.5 s), from the left half over the pot first (2 s).
// Then the water surface closes over it, the lid goes back on and the tray
// leaves.
void EggBoilScene::pickTrayEgg(int index) {
    preparation::playTapSound();
    trayEnabled = false;
    eggTray->stopAllActions();
    trayEggList[index]->setVisible(false);
    potEgg->setVisible(true);
    const bool fromRightHalf = index >= kTrayEggCount / 2;
    const float dropTime = fromRightHalf ? 1.5f : 2;
    if (fromRightHalf) {
        potEgg->setPosition(265.83f, 629.06f);
        potEgg->runAction(engine::MoveTo::create(1.5f, kEggInPot));
    } else {
        potEgg->setPosition(123.33f, 622.5f);
        potEgg->runAction(engine::Sequence::create(
            {engine::MoveTo::create(1, kEggAbovePot), engine::MoveTo::create(1, kEggInPot)}));
    }
    waterSurface->runAction(
        engine::Sequence::create({engine::DelayTime::create(dropTime), hidden()}));
    lid->runAction(engine::Sequence::create(
        {engine::DelayTime::create(dropTime), engine::MoveTo::create(0.3f, kCookerPosition),
         engine::CallFunc::create(this, &EggBoilScene::enableTouchOnGreenLight)}));
    eggTray->runAction(engine::Sequence::create(
        {engine::DelayTime::create(dropTime), engine::MoveTo::create(0.5f, {-201, 659})}));
}

// The boiled egg cracks: the shell falls off the bottom of the screen while
// the peeled egg is tossed up and lands in the bowl that slides in; 1.4 s
// later the kitchen.
void EggBoilScene::crackEgg() {
    preparation::playTapSound();
    eggEnabled = false;
    potEgg->stopAllActions();
    potEgg->setVisible(false);
    playEffectOnce("sounds/Egg Crack.mp3");
    eggShell->setVisible(true);
    peeledEgg->setVisible(true);
    peeledEgg->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::MoveTo::create(0.5f, {96.67f, 471.56f}),
         engine::RotateTo::create(0.2f, 90), engine::MoveTo::create(0.5f, {96.67f, 348.75f})}));
    eggShell->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::MoveTo::create(2, {85.83f, -84.69f})}));
    eggShell->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.3f, 10)));
    bowlFront->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::MoveTo::create(1, kBowlInPlace)}));
    bowlBack->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::MoveTo::create(1, kBowlInPlace),
         engine::DelayTime::create(0.2f),
         engine::CallFunc::create(this, &EggBoilScene::goToKitchenScene)}));
    reorderChild(bowlFront, 2);
    // The egg counts as boiled only once the kitchen is reached (in
    // goToKitchenScene): a back key before then must not leave the kitchen
    // showing a boiled egg that was never counted.
    KitchenScene::eggFlag1 = true;
}

void EggBoilScene::enableTouchOnTray() {
    trayEnabled = true;
    std::vector<engine::FiniteTimeAction*> shakes;
    for (int shake = 0; shake < 3; ++shake) {
        shakes.push_back(engine::MoveTo::create(0.3f, kTrayShakePosition));
        shakes.push_back(engine::MoveTo::create(0.3f, kTrayRestPosition));
    }
    shakes.push_back(engine::DelayTime::create(0.2f));
    eggTray->runAction(engine::RepeatForever::create(engine::Sequence::create(shakes)));
}

void EggBoilScene::enableTouchOnGreenLight() {
    arrow->setVisible(true);
    arrow->setRotation(90);
    arrow->setPosition(421.67f, 317.81f);
    arrow->runAction(bob({421.67f, 317.81f}, {393.33f, 317.81f}, 0.2f));
    greenEnabled = true;
}

// One second of boiling. The countdown ends at 0, or below: a second
// countdown started from 0 (the green button armed twice, by two markers
// that both held a tap) ends on its first tick instead of running on.
void EggBoilScene::setTime(float /*dt*/) {
    --secondsLeft;
    if (secondsLeft <= 0)
        endBoiling();
    timerLabel->setString(countdownText(secondsLeft));
}

// The time is up: the boiling stops and the arrow points at the red button.
void EggBoilScene::endBoiling() {
    audio().setEffectsVolume(kEffectsVolumeNormal);
    loops.stop(boilingSoundId);
    secondsLeft = 0;
    unscheduleAllCallbacks();
    timerLabel->setVisible(false);
    arrow->setVisible(true);
    arrow->setRotation(-90);
    arrow->setPosition(146.67f, 317.81f);
    arrow->runAction(bob({146.67f, 317.81f}, {180.83f, 317.81f}, 0.2f));
    redEnabled = true;
}

void EggBoilScene::setEggZorder() {
    reorderChild(potEgg, 3);
}

void EggBoilScene::enableTouchOnEgg() {
    potEgg->runAction(pulse(0.5f, 1.15f));
    eggEnabled = true;
}

// The new kitchen is built from the flag set here: it shows the egg in its bowl.
void EggBoilScene::goToKitchenScene() {
    KitchenScene::eggFlag = true;
    preparation::countPreparationAndOpenKitchen();
}

// Back to the kitchen, leaving its variables as they are.
void EggBoilScene::onBackKey() {
    preparation::openKitchen();
}

// Left while boiling (by the back key), the boiling loop stops and the
// effects volume comes back to normal, as when the countdown ends.
void EggBoilScene::onExit() {
    if (loops.isPlaying(boilingSoundId))
        audio().setEffectsVolume(kEffectsVolumeNormal);
    loops.stopPlaying();
    Layer::onExit();
}
