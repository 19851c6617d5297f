/*
 * Plays the shake preparation as a chain of gated steps: a touch handler checks which boolean
 * flags are up, starts a batch of sprite actions, and a callback or the second fruit raises the
 * flag for the next step. Within a step, pictures run separate sequences that start together and
 * stay in time only through their delays, so changing one duration means adjusting the others. The
 * fruits are dragged rather than tapped, and their hold state lives in the sprite tags, shared by
 * the began, moved and ended handlers. One sound id is passed along from the step that starts a
 * sound to the step that ends it. The last callback sets the kitchen's flags and then opens it.
 */
#include "chapters/birth/MilkShakeMakingScene.h"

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

namespace {

// Shared by the blade, the splash, the jug and the shake pictures inside it, so moving the jug
// means moving them together. The switch, lid and glass coordinates below are separate values and
// don't follow it.
constexpr engine::Vec2 kJugPosition{509.17f, 399.37f};
constexpr engine::Vec2 kJugLidClosed{501.67f, 527.81f};
constexpr engine::Vec2 kJugLidOpen{652.5f, 527.81f};
constexpr engine::Vec2 kSwitchPosition{504.17f, 118.12f};
constexpr engine::Vec2 kArrowHome{444.17f, 114.06f};
constexpr engine::Vec2 kArrowAway{414.17f, 114.06f};
constexpr engine::Vec2 kBananaHome{241.67f, 105.94f};
constexpr engine::Vec2 kGrapesHome{82.5f, 118.12f};
constexpr engine::Vec2 kGlassOffScreen{-104.17f, 174.37f};
// The glass's back, its front and the risen shake all end here, which keeps them aligned after the
// slide.
constexpr engine::Vec2 kGlassInPlace{207.5f, 174.37f};
constexpr engine::Vec2 kPouringPosition{488.33f, 381.56f};
constexpr float kFruitPulse = 1.15f;

// The anchor at the bottom centre makes the position mean the picture's lower edge. Scaling the
// height from 0 to 1 then grows the milk upwards from that edge instead of outwards from its
// middle.
engine::Sprite* addLevelPicture(engine::Node* parent, const char* picture, engine::Vec2 position) {
    engine::Sprite* const sprite = addSprite(parent, picture, position, 1);
    sprite->setAnchorPoint({0.5f, 0});
    return sprite;
}

}  // namespace

bool MilkShakeMakingScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    createBlender();
    createFruitsAndGlass();
    // Touches are switched on after both create methods, because the handlers use the banana,
    // grapes, jugs and switches without null checks.
    setTouchEnabled(true);
    return true;
}

// The blender, and inside its jug the pictures of each stage: the milk
// level, the fruit rising in the milk, the mixing flicker and the shake.
void MilkShakeMakingScene::createBlender() {
    background = addSprite(this, "ShakeMaking/bg.png", {320, 480});
    blenderBase = addSprite(this, "ShakeMaking/juicer.png", {502.5f, 202.5f});
    onSwitch = addSprite(this, "ShakeMaking/juicer1.png", kSwitchPosition);
    offSwitch = addSprite(this, "ShakeMaking/juicer2.png", kSwitchPosition);
    // Both switch pictures sit at the same position and trade visibility, so the touch tests need
    // a flag as well as the picture to know which tap counts.
    offSwitch->setVisible(false);
    arrow = addSprite(this, "common/arrow.png", kArrowHome, 2);
    arrow->setRotation(-90);
    arrow->setOpacity(0);
    blade = addSprite(this, "ShakeMaking/blade.png", kJugPosition);
    splash = addSprite(this, "ShakeMaking/splash.png", kJugPosition, 1);
    splash->setOpacity(0);
    milkLevel = addLevelPicture(this, "ShakeMaking/milk1.png", {500.83f, 323.44f});
    // Starts flat; pourMilk scales it to full height.
    milkLevel->setScaleY(0);
    firstFruitInMilk = addLevelPicture(this, "ShakeMaking/milk2.png", {500.83f, 284.06f});
    firstFruitInMilk->setOpacity(0);
    secondFruitInMilk = addLevelPicture(this, "ShakeMaking/milk3.png", {500.83f, 351.56f});
    secondFruitInMilk->setOpacity(0);
    thirdFruitInMilk = addLevelPicture(this, "ShakeMaking/milk4.png", {500.83f, 393.75f});
    thirdFruitInMilk->setOpacity(0);
    firstMixingPicture = addLevelPicture(this, "ShakeMaking/shake4.png", {500.83f, 323.44f});
    firstMixingPicture->setOpacity(0);
    secondMixingPicture = addLevelPicture(this, "ShakeMaking/shake5.png", {500.83f, 323.44f});
    secondMixingPicture->setOpacity(0);
    mixedShake = addSprite(this, "ShakeMaking/shake1.png", kJugPosition, 1);
    mixedShake->setOpacity(0);
    shakeWhilePouring = addSprite(this, "ShakeMaking/shake2.png", kJugPosition, 1);
    shakeWhilePouring->setOpacity(0);
    shakeLeftInJug = addSprite(this, "ShakeMaking/shake3.png", kJugPosition, 1);
    shakeLeftInJug->setOpacity(0);
    // Created after the milk and shake pictures of the same layer, so that the jug is drawn in
    // front of its contents.
    blenderJug = addSprite(this, "ShakeMaking/jug.png", kJugPosition, 1);
    jugLid = addSprite(this, "ShakeMaking/jugCap.png", kJugLidClosed, 1);
}

