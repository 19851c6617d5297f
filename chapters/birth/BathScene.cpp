/*
 * Runs the bath as a chain of touch-driven steps: shampoo, sponge, shower, soap, shower again,
 * towel, then the arrow to the kitchen. Each step sets the flag the next one checks, so a bath
 * thing touched before its turn is not picked up. Touch began marks a thing as held through its
 * tag, touch moved drags it and does its work, and touch ended sends it back. The two foam lists
 * carry the progress: scrubbing and rubbing fill them, and a rinse ends only once delayed
 * call-backs have emptied them. The girl's mood is a stack of face pictures switched by opacity,
 * which nearly every handler changes.
 */
#include "chapters/birth/BathScene.h"

#include <algorithm>

#include "app/FrameAnimation.h"
#include "app/SpritePlacement.h"
#include "chapters/birth/BirthActions.h"
#include "chapters/birth/HitAreas.h"
#include "chapters/birth/KitchenScene.h"
#include "engine/Engine.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shell/BirthScene.h"

namespace {

constexpr engine::Vec2 kGirlPosition{324.17f, 554.06f};
constexpr engine::Vec2 kSpongeHome{81.67f, 627.19f};
constexpr engine::Vec2 kSoapHome{81.67f, 524.06f};
// Where the soap is put back: a little below where it was laid out.
constexpr engine::Vec2 kSoapReturn{81.67f, 524.01f};
constexpr engine::Vec2 kShowerHome{242.5f, 306.25f};

// The arrow's three places, each bobbing towards the left.
constexpr engine::Vec2 kArrowAtShampoo{211.67f, 761.25f};
constexpr engine::Vec2 kArrowAtSponge{211.67f, 638.44f};
constexpr engine::Vec2 kArrowAtSoap{211.67f, 507.19f};
// With this offset the arrow beside the shampoo swings between x 211.67 and x 158.33, at an
// unchanged height.
constexpr float kArrowBobLeft = 53.34f;
constexpr float kArrowBobSeconds = 0.35f;

// Tags of the things that can be carried. Move handlers act only on kHeld; kPutBack means a touch
// end sent the thing home; kPhaseOver marks a finished step, so the touch end that follows does
// not put the thing back a second time.
constexpr int kHeld = 1;
constexpr int kPutBack = 0;
constexpr int kPhaseOver = 2;

// Higher values draw in front. A held sponge or soap at 10 covers the shampoo foam at 8 and the
// soap foam at 2, while faces raised to 9 show over both foams but stay behind the held soap.
constexpr int kHeldZ = 10;
constexpr int kShampooFoamZ = 8;
constexpr int kSoapFoamZ = 2;
constexpr int kFacesOverFoamZ = 9;

// Only a first allocation for each list, not a limit. The limits are checked in scrubHead and
// rubBody before a foam is added.
constexpr size_t kFoamListCapacity = 100;

constexpr float kPutBackSeconds = 0.3f;
constexpr float kRinsedFoamFade = 0.7f;
constexpr float kRinsedFoamLinger = 1;

constexpr char kTapSound[] = "sounds/abcd.mp3";
constexpr char kCrySound[] = "sounds/Baby Cry.wav";
constexpr char kGiggleSound[] = "sounds/Baby Giggle.wav";
constexpr char kShowerSound[] = "sounds/shower.wav";
constexpr char kSwooshSound[] = "sounds/Swoosh.wav";
// The end of the shampoo rinse plays this path, which has no folder.
constexpr char kRootSwooshSound[] = "Swoosh.wav";

engine::AudioEngine& audio() {
    return engine::Engine::current()->audio();
}

engine::Vec2 bobbedLeft(engine::Vec2 place) {
    return {place.x - kArrowBobLeft, place.y};
}

}  // namespace

// The order matters: the shower must exist before showParticle hangs the spray on it, and touches
// are turned on last because the handlers use the sprites without null checks.
bool BathScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();

    createGirl();
    createBathThings();
    createShowerAndTowel();
    createToysAndArrow();

    loops.play("sounds/Toy Chime1.wav");
    spongeCallCount = 0;
    showParticle();
    setTouchEnabled(true);
    return true;
}

