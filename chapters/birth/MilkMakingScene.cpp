#include "chapters/birth/MilkMakingScene.h"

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

namespace {

constexpr engine::Vec2 kBottlePosition{191.67f, 201.56f};
constexpr engine::Vec2 kKettleRestPosition{511.67f, 207.19f};
constexpr engine::Vec2 kPouringPosition{361.67f, 380.62f};
constexpr engine::Vec2 kFlyingSpoonStart{549.17f, 324.38f};
constexpr engine::Vec2 kTippingSpoonPosition{285.83f, 371.25f};

}  // namespace

bool MilkMakingScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    createLayout();
    setTouchEnabled(true);
    return true;
}

// The bottle's back, milk, middle layer and front sandwich the powder and
// the splash; the kettle waits off to the right.
void MilkMakingScene::createLayout() {
    background = addSprite(this, "MilkMaking/bg.png", {320, 480});
    bottleBack = addSprite(this, "MilkMaking/bottle3.png", kBottlePosition);
    pouringKettle = addSprite(this, "MilkMaking/kettle2.png", kPouringPosition);
    pouringKettle->setOpacity(0);
    waterStream = addSprite(pouringKettle, "MilkMaking/waterLayer.png", {22.5f, 96.56f});
    waterStream->setAnchorPoint({1, 1});
    waterStream->setScaleY(0);
    bottleMilk = addSprite(this, "MilkMaking/bottle4.png", {190.83f, 133.12f});
    bottleMilk->setAnchorPoint({0.5f, 0.1f});
    bottleMilk->setScaleY(0);
    bottleMiddle = addSprite(this, "MilkMaking/bottle2.png", kBottlePosition);
    bottleCap = addSprite(this, "MilkMaking/bottleCap.png", {81.67f, 180.94f});
    kettle = addSprite(this, "MilkMaking/kettle1.png", {795, 202.5f});
    fallingPowder = addSprite(this, "MilkMaking/powder.png", {203.33f, 335.62f});
    fallingPowder->setOpacity(0);
    splash = addSprite(this, "MilkMaking/splash.png", {187.5f, 161.25f});
    splash->setOpacity(0);
    bottleFront = addSprite(this, "MilkMaking/bottle1.png", kBottlePosition);
    milkPowderTin = addSprite(this, "MilkMaking/milkpowder.png", {472.5f, 210.94f});
    milkPowderTin->runAction(pulse(0.5f, 1.1f));
    tinSpoon = addSprite(milkPowderTin, "MilkMaking/spoon3.png", {244.17f, 240});
    flyingSpoon = addSprite(this, "MilkMaking/spoon2.png", kFlyingSpoonStart);
    flyingSpoon->setVisible(false);
    tippingSpoon = addSprite(this, "MilkMaking/spoon1.png", kTippingSpoonPosition);
    tippingSpoon->setOpacity(0);
}

// The tests run in order on every touch; each that hits plays the tap sound.
void MilkMakingScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    if (!powderUsed && milkPowderTin->getBoundingBox().containsPoint(point)) {
        preparation::playTapSound();
        spoonPowder();
    }
    if (kettleEnabled && kettle->getBoundingBox().containsPoint(point)) {
        preparation::playTapSound();
        pourWater();
    }
    if (capEnabled && bottleCap->getBoundingBox().containsPoint(point)) {
        preparation::playTapSound();
        capBottle();
    }
}

// The spoon leaves the tin, tips its powder into the bottle and goes back;
// the tin then slides off and the kettle slides in (4.1 s to 4.7 s).
void MilkMakingScene::spoonPowder() {
    powderUsed = true;
    milkPowderTin->stopAllActions();
    milkPowderTin->setScale(1);
    tinSpoon->runAction(
        engine::Sequence::create({hidden(), engine::DelayTime::create(3.75f), shown()}));
    flyingSpoon->setVisible(true);
    flyingSpoon->runAction(
        engine::Sequence::create({engine::MoveTo::create(1.25f, kTippingSpoonPosition), hidden()}));
    tippingSpoon->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.25f), shown(), engine::DelayTime::create(1.25f),
         engine::MoveTo::create(1.25f, kFlyingSpoonStart), hidden()}));
    fallingPowder->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.25f), shown(),
                                  engine::MoveTo::create(1.25f, {186.67f, 150}), hidden()}));
    bottleMiddle->runAction(engine::Sequence::create({engine::DelayTime::create(2.5f), hidden()}));
    milkPowderTin->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.75f), engine::MoveTo::create(0.25f, {800, 207.19f})}));
    kettle->runAction(pulse(0.5f, 1.1f));
    kettle->runAction(engine::Sequence::create(
        {engine::DelayTime::create(4.1f), engine::MoveTo::create(0.6f, kKettleRestPosition)}));
    kettleEnabled = true;
}

// The kettle flies over the bottle and tips; its pouring picture and the
// stream take over while the milk rises, then it goes back and the cap
// starts to pulse.
void MilkMakingScene::pourWater() {
    kettleEnabled = false;
    kettle->stopAllActions();
    kettle->setScale(1);
    kettle->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1, kPouringPosition), engine::RotateTo::create(0.2f, -30), hidden(),
         engine::CallFunc::create(this, &MilkMakingScene::playWaterSound),
         engine::DelayTime::create(2), shown(), engine::RotateTo::create(0.2f, 0),
         engine::MoveTo::create(1, kKettleRestPosition), engine::DelayTime::create(0.3f),
         engine::CallFunc::create(this, &MilkMakingScene::enableCap)}));
    pouringKettle->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.2f), shown(), engine::DelayTime::create(2), hidden()}));
    waterStream->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.2f), engine::ScaleTo::create(0.7f, 1),
         engine::DelayTime::create(1.5f), engine::ScaleTo::create(0.2f, 1, 0)}));
    splash->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.9f), shown(),
                                  engine::DelayTime::create(0.1f), engine::FadeOut::create(1.3f)}));
    bottleMilk->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.9f), engine::ScaleTo::create(1.5f, 1)}));
    // The bottle is counted as made only when the kitchen is reached (in
    // goToKitchenScene): a back key from here on must not leave the kitchen
    // showing a full bottle that was never counted.
    KitchenScene::eggFlag1 = true;
}

// A second tap during the flight starts it again; only the flight that
// completes opens the kitchen.
void MilkMakingScene::capBottle() {
    bottleCap->stopAllActions();
    reorderChild(bottleCap, 2);
    bottleCap->setScale(1);
    bottleCap->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.4f, {193.33f, 308.44f}),
         engine::CallFunc::create(this, &MilkMakingScene::goToKitchenScene)}));
}

void MilkMakingScene::playWaterSound() {
    waterSoundId = engine::Engine::current()->audio().playEffect("sounds/Water Pour.wav", false);
}

void MilkMakingScene::enableCap() {
    engine::Engine::current()->audio().stopEffect(waterSoundId);
    bottleCap->runAction(pulse(0.5f, 1.15f));
    capEnabled = true;
}

// The new kitchen is built from the flag set here: it shows the full bottle.
void MilkMakingScene::goToKitchenScene() {
    KitchenScene::milkFlag = true;
    preparation::countPreparationAndOpenKitchen();
}

// Back to the kitchen, leaving its variables as they are.
void MilkMakingScene::onBackKey() {
    preparation::openKitchen();
}
