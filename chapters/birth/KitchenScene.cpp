/*
 * Builds the kitchen from static flags, then drives it by touch: a touch opens a preparation
 * screen or marks an item as held, moves drag it and start a feeding when it reaches the mouth,
 * and letting go sends it home. Every pick-up raises `busy`, which drops once the item is back or
 * fed, so one item is in play at a time. A feeding is a set of parallel action sequences timed
 * from a common start. It turns touches off and relies on its last call-back, `enableTissueTouch`
 * or `stopExpression`, to turn them on again.
 */
#include "chapters/birth/KitchenScene.h"

#include <algorithm>

#include "app/FrameAnimation.h"
#include "app/Host.h"
#include "app/Progress.h"
#include "app/SpritePlacement.h"
#include "chapters/birth/BirthActions.h"
#include "chapters/birth/EggBoilScene.h"
#include "chapters/birth/HitAreas.h"
#include "chapters/birth/MilkMakingScene.h"
#include "chapters/birth/MilkShakeMakingScene.h"
#include "engine/Engine.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shell/SelectionScene.h"

// Static, so they outlive the scene object: a new kitchen reads `eggFlag` and `milkFlag` while
// building its sprites, and pick-ups already made still count. `eggFlag1` only gates lifting the
// boiled egg.
bool KitchenScene::eggFlag = false;
bool KitchenScene::eggFlag1 = false;
bool KitchenScene::milkFlag = false;
bool KitchenScene::milksakeFlag = false;
int KitchenScene::nextCount = 0;
bool KitchenScene::TissFlag = false;
bool KitchenScene::banFlag = false;

namespace {

constexpr engine::Vec2 kFacePosition{320, 491.94f};
constexpr engine::Vec2 kMouth{323.17f, 456.94f};
constexpr engine::Vec2 kBananaOnPlate{521.67f, 71.25f};
constexpr engine::Vec2 kClosedTissueHome{267.5f, 129.38f};
constexpr engine::Vec2 kOpenTissueHome{266.67f, 198.75f};
constexpr engine::Vec2 kBottleHome{67.5f, 255.94f};
constexpr engine::Vec2 kBottleGrabBoxHome{74.83f, 271.12f};
constexpr engine::Vec2 kMilkshakeHome{496.67f, 235.31f};
constexpr engine::Vec2 kEggInBowl{74.17f, 97.5f};
constexpr engine::Vec2 kFeedingBottlePosition{218.33f, 490.06f};
constexpr float kFeedingBottleRotation = 110;

constexpr char kGirlBodyPicture[] = "characterGirl/girl.png";
constexpr char kMarkerPicture[] = "characterGirl/particle.png";
constexpr char kEggCrumbPicture[] = "KitchenScene/Egg/eggpiece.png";
constexpr char kTapSound[] = "sounds/abcd.mp3";
constexpr char kCrySound[] = "sounds/Baby Cry.wav";
constexpr char kLaughSound[] = "sounds/Baby laugh.wav";

// Hold states in the items' tags.
constexpr int kHeld = 1;
// Tags are only ever compared with `kHeld`. The other values all mean "not held", so the
// difference between lying, used up and flying changes no behaviour here.
constexpr int kLying = 0;
constexpr int kUsedUp = 2;
constexpr int kFlyingHome = 10;

constexpr int kHeldZ = 10;
constexpr int kLyingZ = 2;
constexpr float kFlyHomeSeconds = 0.6f;
// Each move of the open tissue over a crumb or drops wipes this much opacity.
constexpr int kWipePerMove = 3;
constexpr float kCheckNextInterval = 0.5f;

engine::AudioEngine& audio() {
    return engine::Engine::current()->audio();
}

void replaceSceneWith(engine::Scene* scene) {
    engine::Engine::current()->director().replaceScene(scene);
}

// An invisible sprite that only serves hit tests.
engine::Sprite* addMarker(engine::Node* parent, engine::Vec2 position, int z) {
    engine::Sprite* const marker = addSprite(parent, kMarkerPicture, position, z);
    marker->setVisible(false);
    return marker;
}

// All faces sit on the same spot, so a change of expression is a change of opacities, not of
// positions or pictures.
engine::Sprite* addFace(engine::Node* parent, const char* picture, uint8_t opacity) {
    engine::Sprite* const face = addSprite(parent, picture, kFacePosition);
    face->setOpacity(opacity);
    return face;
}

// A point of the screen tested against a child of a moving item, in the
// item's own space: the bottle's teat, the glass's straw.
bool childReaches(const engine::Node* item, const engine::Node* child, const engine::Node* point) {
    // The child's bounding box is in its parent's coordinates, so `child` must hang directly on
    // `item`. Converting the point takes the item's current position into account.
    return child->getBoundingBox().containsPoint(item->convertToNodeSpace(point->getPosition()));
}

// One flash of a face: shown for 0.2 s, then hidden for 0.2 s.
engine::FiniteTimeAction* flashShownFirst() {
    return steps({shown(), delay(0.2f), hidden(), delay(0.2f)});
}

// The other face's half of a flash: hidden for 0.2 s, then shown for 0.2 s.
engine::FiniteTimeAction* flashHiddenFirst() {
    return steps({delay(0.2f), hidden(), delay(0.2f), shown()});
}

// Leaves the face as it is for 0.2 s, then shows it for 0.2 s and hides it. Started together with
// `flashShownFirst` on the other face, it fills that face's gaps; `flashHiddenFirst` has to start
// 0.2 s later to do the same.
engine::FiniteTimeAction* flashAfterPause() {
    return steps({delay(0.2f), shown(), delay(0.2f), hidden()});
}

}  // namespace