// All the faces lie at the same place as the girl, so an expression is chosen by setting one face
// to opacity 255 and the others to 0. Only the normal face starts opaque.
void BathScene::createGirl() {
    background = addSprite(this, "bathroom/bg.png", {320, 480});
    girl = addSprite(this, "bathroom/characterGirl/girl.png", kGirlPosition);
    normalFace = addSprite(this, "bathroom/characterGirl/normal.png", kGirlPosition);
    normalFace->setOpacity(255);
    afraidFace = addSprite(this, "bathroom/characterGirl/afraid.png", kGirlPosition);
    afraidFace->setOpacity(0);
    smileFace = addSprite(this, "bathroom/characterGirl/smile.png", kGirlPosition);
    smileFace->setOpacity(0);
    cryFace = addSprite(this, "bathroom/characterGirl/cry.png", kGirlPosition);
    cryFace->setOpacity(0);
    closedEyes = addSprite(this, "bathroom/characterGirl/closeEyes.png", kGirlPosition);
    closedEyes->setOpacity(0);
    // A blink every 1.7 s.
    closedEyes->runAction(blink());
}

// The pouring bottle and the drop start transparent and wait for tapShampoo. Only the shampoo
// bottle pulses, since it is the first thing to be touched.
void BathScene::createBathThings() {
    shampooBottle = addSprite(this, "bathroom/shampoo.png", {81.67f, 766.88f});
    shampooBottle->runAction(pulse(0.75f));
    soap = addSprite(this, "bathroom/soap.png", kSoapHome);
    sponge = addSprite(this, "bathroom/sponge.png", kSpongeHome);
    pouringShampooBottle = addSprite(this, "bathroom/shampoo1.png", {259.17f, 756.56f});
    pouringShampooBottle->setOpacity(0);
    shampooDrop = addSprite(this, "bathroom/shampooDrop.png", {305, 696.25f});
    shampooDrop->setOpacity(0);
    bathWater = addSprite(this, "bathroom/waterBubble.png", {327.5f, 375.94f});
    // The hit areas for the head and the body are what the sponge and the soap must overlap to
    // make foam; the girl's own picture is not tested.
    headArea = addHitArea(this, {50, 60}, {314, 685.5f}, 13);
    bodyArea = addHitArea(this, {120, 80}, {332.33f, 491.44f}, 13);
    shampooFoamList.reserve(kFoamListCapacity);
    soapFoamList.reserve(kFoamListCapacity);
}

void BathScene::createShowerAndTowel() {
    shower = addSprite(this, "bathroom/shower.png", kShowerHome, 20);
    // The anchor near the top left corner is the point that follows the finger when the shower is
    // dragged, so the rest of the picture hangs below it and to its right.
    shower->setAnchorPoint({0.1f, 0.9f});
    // A child of the shower, so it moves along with it. It is never shown: its bounding box,
    // enlarged eight times, serves rinseFoams as the reach of the water.
    waterArea = addSprite(shower, "bathroom/1.png", {-19.17f, 278.13f});
    waterArea->setScale(8);
    waterArea->setVisible(false);
    waterDrops = addSprite(this, "bathroom/waterDrops.png", {325, 546.25f}, 10);
    waterDrops->setOpacity(0);
    towel = addSprite(this, "bathroom/towel.png", {579.17f, 548.44f}, 5);
    // The empty stand lies exactly where the folded towel hangs, so unfoldTowel can swap the two
    // by visibility alone.
    towelStand = addSprite(this, "bathroom/stand.png", {579.17f, 548.44f}, 5);
    towelStand->setVisible(false);
    openTowel = addSprite(this, "bathroom/openTowel.png", {475.83f, 431.25f}, 10);
    openTowel->setVisible(false);
    nextArrow = addSprite(this, "common/next.png", {579.17f, 800}, 15);
    nextArrow->setVisible(false);
}