// The plate of fruit, the jug's mouth, the milk jug and the glass waiting
// off to the left, and the overlay drawn above everything.
void MilkShakeMakingScene::createFruitsAndGlass() {
    plate = addSprite(this, "ShakeMaking/plate.png", {159.17f, 90.94f});
    banana = addSprite(this, "ShakeMaking/bnana.png", kBananaHome);
    // The tag, not the position, tells the move and end handlers whether this fruit is being
    // dragged.
    banana->setTag(kOnPlate);
    banana->runAction(pulse(0.5f, kFruitPulse));
    grapes = addSprite(this, "ShakeMaking/grapes.png", kGrapesHome);
    grapes->setTag(kOnPlate);
    grapes->runAction(pulse(0.5f, kFruitPulse));
    // Never shown: only its bounding box is used, as the target a dragged fruit has to touch in
    // dragFruit.
    jugMouthMarker = addSprite(this, "characterGirl/particle.png", {508.33f, 600.94f}, 2);
    jugMouthMarker->setVisible(false);
    // Waits beyond the left edge, already pulsing, until secondFruitIn slides it into view.
    milkJug = addSprite(this, "ShakeMaking/milkJug1.png", {-190.83f, 182.81f}, 2);
    milkJug->runAction(pulse(0.5f, kFruitPulse));
    pouringMilkJug = addSprite(this, "ShakeMaking/milkjug2.png", {275.83f, 570.94f}, 2);
    pouringMilkJug->setOpacity(0);
    milkStream = addSprite(this, "ShakeMaking/layer.png", {340.83f, 594.37f});
    milkStream->setAnchorPoint({0, 1});
    milkStream->setOpacity(0);
    // Back, shake, stream and front share layer 1 and are created in this order, which places the
    // shake between the two halves of the glass.
    glassBack = addSprite(this, "ShakeMaking/shakeGlassBack.png", kGlassOffScreen, 1);
    shakeInGlass = addSprite(this, "ShakeMaking/shakeInGlass.png", kGlassOffScreen, 1);
    shakeInGlass->setOpacity(0);
    shakeStream = addSprite(this, "ShakeMaking/shakeLayer.png", {276.67f, 323.44f}, 1);
    shakeStream->setOpacity(0);
    glassFront = addSprite(this, "ShakeMaking/shakeGlass.png", kGlassOffScreen, 1);
    overlay = addSprite(this, "ShakeMaking/2.png", {405.83f, 412.19f}, 20);
    overlay->setRotation(-7);
}

// The tests run in order on every touch.
void MilkShakeMakingScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    if (!bananaIn && banana->getBoundingBox().containsPoint(point))
        pickUpFruit(banana);
    if (!grapesIn && grapes->getBoundingBox().containsPoint(point))
        pickUpFruit(grapes);
    if (milkEnabled && milkJug->getBoundingBox().containsPoint(point))
        pourMilk();
    // switchOn reveals the off switch under the same finger, but offEnabled stays false until the
    // mixing ends, so one touch can't start and stop the blender.
    if (onEnabled && onSwitch->isVisible() && onSwitch->getBoundingBox().containsPoint(point))
        switchOn();
    if (offEnabled && offSwitch->isVisible() && offSwitch->getBoundingBox().containsPoint(point))
        switchOff();
    // glassLid is null until capOnGlass creates it; the flag, raised there afterwards, is what
    // keeps this test from using a null pointer.
    if (glassLidEnabled && glassLid->getBoundingBox().containsPoint(point))
        closeGlass();
}