bool KitchenScene::init() {
    if (!Layer::init())
        return false;
    runAction(steps({delay(0.2f), engine::CallFunc::create(this, &KitchenScene::ShowAd)}));
    setKeypadEnabled(true);

    // Children of equal z are drawn in the order they are added. The table comes first at z 2, so
    // the banana, tissues, bottle, glass and egg that share its z are drawn on top of it.
    createGirl();
    createBananaAndTissues();
    createMouthMarkers();
    createBottle();
    createMilkshake();
    createEgg();
    createFaceCrumbsAndFeedingBottle();
    createHitBoxesAndNextArrow();

    // The poll uses `nextArrow`, and the touch handlers use sprites such as `closedTissue` without
    // a null check, so both are switched on only after everything is built.
    schedule(&KitchenScene::checkNext, kCheckNextInterval);
    setTouchEnabled(true);
    return true;
}

// The faces share z 0: the later one is drawn over the earlier.
void KitchenScene::createGirl() {
    background = addSprite(this, "KitchenScene/bg.png", {320, 480});
    chair = addSprite(this, "KitchenScene/chair.png", {327.5f, 514.69f});
    girlBody = addSprite(this, kGirlBodyPicture, {332.5f, 332.81f});
    table = addSprite(this, "KitchenScene/table.png", {320, 480}, 2);
    normalFace = addFace(this, "characterGirl/normal.png", 255);
    smileFace = addFace(this, "characterGirl/smile.png", 0);
    cryFace = addFace(this, "characterGirl/cry.png", 0);
    feedingFace = addFace(this, "characterGirl/feeding.png", 0);
    secondFeedingFace = addFace(this, "characterGirl/feeding1.png", 0);
    closedEyes = addFace(this, "characterGirl/closeEyes.png", 0);
    // A blink every 1.7 s.
    closedEyes->runAction(blink());
}

void KitchenScene::createBananaAndTissues() {
    wholeBanana = addSprite(this, "KitchenScene/Banana/banana.png", kBananaOnPlate, 2);
    peeledBanana = addSprite(this, "KitchenScene/Banana/banana1.png", kBananaOnPlate, 2);
    peeledBanana->setOpacity(0);
    tissueBox = addSprite(this, "KitchenScene/tissueBox.png", {266.67f, 75.94f}, 2);
    closedTissue = addSprite(this, "KitchenScene/closeTissue.png", kClosedTissueHome, 2);
    openTissue = addSprite(this, "KitchenScene/openTissue.png", kOpenTissueHome, 2);
    openTissue->setVisible(false);
}

void KitchenScene::createMouthMarkers() {
    bananaMouthMarker = addMarker(this, kMouth, 2);
    eggMouthMarker = addMarker(this, kMouth, 2);
    milkMouthPoint = addMarker(this, kMouth, 0);
}

void KitchenScene::createBottle() {
    // The flag is read once, while the scene is built. Whichever branch is skipped leaves its
    // sprites null, which is why the touch code checks `fullBottle`, `emptyBottle` and `milkDrops`
    // before using them.
    if (milkFlag) {
        fullBottle = addSprite(this, "KitchenScene/Milk/fullBottle.png", kBottleHome, 2);
        // A child of the bottle, placed in the bottle's coordinates, so it travels along when the
        // bottle is dragged. `moveBottle` tests it through `childReaches`.
        teatMarker = addMarker(fullBottle, {69.17f, 230.63f}, 0);
        milkDrops = addSprite(this, "KitchenScene/Milk/milkdrops.png", {320, 498.94f}, 2);
        milkDrops->setOpacity(0);
    } else {
        emptyBottle = addSprite(this, "KitchenScene/Milk/emptyBottle.png", kBottleHome, 2);
        emptyBottleCap = addSprite(this, "KitchenScene/Milk/bottleCap.png", kBottleHome, 2);
    }
}