void BathScene::createToysAndArrow() {
    firstToy = addSprite(this, "bathroom/toy1.png", {86.67f, 392.81f}, 10);
    firstToy->runAction(bob({86.67f, 392.81f}, {86.67f, 412.81f}, 1));
    secondToy = addSprite(this, "bathroom/toy2.png", {462.5f, 351.56f}, 10);
    secondToy->runAction(bob({462.5f, 351.56f}, {351.67f, 351.56f}, 9));
    thirdToy = addSprite(this, "bathroom/toy3.png", {487.5f, 385.31f}, 10);
    thirdToy->runAction(bob({487.5f, 385.31f}, {487.5f, 392.31f}, 1));
    giggleArea = addHitArea(this, {200, 40}, {311.5f, 416.44f}, 13);

    // The frames must be in the cache before the sprite is made from one of them by name on the
    // next step.
    engine::Engine::current()->spriteFrameCache().addSpriteFramesWithFile(
        "bathroom/ToyAnimation.plist");
    fourthToy = engine::Sprite::createWithSpriteFrameName("toy4a1.png");
    fourthToy->setPosition(517.5f, 853.12f);
    addChild(fourthToy, 15);
    fourthToy->runAction(engine::RepeatForever::create(Animation("toy4a%d.png", 3, 0.8f)));

    arrow = addSprite(this, "common/arrow.png", kArrowAtShampoo, 2);
    arrow->setRotation(90);
    arrow->runAction(bob(kArrowAtShampoo, bobbedLeft(kArrowAtShampoo), kArrowBobSeconds));
}

// The shower's spray: made once, silent until the shower is used.
void BathScene::showParticle() {
    showerSpray = engine::ParticleSystem::create("particles/showerParticle.plist");
    // This position is in the shower's space, so the spray follows the shower without any code in
    // the move handlers.
    showerSpray->setPosition(30.83f, 268.75f);
    shower->addChild(showerSpray);
    // From here on, the values replace those loaded from the particle file.
    showerSpray->setScale(0.29f);
    showerSpray->setStartSize(3);
    showerSpray->setEndSize(50);
    showerSpray->setEmissionRate(600);
    showerSpray->setGravity({0, -700});
    showerSpray->setRadialAccel(500);
    showerSpray->setRotation(60);
    showerSpray->stopSystem();
}

// Leaving by the back key stops no sound in onBackKey itself; the loops are ended here.
void BathScene::onExit() {
    loops.stopPlaying();
    Layer::onExit();
}

// ---- touch began: every test runs, in this order

void BathScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    // Only the first touch of the event counts. The tests do not exclude one another, so one point
    // can set off several of them, for example where a thing lies over the giggle area.
    const engine::Vec2 point = touches.front()->getLocation();
    tapShampoo(point);
    pickUpSponge(point);
    pickUpShowerForShampoo(point);
    pickUpShowerForSoap(point);
    pickUpSoap(point);
    unfoldTowel(point);
    pickUpOpenTowel(point);
    tapGiggleArea(point);
    tapNextArrow(point);
}

// Works once. For one second the standing bottle is hidden, the pouring one is shown and the drop
// falls; when the drop arrives, enableSponge opens the next step.
void BathScene::tapShampoo(engine::Vec2 point) {
    if (shampooUsed || !contains(shampooBottle, point))
        return;
    playTapSound();
    hideArrow();
    shampooUsed = true;
    // A pulse stopped midway leaves the bottle at some in-between size, so the scale is set back
    // to 1. The other pick-ups do the same.
    shampooBottle->stopAllActions();
    shampooBottle->setScale(1);
    shampooBottle->runAction(steps({hidden(), delay(1), shown()}));
    pouringShampooBottle->runAction(steps({shown(), delay(1), hidden()}));
    shampooDrop->runAction(steps({shown(), engine::MoveTo::create(1, {317.5f, 645.62f}),
                                  engine::CallFunc::create(this, &BathScene::enableSponge)}));
    sponge->runAction(pulse(0.75f));
}

void BathScene::pickUpSponge(engine::Vec2 point) {
    if (!spongeEnabled || !contains(sponge, point))
        return;
    playTapSound();
    hideArrow();
    reorderChild(sponge, kHeldZ);
    sponge->setTag(kHeld);
    // This ends the pulse and also a move home that is still running, which would otherwise pull
    // the sponge away from the finger.
    sponge->stopAllActions();
    sponge->setScale(1);
}