// The fruit stops pulsing and is held; the jug opens for it.
void MilkShakeMakingScene::pickUpFruit(engine::Sprite* fruit) {
    preparation::playTapSound();
    // Layer 2 lifts the fruit over the jug and its lid, both in layer 1, while it is carried.
    reorderChild(fruit, 2);
    fruit->stopAllActions();
    // The pulse may have been stopped part-way, for example at 1.1, so the scale is put back by
    // hand.
    fruit->setScale(1);
    fruit->setTag(kHeld);
    jugLid->runAction(engine::MoveTo::create(0.3f, kJugLidOpen));
}

// The milk jug pours into the blender; the milk rises with the fruit in it,
// and the lid closing calls for the on switch (2.35 s).
void MilkShakeMakingScene::pourMilk() {
    preparation::playTapSound();
    milkEnabled = false;
    milkJug->stopAllActions();
    milkJug->setScale(1);
    jugLid->runAction(engine::MoveTo::create(0.3f, kJugLidOpen));
    // Both drop below layer 1, so the stream passes behind the jug's front instead of over it.
    reorderChild(pouringMilkJug, 0);
    reorderChild(milkStream, 0);
    milkJug->runAction(
        engine::Sequence::create({engine::MoveTo::create(0.4f, {275.83f, 570.94f}), hidden()}));
    // Takes over when the moving jug arrives at 0.4 s, pours until 2.2 s and then leaves to the
    // left. The stream below uses the same two delays and must change with it.
    pouringMilkJug->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.4f), shown(), engine::DelayTime::create(1.8f),
         engine::MoveTo::create(0.6f, {-200, 570.94f})}));
    milkStream->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.4f), shown(), engine::DelayTime::create(1.8f), hidden()}));
    splash->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.4f), shown(), engine::DelayTime::create(0.4f), hidden()}));
    // The milk grows from 0.55 s to 1.15 s, when the first fruit picture appears. That one rises
    // until 1.75 s, when the second takes over; the third starts at 2.28 s, slightly before the
    // second has finished at 2.35 s.
    milkLevel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.55f),
         engine::CallFunc::create(this, &MilkShakeMakingScene::playWaterSound),
         engine::ScaleTo::create(0.6f, 1)}));
    firstFruitInMilk->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.15f), shown(),
                                  engine::MoveTo::create(0.6f, {500.83f, 337.5f})}));
    secondFruitInMilk->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.75f), shown(),
                                  engine::MoveTo::create(0.6f, {500.83f, 384.38f})}));
    thirdFruitInMilk->runAction(
        engine::Sequence::create({engine::DelayTime::create(2.28f), shown(),
                                  engine::MoveTo::create(0.6f, {500.83f, 419.06f})}));
    // Closes from 2.05 s to 2.35 s. Its callback also ends the pouring sound begun at 0.55 s, so
    // the sound lasts 1.8 s.
    jugLid->runAction(engine::Sequence::create(
        {engine::DelayTime::create(2.05f), engine::MoveTo::create(0.3f, kJugLidClosed),
         engine::CallFunc::create(this, &MilkShakeMakingScene::enableOnTouch)}));
}

// The blender runs: the two mixing pictures flicker out of step while the
// mixed shake fades in over 3.5 s.
void MilkShakeMakingScene::switchOn() {
    preparation::playTapSound();
    soundId = engine::Engine::current()->audio().playEffect("sounds/Mixer Blender.wav", false);
    onEnabled = false;
    onSwitch->setVisible(false);
    offSwitch->setVisible(true);
    arrow->stopAllActions();
    arrow->setOpacity(0);
    // This picture has a 0.6 s cycle and the other a 0.7 s one. The first shows at 0.5, 1.1 and
    // 1.7 s, the second at 0.6, 1.3 and 2.0 s, so they drift apart instead of alternating evenly.
    firstMixingPicture->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), shown(), engine::DelayTime::create(0.1f), hidden()})));
    secondMixingPicture->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.6f), shown(), engine::DelayTime::create(0.1f), hidden()})));
    // The end of the fade is what permits switching off; until then taps on the off switch do
    // nothing.
    mixedShake->runAction(engine::Sequence::create(
        {engine::FadeIn::create(3.5f),
         engine::CallFunc::create(this, &MilkShakeMakingScene::enableOffTouch)}));
}