void KitchenScene::createMilkshake() {
    // The same glass stands here before and after the shake is made. `milksakeFlag` only decides
    // whether a touch opens the preparation or lifts the glass.
    milkshakeGlass = addSprite(this, "KitchenScene/shake.png", kMilkshakeHome, 2);
    milkshakeDrops = addSprite(this, "KitchenScene/Milk/shakeDrops.png", {320, 495.94f}, 2);
    milkshakeDrops->setOpacity(0);
    strawMarker = addMarker(milkshakeGlass, {158.33f, 251.25f}, 0);
    milkshakeMouthPoint = addMarker(this, {322.5f, 457.44f}, 0);
}

void KitchenScene::createEgg() {
    if (eggFlag) {
        eggBowlBack = addSprite(this, "KitchenScene/Egg/eggBowlBack.png", kEggInBowl, 2);
        boiledEgg = addSprite(this, "KitchenScene/Egg/egg.png", kEggInBowl, 2);
        eggPieceInBowl = addSprite(this, kEggCrumbPicture, kEggInBowl, 2);
        // One step above the egg's z, so the egg looks sunk into the bowl. Giving the egg
        // `kLyingZ` after a drag puts it back behind this front.
        eggBowlFront = addSprite(this, "KitchenScene/Egg/eggBowl.png", kEggInBowl, 3);
    } else {
        rawEgg = addSprite(this, "EggBoil/egg1.png", {75, 94.69f}, 2);
    }
}

void KitchenScene::createFaceCrumbsAndFeedingBottle() {
    firstEggCrumb = addSprite(this, kEggCrumbPicture, {351.67f, 453.81f}, 5);
    firstEggCrumb->setScale(0.75f);
    firstEggCrumb->setOpacity(0);
    secondEggCrumb = addSprite(this, kEggCrumbPicture, {330, 453.81f}, 5);
    secondEggCrumb->setScale(0.55f);
    secondEggCrumb->setOpacity(0);

    feedingBottle =
        addSprite(this, "KitchenScene/Milk/emptyBottle.png", kFeedingBottlePosition, 10);
    feedingBottle->setRotation(kFeedingBottleRotation);
    feedingBottle->setVisible(false);
    feedingBottleMilk = addSprite(this, "KitchenScene/Milk/milkLayer.png", {253.83f, 469.06f}, 10);
    // The milk runs low by shrinking its y scale towards the anchor point, so this anchor decides
    // where the last of it disappears.
    feedingBottleMilk->setAnchorPoint({0.5f, 0.63f});
    feedingBottleMilk->setFlippedX(true);
    feedingBottleMilk->setRotation(kFeedingBottleRotation);
    feedingBottleMilk->setVisible(false);
    // Added after the milk at the same z, so the milk is seen between the two pictures of the
    // bottle.
    feedingBottleFront =
        addSprite(this, "KitchenScene/Milk/emptyBottle1.png", kFeedingBottlePosition, 10);
    feedingBottleFront->setRotation(kFeedingBottleRotation);
    feedingBottleFront->setVisible(false);
    feedingBottleCap =
        addSprite(this, "KitchenScene/Milk/bottleCap.png", kFeedingBottlePosition, 11);
    feedingBottleCap->setRotation(kFeedingBottleRotation);
    feedingBottleCap->setVisible(false);
}

void KitchenScene::createHitBoxesAndNextArrow() {
    // A band across the whole screen: a closed tissue drawn up to it opens.
    tissueOpeningStrip = addHitArea(this, {640, 30}, {319, 225.19f}, 3);
    // The full bottle follows the finger only while the finger stays in here.
    bottleGrabBox = addHitArea(this, {90, 90}, kBottleGrabBoxHome, 3);
    nextArrow = addSprite(this, "common/next.png", {579.17f, 800}, 10);
    nextArrow->setVisible(false);
    nextArrow->runAction(nextArrowPulse());
}

void KitchenScene::onExit() {
    loops.stopPlaying();
    Layer::onExit();
}

void KitchenScene::ShowAd() {
    Host::showChartBoostInterstital("mid");
}

// The chapter is done once the three preparations are counted and the banana
// and a tissue have been picked up: the next arrow shows, and the school
// chapter opens for good.
void KitchenScene::checkNext(float /*dt*/) {
    // The count must be exactly 3. For the other two a pick-up is enough: a banana or tissue
    // dropped at once still counts.
    if (nextCount != 3 || !banFlag || !TissFlag)
        return;
    nextArrow->setVisible(true);
    Progress::raiseLevelTo(2);
    // Ends the half-second poll from within, so the arrow and the level are dealt with once per
    // scene.
    unscheduleAllCallbacks();
}

// ---- touch began: every test runs, in this order; each pick-up sets busy,
// so one touch picks up at most one item

void KitchenScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    // Only the first touch of an event is looked at; further fingers in it are ignored.
    const engine::Vec2 point = touches.front()->getLocation();
    openEggBoil(point);
    openMilkMaking(point);
    openMilkShakeMaking(point);
    pickUpEgg(point);
    pickUpBottle(point);
    pickUpTissue(point);
    pickUpMilkshake(point);
    pickUpBanana(point);
    tapNextArrow(point);
}