// At most one of the two shower flags is on at a time: the first rinse clears its own flag before
// the soap can be used, and the soap is what sets the other.
void BathScene::pickUpShowerForShampoo(engine::Vec2 point) {
    if (!showerForShampoo || !contains(shower, point))
        return;
    takeShower();
}

void BathScene::pickUpShowerForSoap(engine::Vec2 point) {
    if (!showerForSoap || !contains(shower, point))
        return;
    takeShower();
    cryFace->setOpacity(0);
}

// She is afraid of the shower in the hand.
void BathScene::takeShower() {
    playTapSound();
    shower->stopAllActions();
    shower->setScale(1);
    shower->setTag(kHeld);
    normalFace->setOpacity(0);
    afraidFace->setOpacity(255);
}

void BathScene::pickUpSoap(engine::Vec2 point) {
    if (!soapEnabled || !contains(soap, point))
        return;
    playTapSound();
    hideArrow();
    soap->setTag(kHeld);
    soap->stopAllActions();
    soap->setScale(1);
    reorderChild(soap, kHeldZ);
}

// The next test in onTouchesBegan is pickUpOpenTowel, so a point that also lies on the open towel
// picks it up within the same touch.
void BathScene::unfoldTowel(engine::Vec2 point) {
    if (!towelEnabled || !contains(towel, point))
        return;
    playTapSound();
    towel->stopAllActions();
    towel->setScale(1);
    towel->setVisible(false);
    towelStand->setVisible(true);
    openTowel->setVisible(true);
    towelEnabled = false;
    openTowelEnabled = true;
}

void BathScene::pickUpOpenTowel(engine::Vec2 point) {
    if (!openTowelEnabled || !contains(openTowel, point))
        return;
    playTapSound();
    openTowel->setTag(kHeld);
    normalFace->setOpacity(0);
    smileFace->setOpacity(255);
}

// The bath water makes her giggle in every phase.
void BathScene::tapGiggleArea(engine::Vec2 point) {
    if (!contains(giggleArea, point))
        return;
    // Stopping the previous giggle first keeps quick taps from piling up sounds.
    audio().stopEffect(tapGiggleId);
    tapGiggleId = audio().playEffect(kGiggleSound, false);
    normalFace->setOpacity(0);
    smileFace->setOpacity(255);
    // This tag only records that the water was tapped, for endGiggle; it is not a held state, and
    // it is not cleared again.
    giggleArea->setTag(1);
}

// The arrow becomes visible only when dryBody has finished, so this check keeps the scene from
// being left early by a touch on its place.
void BathScene::tapNextArrow(engine::Vec2 point) {
    if (!nextArrow->isVisible() || !contains(nextArrow, point))
        return;
    loops.stopAll();
    audio().playEffect("sounds/sparkle.wav", false);
    showParticle1();
    engine::Engine::current()->director().replaceScene(KitchenScene::scene());
}

// ---- touch moved

void BathScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    // As in touch began, every handler is called, and each one returns at once unless its own
    // thing is held and its step is open.
    scrubHead(point);
    rubBody(point);
    rinseShampoo(point);
    rinseSoap(point);
    dryBody(point);
}

// One shampoo foam a move over the head; the hundredth calls the shower.
void BathScene::scrubHead(engine::Vec2 point) {
    if (sponge->getTag() != kHeld || !spongeEnabled)
        return;
    // The sponge follows the finger everywhere, but only a move that overlaps the head makes foam
    // or changes her face.
    sponge->setPosition(point);
    if (!overlaps(sponge, headArea))
        return;
    normalFace->setOpacity(0);
    cryFace->setOpacity(255);
    // The flag lets the cry start once per hold instead of on every move; putSpongeBack clears it.
    // Any cry still known by cryId is stopped first, because the sponge and the soap share that
    // id.
    if (!spongeCrying) {
        loops.stop(cryId);
        spongeCrying = true;
        cryId = loops.play(kCrySound);
    }
    if (shampooFoamList.size() >= kMostShampooFoams)
        return;
    shampooFoamList.emplace_back(addSprite(this, "bathroom/shampooFoam.png", point, kShampooFoamZ));
    // Testing for equality starts the pulse once. The list only grows until the rinse begins, so
    // it passes this size a single time, and more foam may still be added up to the limit.
    if (shampooFoamList.size() == kShampooFoamsToRinse) {
        shampooDrop->setOpacity(0);
        shower->runAction(pulse(0.9f));
        showerForShampoo = true;
    }
}