// The blender stops and its jug pours the shake into the glass that slides
// in; the shake rising in the glass calls for the glass lid (1.5 s).
void MilkShakeMakingScene::switchOff() {
    preparation::playTapSound();
    loops.stop(soundId);
    offEnabled = false;
    arrow->stopAllActions();
    arrow->setOpacity(0);
    // The on switch is visible again but can't restart the blender, since onEnabled was cleared in
    // switchOn and nothing raises it again after this.
    onSwitch->setVisible(true);
    offSwitch->setVisible(false);
    milkLevel->setVisible(false);
    firstFruitInMilk->setVisible(false);
    secondFruitInMilk->setVisible(false);
    thirdFruitInMilk->setVisible(false);
    // The flicker may stop while its picture is shown, so visibility is turned off too, whatever
    // opacity was left.
    firstMixingPicture->stopAllActions();
    firstMixingPicture->setVisible(false);
    secondMixingPicture->stopAllActions();
    secondMixingPicture->setVisible(false);
    blade->setVisible(false);

    glassFront->runAction(engine::MoveTo::create(0.4f, kGlassInPlace));
    glassBack->runAction(engine::MoveTo::create(0.4f, kGlassInPlace));
    // The jug is tipped at 0.4 s, pours until 1.5 s, is upright at 1.7 s and back at 1.9 s. The
    // stream, the pouring shake and the shake left in the jug take their delays from these
    // moments.
    blenderJug->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.2f, kPouringPosition), engine::RotateTo::create(0.2f, -30),
         engine::CallFunc::create(this, &MilkShakeMakingScene::playWaterSound),
         engine::DelayTime::create(1.1f), engine::RotateTo::create(0.2f, 0),
         engine::MoveTo::create(0.2f, kJugPosition)}));
    shakeStream->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.4f), shown(), engine::DelayTime::create(1.1f), hidden()}));
    // Placed at the pouring spot at once, unseen, because it only appears at 0.4 s when the jug
    // has arrived there and tilted.
    shakeWhilePouring->setPosition(kPouringPosition);
    shakeWhilePouring->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.4f), shown(), engine::RotateTo::create(0, -30),
         engine::DelayTime::create(1.1f), engine::RotateTo::create(0.2f, 0), hidden()}));
    shakeLeftInJug->runAction(engine::Sequence::create({engine::DelayTime::create(1.9f), shown()}));
    // The lid vanishes at 0.2 s, is moved to the right in no time while unseen, reappears at 2.1
    // s, just after the jug has returned, and slides shut by 2.4 s.
    jugLid->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), hidden(), engine::MoveTo::create(0, {571.67f, 527.81f}),
         engine::DelayTime::create(1.9f), shown(), engine::MoveTo::create(0.3f, kJugLidClosed)}));
    // Travels unseen to a point 30.93 below its final place, appears at 0.4 s, waits until 0.9 s
    // and rises until 1.5 s. The callback then stops the pouring sound together with the stream.
    shakeInGlass->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.4f, {207.5f, 143.44f}), shown(), engine::DelayTime::create(0.5f),
         engine::MoveTo::create(0.6f, kGlassInPlace),
         engine::CallFunc::create(this, &MilkShakeMakingScene::capOnGlass)}));
    mixedShake->setVisible(false);
    grapes->setVisible(false);
    banana->setVisible(false);
}

// The lid settles on the glass; 0.8 s later the kitchen.
void MilkShakeMakingScene::closeGlass() {
    preparation::playTapSound();
    // Cleared first so that a second tap can't restart the flight or count the preparation twice.
    glassLidEnabled = false;
    // Ends both the slide-in and the pulse, as the lid can be tapped while still arriving.
    glassLid->stopAllActions();
    glassLid->setScale(1);
    glassLid->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.6f, {227.5f, 297.81f}), engine::DelayTime::create(0.2f),
         engine::CallFunc::create(this, &MilkShakeMakingScene::goToKitchenScene)}));
}

// A held fruit follows the finger; in the jug's mouth it drops in, and the
// second fruit in brings the milk jug.
void MilkShakeMakingScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    // dragFruit comes last in the condition because it moves the sprite; the tests before it keep
    // a resting or dropped fruit from following the finger.
    if (banana->getTag() == kHeld && !bananaIn && dragFruit(banana, point)) {
        bananaIn = true;
        // Leaving kHeld here makes onTouchesEnded ignore the fruit, so lifting the finger doesn't
        // send it back to the plate.
        banana->setTag(kInJug);
        reorderChild(banana, 0);
        banana->setRotation(90);
        // Falls turned on its side, then is straightened and shifted to its resting place by two
        // zero-length steps.
        banana->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.8f, {529.17f, 380.62f}), engine::RotateTo::create(0, 0),
             engine::MoveTo::create(0, {505, 357.19f})}));
        // Each fruit sets its own flag before looking at the other's, so secondFruitIn runs once
        // whichever goes in first.
        if (grapesIn)
            secondFruitIn();
    }
    if (grapes->getTag() == kHeld && !grapesIn && dragFruit(grapes, point)) {
        grapesIn = true;
        grapes->setTag(kInJug);
        reorderChild(grapes, 0);
        grapes->runAction(engine::MoveTo::create(0.8f, {488.33f, 367.5f}));
        if (bananaIn)
            secondFruitIn();
    }
}