void KitchenScene::openEggBoil(engine::Vec2 point) {
    if (!rawEgg || !contains(rawEgg, point))
        return;
    playTapSound();
    replaceSceneWith(EggBoilScene::scene());
}

void KitchenScene::openMilkMaking(engine::Vec2 point) {
    if (emptyBottleLock || !emptyBottle || !contains(emptyBottle, point))
        return;
    playTapSound();
    // Set before the scene changes, so a second touch on the bottle does not start the change
    // again.
    emptyBottleLock = true;
    replaceSceneWith(MilkMakingScene::scene());
}

void KitchenScene::openMilkShakeMaking(engine::Vec2 point) {
    if (milksakeFlag || !contains(milkshakeGlass, point))
        return;
    playTapSound();
    replaceSceneWith(MilkShakeMakingScene::scene());
}

void KitchenScene::pickUpEgg(engine::Vec2 point) {
    // `eggFlag1` is down while the egg flies home or is being eaten, and an opacity below 255
    // means it is hidden during a feeding. `boiledEgg` is null until the egg is boiled.
    if (busy || !eggFlag1 || !boiledEgg || boiledEgg->getOpacity() != 255 ||
        !contains(boiledEgg, point)) {
        return;
    }
    busy = true;
    playTapSound();
    reorderChild(boiledEgg, kHeldZ);
    emptyBottleLock = true;
    boiledEgg->setTag(kHeld);
}

void KitchenScene::pickUpBottle(engine::Vec2 point) {
    if (busy || !milkFlag || !fullBottle || !contains(fullBottle, point))
        return;
    busy = true;
    playTapSound();
    reorderChild(fullBottle, kHeldZ);
    fullBottle->setTag(kHeld);
}

void KitchenScene::pickUpTissue(engine::Vec2 point) {
    if (busy || !closedTissue->isVisible() || !contains(closedTissue, point))
        return;
    busy = true;
    TissFlag = true;
    playTapSound();
    reorderChild(closedTissue, kHeldZ);
    closedTissue->setTag(kHeld);
}

void KitchenScene::pickUpMilkshake(engine::Vec2 point) {
    if (busy || !milksakeFlag || !contains(milkshakeGlass, point))
        return;
    busy = true;
    playTapSound();
    reorderChild(milkshakeGlass, kHeldZ);
    milkshakeGlass->setTag(kHeld);
}

void KitchenScene::pickUpBanana(engine::Vec2 point) {
    // The whole banana stands for the one lying on the plate. It is transparent while the peeled
    // one is held or eaten, so full opacity means there is a banana to pick up.
    if (busy || wholeBanana->getOpacity() != 255 || !contains(wholeBanana, point))
        return;
    busy = true;
    banFlag = true;
    playTapSound();
    reorderChild(peeledBanana, 5);
    wholeBanana->setOpacity(0);
    peeledBanana->setOpacity(255);
    peeledBanana->setTag(kHeld);
}

// Works whatever is held.
void KitchenScene::tapNextArrow(engine::Vec2 point) {
    if (!nextArrow->isVisible() || !contains(nextArrow, point))
        return;
    playTapSound();
    // The banana and a tissue have to be picked up again on a later visit before the arrow
    // returns. `nextCount` and the preparation flags are left as they are.
    banFlag = false;
    TissFlag = false;
    engine::Engine::current()->textureCache().removeTextureForKey(kGirlBodyPicture);
    replaceSceneWith(SelectionScene::scene());
}

// ---- touch moved

void KitchenScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    // This has to come before `wipeWithOpenTissue`: a tissue that opens on this move is then
    // already wiping within the same event.
    moveClosedTissue(point);
    wipeWithOpenTissue(point);
    moveEgg(point);
    moveBottle(point);
    moveBanana(point);
    moveMilkshake(point);
}

// The open tissue, still invisible, follows the closed one; drawn up to the
// strip, the tissue opens in the hand.
void KitchenScene::moveClosedTissue(engine::Vec2 point) {
    if (closedTissue->getTag() != kHeld)
        return;
    closedTissue->setPosition(point);
    reorderChild(closedTissue, kHeldZ);
    openTissue->setPosition(point);
    // The strip is 30 high and centred on y 225.19, so it covers about 210 to 240. The tissue
    // opens as soon as its box touches that band, before its centre gets there.
    if (!overlaps(closedTissue, tissueOpeningStrip))
        return;
    openTissue->setVisible(true);
    closedTissue->setPosition(kClosedTissueHome);
    // The hold passes to the open tissue here. `busy` stays set until `putOpenTissueAway`, so the
    // closed one, back in its box, cannot be picked up meanwhile.
    closedTissue->setTag(kUsedUp);
    openTissue->setTag(kHeld);
}