// One soap foam a move over the body; the first closes her eyes, the
// two-hundredth calls the shower.
void BathScene::rubBody(engine::Vec2 point) {
    if (soap->getTag() != kHeld || !soapEnabled)
        return;
    soap->setPosition(point);
    if (!overlaps(soap, bodyArea))
        return;
    if (!soapCrying) {
        loops.stop(cryId);
        soapCrying = true;
        cryId = loops.play(kCrySound);
    }
    normalFace->setOpacity(0);
    cryFace->setOpacity(255);
    if (soapFoamList.size() >= kMostSoapFoams)
        return;
    soapFoamList.emplace_back(addSprite(this, "bathroom/soapFoam.png", point, kSoapFoamZ));
    if (soapFoamList.size() == kSoapFoamsToRinse) {
        shower->runAction(pulse(0.9f));
        showerForSoap = true;
    }
    // This comes after the limit check, but the first foam already gets here, so the eyes close at
    // the start of the rubbing.
    if (!eyesClosed)
        closeEyes();
}

// Her eyes stay shut under the soap: the faces rise above the soap foam and
// the blink stops with the eyes closed.
void BathScene::closeEyes() {
    engine::logMessage("eyesFlag");
    eyesClosed = true;
    reorderChild(afraidFace, kFacesOverFoamZ);
    reorderChild(normalFace, kFacesOverFoamZ);
    reorderChild(cryFace, kFacesOverFoamZ);
    reorderChild(closedEyes, kFacesOverFoamZ);
    // The blink is paused before the eyes are made opaque, so that it cannot change them again.
    // rinseSoap resumes it.
    closedEyes->pauseActions();
    closedEyes->setOpacity(255);
}

// The end of the rinse is noticed only during a move with the shower in hand. If the last foam
// leaves while the finger rests or the shower is back in its place, the step is finished by the
// next such move.
void BathScene::rinseShampoo(engine::Vec2 point) {
    if (shower->getTag() != kHeld || !showerForShampoo)
        return;
    shower->setPosition(point);
    // The spray is inactive at the first move after each pick-up, so this branch runs once per
    // hold. From then on the sponge can no longer be picked up or make foam.
    if (!showerSpray->isActive()) {
        spongeEnabled = false;
        startSpray();
    }
    rinseFoams(shampooFoamList, &BathScene::removeShampoo);
    // Foams already hit stay listed until their call-back runs, so the list becomes empty about
    // 1.7 s after the last one was hit, not at once.
    if (!shampooFoamList.empty())
        return;
    loops.stop(showerId);
    showerForShampoo = false;
    sendShowerHome();
    soapEnabled = true;
    soap->runAction(pulse(0.75f));
    // hideArrow stopped the earlier bob when the sponge was picked up, so the new one is the only
    // action moving the arrow.
    arrow->setPosition(kArrowAtSoap);
    arrow->setVisible(true);
    arrow->runAction(bob(kArrowAtSoap, bobbedLeft(kArrowAtSoap), kArrowBobSeconds));
    audio().playEffect(kRootSwooshSound, false);
}

// Works like rinseShampoo, with the same wait for an empty list, but first closes the soap step
// and ends by preparing the towel.
void BathScene::rinseSoap(engine::Vec2 point) {
    if (shower->getTag() != kHeld || !showerForSoap)
        return;
    // The soap lying in its place is done with once the shower comes.
    if (soap->getTag() == kPutBack) {
        engine::logMessage("soapFlagFalse");
        soapEnabled = false;
        // The new tag makes this block run only once, on the first move of the rinse. The afraid
        // face set by takeShower is left showing.
        soap->setTag(kPhaseOver);
        soap->runAction(engine::MoveTo::create(kPutBackSeconds, kSoapReturn));
        normalFace->setOpacity(0);
        cryFace->setOpacity(0);
        closedEyes->setOpacity(0);
        closedEyes->resumeActions();
    }
    shower->setPosition(point);
    if (!showerSpray->isActive())
        startSpray();
    rinseFoams(soapFoamList, &BathScene::removeSoap);
    if (!soapFoamList.empty())
        return;
    loops.stop(showerId);
    playSwoosh();
    // Full opacity is also the starting count for dryBody, which takes one off for each move over
    // the drops.
    waterDrops->setOpacity(255);
    showerForSoap = false;
    sendShowerHome();
    reorderChild(normalFace, 0);
    reorderChild(cryFace, 0);
    reorderChild(closedEyes, 0);
    towelEnabled = true;
    towel->runAction(pulse(0.75f));
}