// The swish plays on the first move of each drag.
bool MilkShakeMakingScene::dragFruit(engine::Sprite* fruit, engine::Vec2 point) {
    fruit->setPosition(point);
    if (!swishPlayed) {
        swishPlayed = true;
        playEffectOnce("sounds/Swoosh.wav");
    }
    // Touching boxes are enough; the fruit needn't lie wholly inside the marker.
    if (!fruit->getBoundingBox().intersectsRect(jugMouthMarker->getBoundingBox()))
        return false;
    swishPlayed = false;
    return true;
}

// The jug closes, the plate leaves and the milk jug arrives.
void MilkShakeMakingScene::secondFruitIn() {
    // The 0.8 s wait matches the fall of the fruit, so the lid doesn't shut before it has landed.
    jugLid->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.8f), engine::MoveTo::create(0.3f, kJugLidClosed)}));
    plate->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.8f), engine::MoveTo::create(0.3f, {-170.83f, 90.94f})}));
    milkJug->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.8f), engine::MoveTo::create(0.3f, {190.83f, 204.37f})}));
    // Raised at once although the jug arrives between 0.8 s and 1.1 s; until it slides in it is
    // out of the finger's reach.
    milkEnabled = true;
}

void MilkShakeMakingScene::onTouchesEnded(const std::vector<engine::Touch*>& /*touches*/) {
    if (banana->getTag() == kHeld)
        releaseFruit(banana, kBananaHome);
    if (grapes->getTag() == kHeld)
        releaseFruit(grapes, kGrapesHome);
}

// A fruit let go before the jug's mouth flies back to the plate and pulses
// again; the jug closes.
void MilkShakeMakingScene::releaseFruit(engine::Sprite* fruit, engine::Vec2 home) {
    // Cancels an opening still in progress, which would otherwise pull the lid against the closing
    // move below.
    jugLid->stopAllActions();
    swishPlayed = false;
    fruit->stopAllActions();
    fruit->setTag(kOnPlate);
    fruit->runAction(engine::MoveTo::create(0.3f, home));
    jugLid->runAction(engine::MoveTo::create(0.3f, kJugLidClosed));
    // Runs alongside the flight home, since one changes the scale and the other the position. A
    // fruit can be caught again in mid-air: pickUpFruit stops both.
    fruit->runAction(pulse(0.5f, kFruitPulse));
    reorderChild(fruit, 0);
}

void MilkShakeMakingScene::playWaterSound() {
    // Serves the milk and the shake alike. The loop doesn't end by itself: enableOnTouch stops it
    // after the milk, capOnGlass after the shake.
    soundId = loops.play("sounds/Water Pour.wav");
}

void MilkShakeMakingScene::enableOnTouch() {
    loops.stop(soundId);
    pointArrowAtSwitch();
    onEnabled = true;
}

void MilkShakeMakingScene::enableOffTouch() {
    loops.stop(soundId);
    offEnabled = true;
    pointArrowAtSwitch();
}

void MilkShakeMakingScene::pointArrowAtSwitch() {
    // One arrow serves both switches, as they share a position. switchOn and switchOff stop it and
    // make it transparent again.
    arrow->setOpacity(255);
    arrow->runAction(bob(kArrowHome, kArrowAway, 0.2f));
}

void MilkShakeMakingScene::capOnGlass() {
    loops.stop(soundId);
    glassLid = addSprite(this, "ShakeMaking/glassCap.png", {743.33f, 140.31f}, 2);
    // Slide and pulse run together, so the lid already beckons on its way in from the right.
    glassLid->runAction(engine::MoveTo::create(0.4f, {328.33f, 140.31f}));
    glassLid->runAction(pulse(0.5f, 1.15f));
    glassLidEnabled = true;
}

void MilkShakeMakingScene::goToKitchenScene() {
    KitchenScene::milksakeFlag = true;
    // eggFlag1 is raised only if eggFlag is already set. Both flags are written before the call
    // below, which opens the kitchen.
    if (KitchenScene::eggFlag)
        KitchenScene::eggFlag1 = true;
    preparation::countPreparationAndOpenKitchen();
}

// Back to the kitchen, leaving its variables as they are.
void MilkShakeMakingScene::onBackKey() {
    preparation::openKitchen();
}

// The pouring loop may still play when the screen is left by its back key.
void MilkShakeMakingScene::onExit() {
    loops.stopPlaying();
    Layer::onExit();
}