void KitchenScene::wipeWithOpenTissue(engine::Vec2 point) {
    if (!openTissue->isVisible() || openTissue->getTag() != kHeld)
        return;
    openTissue->setPosition(point);
    reorderChild(openTissue, kHeldZ);
    if (overlaps(firstEggCrumb, openTissue)) {
        cryAtCrumb();
        wipe(firstEggCrumb);
    }
    if (overlaps(secondEggCrumb, openTissue))
        wipe(secondEggCrumb);
    // Only these drops can be null, when the milk is not made yet. The crumbs and the milkshake
    // drops exist in every kitchen, starting at opacity 0.
    if (milkDrops && overlaps(milkDrops, openTissue))
        wipe(milkDrops);
    if (overlaps(milkshakeDrops, openTissue))
        wipe(milkshakeDrops);
}

// Wiping the first crumb makes her cry, even once it is wiped away; the cry
// loops until the tissue is let go.
void KitchenScene::cryAtCrumb() {
    // Each move over the crumb comes through here. `crying` lets the first one start the loop,
    // while later ones only set the faces again; `putOpenTissueAway` clears it.
    if (!crying) {
        loops.stop(cryId);
        crying = true;
        cryId = loops.play(kCrySound);
    }
    cryFace->setOpacity(255);
    normalFace->setOpacity(0);
}

void KitchenScene::wipe(engine::Sprite* target) {
    // The subtraction is done in int, so it can go below zero and be held there: from 2 it gives
    // -1, stored as 0, where a byte would wrap round to 255. A fully opaque crumb takes 255 / 3 =
    // 85 moves to vanish.
    target->setOpacity(static_cast<uint8_t>(std::max(0, target->getOpacity() - kWipePerMove)));
}

void KitchenScene::moveEgg(engine::Vec2 point) {
    if (!boiledEgg || boiledEgg->getTag() != kHeld)
        return;
    boiledEgg->setPosition(point);
    if (overlaps(boiledEgg, eggMouthMarker))
        startEggFeeding();
}

// The bottle follows only a finger inside its grab box; a finger that leaves
// the box leaves the bottle behind until it comes back over the box.
void KitchenScene::moveBottle(engine::Vec2 point) {
    if (!milkFlag || !fullBottle || fullBottle->getTag() != kHeld)
        return;
    // The box is 90 wide and high and is centred on the finger after each accepted move, so the
    // next move must land within 45 of it on both axes. From x 100, a move to 140 is followed and
    // one to 150 is not.
    if (contains(bottleGrabBox, point)) {
        fullBottle->setPosition(point);
        bottleGrabBox->setPosition(point);
    }
    if (childReaches(fullBottle, teatMarker, milkMouthPoint))
        startMilkFeeding();
}

void KitchenScene::moveBanana(engine::Vec2 point) {
    if (!peeledBanana->isVisible() || peeledBanana->getTag() != kHeld)
        return;
    peeledBanana->setPosition(point);
    if (overlaps(peeledBanana, bananaMouthMarker))
        startBananaFeeding();
}

void KitchenScene::moveMilkshake(engine::Vec2 point) {
    if (milkshakeGlass->getTag() != kHeld)
        return;
    milkshakeGlass->setPosition(point);
    if (childReaches(milkshakeGlass, strawMarker, milkshakeMouthPoint))
        startMilkshakeFeeding();
}

// ---- touch ended: dropped items go back to their places

void KitchenScene::onTouchesEnded(const std::vector<engine::Touch*>& /*touches*/) {
    // The touches are not looked at, so lifting any finger drops whatever is held. An item already
    // taken over by a feeding is tagged `kUsedUp`, and its put-back does nothing.
    putClosedTissueBack();
    putEggBack();
    putOpenTissueAway();
    putBottleBack();
    putMilkshakeBack();
    putBananaBack();
}

void KitchenScene::putClosedTissueBack() {
    if (closedTissue->getTag() != kHeld)
        return;
    busy = false;
    reorderChild(closedTissue, kLyingZ);
    closedTissue->setTag(kLying);
    closedTissue->setPosition(kClosedTissueHome);
}

// The egg flies back to its bowl and may be picked up again once there.
void KitchenScene::putEggBack() {
    if (!boiledEgg || boiledEgg->getTag() != kHeld)
        return;
    reorderChild(boiledEgg, kLyingZ);
    boiledEgg->setTag(kFlyingHome);
    // During the 0.6 s flight this blocks the egg, and `busy`, still set from the pick-up, blocks
    // the other items. The two call-backs lift both on landing.
    eggFlag1 = false;
    boiledEgg->runAction(steps({engine::MoveTo::create(kFlyHomeSeconds, kEggInBowl),
                                engine::CallFunc::create(this, &KitchenScene::eggFlagTrue),
                                engine::CallFunc::create(this, &KitchenScene::touchFalgTrue)}));
}