// A rinse is over: the shower goes back to its place for good.
void BathScene::sendShowerHome() {
    shower->setTag(kPhaseOver);
    normalFace->setOpacity(255);
    afraidFace->setOpacity(0);
    shower->runAction(engine::MoveTo::create(kPutBackSeconds, kShowerHome));
    showerSpray->stopSystem();
}

void BathScene::startSpray() {
    showerSpray->resetSystem();
    // The previous loop is stopped before its id is overwritten, since showerId is the only handle
    // on it.
    loops.stop(showerId);
    showerId = loops.play(kShowerSound);
}

// A foam under the water (in the shower's own space) vanishes at once; it
// leaves the list, and the scene, 1.7 s later.
void BathScene::rinseFoams(const std::vector<engine::RefPtr<engine::Sprite>>& foams,
                           void (BathScene::*removeFoam)(engine::Node*)) {
    // The box is in the shower's space, being that of a child, so each foam's position is
    // converted into that space before the test.
    const engine::Rect water = waterArea->getBoundingBox();
    for (auto foam = foams.rbegin(); foam != foams.rend(); ++foam) {
        const engine::Vec2 inShower = shower->convertToNodeSpace((*foam)->getPosition());
        // An opacity other than 255 marks a foam that was already hit. Without this check each
        // further move would start another fade and removal on it.
        if (!water.containsPoint(inShower) || (*foam)->getOpacity() != 255)
            continue;
        (*foam)->setOpacity(0);
        (*foam)->runAction(
            steps({engine::FadeOut::create(kRinsedFoamFade), delay(kRinsedFoamLinger),
                   engine::CallFuncN::create(this, removeFoam)}));
    }
}

// 255 moves over the drops dry them, one step of opacity each; the next one
// ends the bath.
void BathScene::dryBody(engine::Vec2 point) {
    if (openTowel->getTag() != kHeld || !openTowelEnabled)
        return;
    openTowel->setPosition(point);
    if (!overlaps(openTowel, waterDrops))
        return;
    if (!towelGiggling) {
        towelGiggling = true;
        towelGiggleId = audio().playEffect(kGiggleSound, false);
    }
    // The check for more than 0 keeps the subtraction from wrapping round to 255. From 255, the
    // 255th move reaches 0 and returns, and the 256th goes on to the end of the step.
    if (waterDrops->getOpacity() > 0) {
        waterDrops->setOpacity(static_cast<uint8_t>(waterDrops->getOpacity() - 1));
        return;
    }
    audio().stopEffect(towelGiggleId);
    towelGiggling = false;
    openTowelEnabled = false;
    // With this tag and the cleared flag, putOpenTowelDown ignores the touch end that follows.
    openTowel->setTag(kPhaseOver);
    openTowel->setVisible(false);
    smileFace->setOpacity(0);
    normalFace->setOpacity(255);
    nextArrow->setVisible(true);
    nextArrow->runAction(nextArrowPulse());
}

// ---- touch ended

void BathScene::onTouchesEnded(const std::vector<engine::Touch*>& /*touches*/) {
    // The touches are not looked at: the end of any finger's touch puts back whatever is held.
    putSpongeBack();
    putShowerBack();
    putSoapBack();
    putOpenTowelDown();
    endGiggle();
}