void KitchenScene::putOpenTissueAway() {
    if (!openTissue->isVisible() || openTissue->getTag() != kHeld)
        return;
    busy = false;
    crying = false;
    reorderChild(openTissue, kLyingZ);
    loops.stop(cryId);
    cryFace->setOpacity(0);
    normalFace->setOpacity(255);
    openTissue->setPosition(kOpenTissueHome);
    // Hiding the tissue is what ends the hold. Its tag stays `kHeld`, which is why the tests on it
    // look at visibility as well.
    openTissue->setVisible(false);
}

void KitchenScene::putBottleBack() {
    if (!milkFlag || !fullBottle || fullBottle->getTag() != kHeld)
        return;
    reorderChild(fullBottle, kLyingZ);
    // The box goes home at once, ready for the next pick-up, while the bottle takes 0.6 s. `busy`
    // stays set until it lands, so it cannot be caught in flight.
    bottleGrabBox->setPosition(kBottleGrabBoxHome);
    fullBottle->runAction(steps({engine::MoveTo::create(kFlyHomeSeconds, kBottleHome),
                                 engine::CallFunc::create(this, &KitchenScene::touchFalgTrue)}));
    fullBottle->setTag(kLying);
}

void KitchenScene::putMilkshakeBack() {
    if (!milksakeFlag || milkshakeGlass->getTag() != kHeld)
        return;
    reorderChild(milkshakeGlass, kLyingZ);
    milkshakeGlass->runAction(
        steps({engine::MoveTo::create(kFlyHomeSeconds, kMilkshakeHome),
               engine::CallFunc::create(this, &KitchenScene::touchFalgTrue)}));
    milkshakeGlass->setTag(kLying);
}

void KitchenScene::putBananaBack() {
    if (!peeledBanana->isVisible() || peeledBanana->getTag() != kHeld)
        return;
    // The banana jumps back without a flight, so there is nothing to wait for and `busy` is
    // cleared at once.
    busy = false;
    wholeBanana->setOpacity(255);
    peeledBanana->setOpacity(0);
    wholeBanana->setPosition(kBananaOnPlate);
    peeledBanana->setPosition(kBananaOnPlate);
    peeledBanana->setTag(kLying);
}

void KitchenScene::onBackKey() {
    // Unlike `tapNextArrow`, this leaves `banFlag` and `TissFlag` alone, so pick-ups made before
    // going back still count on the next visit.
    replaceSceneWith(SelectionScene::scene());
}

// ---- feedings: touches stay off until the feeding's last call-back

// She bites the egg three times (at 1.7, 3.0 and 4.3 s), chewing with two
// alternating faces; crumbs land on her face; the egg is back in its bowl
// at 4.5 s and `enableTissueTouch` ends the feeding at 4.9 s.
void KitchenScene::startEggFeeding() {
    normalFace->setOpacity(0);
    eggFlag1 = false;
    reorderChild(boiledEgg, kLyingZ);
    boiledEgg->setTag(kUsedUp);
    boiledEgg->runAction(steps({placeAt({318.33f, 400}), delay(1.7f), hidden()}));
    // Runs beside the sequence above on the same sprite, both counted from the start. The egg
    // hidden at 1.7 s is back in the bowl at 4.5 s, while `bittenEgg` still has 0.4 s of its way
    // home to go.
    boiledEgg->runAction(steps({delay(4.5f), placeAt(kEggInBowl), shown()}));
    // A flash lasts 0.4 s, so the eight run from 0.9 to 4.1 s, and the last showing ends at 4.3 s.
    feedingFace->runAction(
        steps({delay(0.9f), repeated(8, flashShownFirst), shown(), delay(0.2f), hidden()}));
    // From 1.3 s on this face is the opposite of the other one: hidden to 1.5 s, shown to 1.7 s,
    // hidden to 1.9 s, and so on to 4.3 s. The eating sound falls at 1.5 and 3.1 s. A change to
    // any delay here must be matched in the sequence above, or both faces show or vanish together.
    secondFeedingFace->runAction(
        steps({shown(), delay(0.9f), delay(0.2f), shown(), delay(0.2f), hidden(), delay(0.2f),
               shown(), engine::CallFunc::create(this, &KitchenScene::eatingBananaSound),
               repeated(4, flashHiddenFirst),
               engine::CallFunc::create(this, &KitchenScene::eatingBananaSound),
               repeated(3, flashHiddenFirst)}));
    setTouchEnabled(false);

    engine::Engine::current()->spriteFrameCache().addSpriteFramesWithFile(
        "EggBoil/EggAnimation.plist");
    engine::Sprite* const bittenEgg = engine::Sprite::createWithSpriteFrameName("egg1.png");
    bittenEgg->setPosition(330.83f, 400);
    addChild(bittenEgg, 2);
    bittenEgg->setOpacity(0);
    // Two sequences share this sprite: this one changes its picture every 1.3 s from 1.7 s on, and
    // the next one shifts its place at the same moments.
    bittenEgg->runAction(steps({delay(1.7f), shown(), Animation1("egg%d.png", 3, 1.3f)}));
    bittenEgg->runAction(
        steps({delay(1.7f), placeAt({318.33f, 410}), delay(1.3f), placeAt({315, 420}), delay(1.3f),
               placeAt({326.67f, 430}), delay(0.2f), engine::MoveTo::create(0.4f, kEggInBowl),
               hidden(), engine::CallFunc::create(this, &KitchenScene::enableTissueTouch)}));
    firstEggCrumb->runAction(steps({delay(2), engine::FadeIn::create(0.3f)}));
    secondEggCrumb->runAction(steps({delay(4.8f), engine::FadeIn::create(0.3f)}));
}

// Five bites (1.7 to 6.9 s), the banana back on its plate at 6.8 s with a
// laugh, and `enableTissueTouch` at 9.1 s.
void KitchenScene::startBananaFeeding() {
    normalFace->stopAllActions();
    normalFace->setOpacity(0);
    cryFace->setOpacity(0);
    smileFace->setOpacity(0);
    wholeBanana->setOpacity(0);
    // Thirteen flashes of 0.4 s run from 0.9 to 6.1 s. The face then stays shown until
    // `enableTissueTouch` hides it.
    feedingFace->runAction(steps({delay(0.9f), repeated(13, flashShownFirst), shown()}));
    // Five flashes fill the other face's gaps up to 2.9 s. Showing the face at 3.1 s supplies the
    // 0.2 s offset `flashHiddenFirst` needs, so the next six stay in step up to 5.5 s. The eating
    // sound falls at 3.1 and 5.7 s.
    secondFeedingFace->runAction(steps(
        {shown(), delay(0.9f), repeated(5, flashAfterPause), delay(0.2f), shown(),
         engine::CallFunc::create(this, &KitchenScene::eatingBananaSound),
         repeated(6, flashHiddenFirst), delay(0.2f), hidden(),
         engine::CallFunc::create(this, &KitchenScene::eatingBananaSound), delay(0.2f), shown()}));
    peeledBanana->runAction(steps({placeAt({307.5f, 370.94f}), delay(1.7f), hidden()}));
    setTouchEnabled(false);
    peeledBanana->setTag(kUsedUp);

    engine::Engine::current()->spriteFrameCache().addSpriteFramesWithFile(
        "KitchenScene/BananaAnimation.plist");
    engine::Sprite* const bittenBanana = engine::Sprite::createWithSpriteFrameName("banana5.png");
    bittenBanana->setPosition(330.83f, 370.94f);
    addChild(bittenBanana, 2);
    bittenBanana->setOpacity(0);
    bittenBanana->runAction(steps({delay(1.7f), shown(), Animation("banana%d.png", 5, 1.3f)}));
    // Shifts at 1.7, 3.0, 4.3 and 5.6 s, sets off for the plate at 6.6 s and vanishes there at 7.0
    // s. The closing 2.1 s keep touches off until the smile, shown from 6.8 to 8.8 s, is over.
    bittenBanana->runAction(steps(
        {delay(1.7f), shown(), placeAt({307.5f, 380.94f}), delay(1.3f), placeAt({301.67f, 390}),
         delay(1.3f), placeAt({304.17f, 400}), delay(1.3f), placeAt({301.67f, 410}), delay(1),
         engine::MoveTo::create(0.4f, kBananaOnPlate), hidden(), delay(2.1f),
         engine::CallFunc::create(this, &KitchenScene::enableTissueTouch)}));
    wholeBanana->runAction(steps({delay(6.8f), placeAt(kBananaOnPlate), shown()}));
    smileFace->runAction(
        steps({delay(6.8f), shown(), engine::CallFunc::create(this, &KitchenScene::playSmile),
               delay(2), hidden()}));
}

// She drinks for 4 s from the feeding bottle while its milk runs low;
// `stopExpression` then gives the full bottle back.
void KitchenScene::startMilkFeeding() {
    setTouchEnabled(false);
    fullBottle->setTag(kUsedUp);
    fullBottle->setVisible(false);
    feedingBottle->setVisible(true);
    feedingBottleMilk->setVisible(true);
    feedingBottleFront->setVisible(true);
    feedingBottleCap->setVisible(true);
    // A feeding leaves the milk at y scale 0, so it has to be filled up again before the next one.
    feedingBottleMilk->setScaleY(1);
    // This sequence is the feeding's clock: if it were stopped early, `stopExpression` would not
    // run and touches would stay off.
    normalFace->runAction(
        steps({hidden(), delay(4), engine::CallFunc::create(this, &KitchenScene::stopExpression)}));
    // The two faces take turns in a cycle of 0.4 s, about ten times in the 4 s. They repeat for
    // ever and end only because `stopExpression` stops them.
    feedingFace->runAction(
        engine::RepeatForever::create(steps({shown(), delay(0.2f), hidden(), delay(0.2f)})));
    secondFeedingFace->runAction(
        engine::RepeatForever::create(steps({delay(0.2f), shown(), delay(0.2f), hidden()})));
    feedingBottleMilk->runAction(engine::ScaleTo::create(4, 1, 0));
}