// Unlike putSoapBack, this does not check the enabled flag, so a held sponge goes home even if its
// step has closed meanwhile.
void BathScene::putSpongeBack() {
    if (sponge->getTag() != kHeld)
        return;
    spongeCrying = false;
    loops.stop(cryId);
    playSwoosh();
    sponge->setTag(kPutBack);
    sponge->runAction(engine::MoveTo::create(kPutBackSeconds, kSpongeHome));
    normalFace->setOpacity(255);
    cryFace->setOpacity(0);
}

// A rinse may be broken off: the foams left and the shower flag are kept, so picking the shower up
// again carries on where it stopped.
void BathScene::putShowerBack() {
    if (shower->getTag() != kHeld)
        return;
    loops.stop(showerId);
    playSwoosh();
    shower->setTag(kPutBack);
    shower->runAction(engine::MoveTo::create(kPutBackSeconds, kShowerHome));
    showerSpray->stopSystem();
    normalFace->setOpacity(255);
    afraidFace->setOpacity(0);
    cryFace->setOpacity(0);
}

// The closed eyes stay shut when the soap is put back.
void BathScene::putSoapBack() {
    if (soap->getTag() != kHeld || !soapEnabled)
        return;
    loops.stop(cryId);
    soapCrying = false;
    playSwoosh();
    engine::logMessage("soapEnd");
    soap->setTag(kPutBack);
    // Stops whatever the soap is still running, so that only the move home changes its position.
    soap->stopAllActions();
    soap->runAction(engine::MoveTo::create(kPutBackSeconds, kSoapReturn));
    normalFace->setOpacity(255);
    cryFace->setOpacity(0);
}

// The towel stays where it was let go, and the drops keep the opacity reached so far, so drying
// can go on from there.
void BathScene::putOpenTowelDown() {
    if (openTowel->getTag() != kHeld || !openTowelEnabled)
        return;
    openTowel->setTag(kPutBack);
    normalFace->setOpacity(255);
    smileFace->setOpacity(0);
    audio().stopEffect(towelGiggleId);
    towelGiggling = false;
}

// Once the bath water has been tapped, every touch end brings back her
// normal face.
void BathScene::endGiggle() {
    if (giggleArea->getTag() != 1)
        return;
    normalFace->setOpacity(255);
    smileFace->setOpacity(0);
}

void BathScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(BirthScene::scene());
}

// ---- call-backs

// The shampoo drop has landed on her head: the sponge may scrub it.
void BathScene::enableSponge() {
    // Only the first call since init has any effect, so the sponge and the arrow cannot be set
    // going twice.
    ++spongeCallCount;
    if (spongeCallCount != 1)
        return;
    spongeEnabled = true;
    arrow->setPosition(kArrowAtSponge);
    arrow->setVisible(true);
    arrow->runAction(bob(kArrowAtSponge, bobbedLeft(kArrowAtSponge), kArrowBobSeconds));
}

// Runs at the end of a rinsed foam's actions. The foam must leave the list as well as the scene,
// since rinseShampoo waits for the list to be empty.
void BathScene::removeShampoo(engine::Node* foam) {
    std::erase_if(shampooFoamList, [foam](const auto& listed) { return listed.get() == foam; });
    foam->removeFromParent();
}

void BathScene::removeSoap(engine::Node* foam) {
    std::erase_if(soapFoamList, [foam](const auto& listed) { return listed.get() == foam; });
    foam->removeFromParent();
}

void BathScene::showParticle1() {
    engine::ParticleSystem* const stars = engine::ParticleSystem::create("particles/star.plist");
    stars->setPosition(winSize.width / 2, winSize.height / 2);
    stars->setScale(1.4f);
    stars->setLife(2);
    addChild(stars);
}

engine::Animate* BathScene::Animation(const char* pattern, int frameCount, float delayPerFrame) {
    return frameAnimation(pattern, frameCount, delayPerFrame);
}

// ---- small steps shared by the handlers

void BathScene::playTapSound() {
    audio().playEffect(kTapSound, false);
}

void BathScene::playSwoosh() {
    audio().playEffect(kSwooshSound, false);
}

void BathScene::hideArrow() {
    // The bob must be stopped as well as hidden, because the arrow is later moved to a new place
    // and given a new bob.
    arrow->stopAllActions();
    arrow->setVisible(false);
}