// She sips twice (at 0 and 1 s) and drinks for 5 s; the glass is back at 5 s.
void KitchenScene::startMilkshakeFeeding() {
    runAction(steps({engine::CallFunc::create(this, &KitchenScene::playDrinkingSound), delay(1),
                     engine::CallFunc::create(this, &KitchenScene::playDrinkingSound)}));
    setTouchEnabled(false);
    normalFace->setOpacity(0);
    milkshakeGlass->setTag(kUsedUp);
    milkshakeGlass->runAction(
        steps({placeAt({251.67f, 325.94f}), delay(5), placeAt(kMilkshakeHome),
               engine::CallFunc::create(this, &KitchenScene::enableTissueTouch)}));
    milkshakeDrops->runAction(engine::FadeIn::create(5));
    // Shown from 0 to 2 s and from 3 to 5 s. The second face fills the gap from 2 to 3 s, and its
    // last step falls at 5 s, together with the end of the feeding.
    feedingFace->runAction(
        steps({shown(), delay(2), hidden(), delay(1), shown(), delay(2), hidden()}));
    secondFeedingFace->runAction(steps({delay(2), shown(), delay(1), hidden(), delay(2), shown()}));
}

// ---- call-backs

void KitchenScene::eggFlagTrue() {
    eggFlag1 = true;
}

void KitchenScene::touchFalgTrue() {
    busy = false;
}

// The end of the egg, banana and milkshake feedings: everything may be
// touched again, the empty bottle included.
void KitchenScene::enableTissueTouch() {
    busy = false;
    peeledBanana->setPosition(kBananaOnPlate);
    // The actions are stopped before the faces are hidden. A step still due, such as the second
    // face's `shown` at 5 s of the milkshake feeding, could otherwise bring a face back over the
    // normal one.
    feedingFace->stopAllActions();
    secondFeedingFace->stopAllActions();
    normalFace->setOpacity(255);
    feedingFace->setOpacity(0);
    secondFeedingFace->setOpacity(0);
    setTouchEnabled(true);
    emptyBottleLock = false;
    // Set after each of these feedings, whether or not there is a boiled egg; `pickUpEgg` checks
    // the sprite as well.
    eggFlag1 = true;
}

// The end of the milk feeding: she laughs, milk drops on her face, and the
// full bottle flies back to its place.
void KitchenScene::stopExpression() {
    audio().playEffect(kLaughSound, false);
    busy = false;
    // This method is called from the normal face's own sequence. Stopping that loses nothing, as
    // the call is its last step. The face returns after 2 s, just as the smile goes.
    normalFace->stopAllActions();
    normalFace->runAction(steps({delay(2), shown()}));
    feedingFace->stopAllActions();
    secondFeedingFace->stopAllActions();
    feedingFace->setOpacity(0);
    secondFeedingFace->setOpacity(0);
    smileFace->runAction(steps({shown(), delay(2), hidden()}));
    milkDrops->setOpacity(255);
    setTouchEnabled(true);
    feedingBottle->setVisible(false);
    feedingBottleMilk->setVisible(false);
    feedingBottleFront->setVisible(false);
    feedingBottleCap->setVisible(false);
    fullBottle->setVisible(true);
    fullBottle->runAction(engine::MoveTo::create(kFlyHomeSeconds, kBottleHome));
    bottleGrabBox->setPosition(kBottleGrabBoxHome);
}

void KitchenScene::eatingBananaSound() {
    // Silences a running cry loop before the bite is heard. The egg feeding uses this call-back as
    // well as the banana feeding.
    loops.stopAll();
    audio().playEffect("sounds/Eating.wav", false);
}

void KitchenScene::playSmile() {
    audio().playEffect(kLaughSound, false);
}

void KitchenScene::playDrinkingSound() {
    audio().playEffect("sounds/Human Drink.wav", false);
}

engine::Animate* KitchenScene::Animation(const char* pattern, int frameCount, float delayPerFrame) {
    return frameAnimation(pattern, frameCount, delayPerFrame);
}

// Does the same as `Animation`: both pass their arguments on to `frameAnimation` unchanged.
engine::Animate* KitchenScene::Animation1(const char* pattern, int frameCount,
                                          float delayPerFrame) {
    return frameAnimation(pattern, frameCount, delayPerFrame);
}

void KitchenScene::playTapSound() {
    audio().playEffect(kTapSound, false);
}
