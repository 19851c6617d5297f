/*
 * Runs the ironing screen as a chain of steps, where the end of one step makes the next tool
 * ready. onTouchesBegan checks a touch against the ready flags and the pictures; a handler such as
 * spray or cut clears its flag, counts the step and starts timed actions. The call-back at their
 * end either asks for another go or hands over to the next tool. Ironing differs: onTouchesMoved
 * drives it, and it ends once the three wet spots have lost their opacity. The counters pick the
 * next spray, stroke or cut, and designNum selects the design whose paths are used.
 */
#include "chapters/job/IronScene.h"

#include <algorithm>
#include <iterator>

#include "app/FrameAnimation.h"
#include "app/SoundEffects.h"
#include "app/SpritePlacement.h"
#include "chapters/job/ChalkStrokes.h"
#include "chapters/job/JobSparkles.h"
#include "chapters/job/PathPlayer.h"
#include "chapters/job/ScissorCuts.h"
#include "chapters/job/ShirtPattern.h"
#include "chapters/job/TailorScene.h"
#include "chapters/job/ThreadSelectionScene.h"
#include "engine/Engine.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Vec2;

constexpr char kClickSound[] = "sounds/btn_clicksound.mp3";
constexpr char kSparkleSound[] = "sounds/sparkle.wav";
constexpr char kShowerSound[] = "sounds/shower.wav";
constexpr char kSteamSound[] = "sounds/iron steam.wav";
constexpr char kChalkSound[] = "sounds/chalk.wav";
constexpr char kCuttingSound[] = "sounds/cutting.wav";

constexpr char kScissorAtlas[] = "tailoringscene/toils grid/scissor/animation.plist";
constexpr char kWaterPicture[] = "tailoringscene/toils grid/shower/water.png";

// All four tools take turns at one place on the tool bar.
constexpr Vec2 kToolIconPosition = {321, 85};
constexpr Vec2 kClothPosition = {335, 545};
constexpr Vec2 kWetSpotPositions[IronScene::kWetSpotCount] = {{230, 380}, {430, 580}, {330, 780}};
constexpr Vec2 kShowerHeadPosition = {530, 280};
constexpr Vec2 kHandHintStart = {541.36f, 234.66f};
constexpr Vec2 kHandHintOverIron = {327.94f, 440.48f};

// Higher than the shirt at 0, the chalk and scissors at 2 and the hand at 3, and level with the
// next arrow.
constexpr int kBackArrowZOverShirt = 10;
// The other z values given in this scene go up to 10, so the popup covers tools, arrows and
// sparkles alike.
constexpr int kPopupBackgroundZ = 99;
constexpr int kDesignCardZ = 100;

// Where each spray takes the shower head, the spot it wets, and where the
// hand hint waits for the next spray.
struct Spray {
    // The head also stays here afterwards, so the next tap has to hit it at this point.
    Vec2 target;
    // Counted from 1: spot 1 is wetSpots[0].
    int wetSpot;
    // Left empty for the last spray, after which setShowerFlag brings out the iron's icon and
    // reads no hint.
    Vec2 nextHint;
};
constexpr Spray kSprays[] = {
    {{330, 270}, 1, {338.75f, 216.83f}},
    {{530, 450}, 2, {538.64f, 398.53f}},
    {{430, 660}, 3, {}},
};
constexpr int kSprayCount = static_cast<int>(std::size(kSprays));

// The head travels for a second, sprays for half a second, then rests.
constexpr float kShowerTravelSeconds = 1;
// Measured from the tap, not from the arrival: 1 s of travel plus 0.5 s of spraying.
constexpr float kShowerRestsAfterSeconds = 1.5f;
// A spot is fully wet 1.1 s after the tap, before the call-back at 1.5 s can offer the iron, so
// ironing starts from full opacity.
constexpr float kWetSpotFadeSeconds = 0.1f;

// Each move of the iron over a wet spot dries it, and the crumpled cloth
// under spots 2 and 3, by this much.
constexpr uint8_t kIroningStep = 3;

// The slide and the turn run one after the other, so a piece takes 1.2 s to fall.
constexpr float kPieceSlideSeconds = 0.7f;
constexpr float kPieceTurnSeconds = 0.5f;

// Visibility plays no part here, so callers check that the node is visible, or that its ready flag
// is set, before they act. The box is in the parent's space, which suits direct children of this
// layer.
bool hit(const engine::Node* node, Vec2 point) {
    return node->getBoundingBox().containsPoint(point);
}

// Scales between two sizes for ever, `seconds` each way.
engine::Action* pulse(float smallScale, float largeScale, float seconds) {
    // The first half goes from the node's present scale to the small one. At 0.5 s each way a full
    // beat takes 1 s, and it lasts until the node's actions are stopped.
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(seconds, smallScale),
                                  engine::ScaleTo::create(seconds, largeScale)}));
}

engine::Action* toolIconPulse() {
    return pulse(0.9f, 1.1f, 0.5f);
}

// Lets several effects be started at the moment of a tap, each with its own wait, instead of being
// chained in one long sequence.
engine::Action* delayed(float seconds, engine::FiniteTimeAction* action) {
    return engine::Sequence::create({engine::DelayTime::create(seconds), action});
}

void lowerOpacity(engine::Node* node) {
    // The subtraction is done in int and held at 0 before the cast: an opacity of 2 gives -1 and
    // becomes 0, where a bare cast would wrap to 255 and make the spot wet again.
    node->setOpacity(static_cast<uint8_t>(std::max(0, node->getOpacity() - kIroningStep)));
}

}  // namespace

// strokeChalk and cut read this to find their paths, so it has to match the design whose pictures
// layOutShirtPattern put up; pickDesign sets both from one argument.
int IronScene::designNum = 1;

engine::Animate* IronScene::Animation(const char* format, int frameCount, float delay) {
    return frameAnimation(format, frameCount, delay);
}

bool IronScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    // Needed before the create functions, several of which place their sprites by the window size.
    winSize = engine::Engine::current()->director().getWinSize();

    createBackgroundAndToolBar();
    createCloth();
    createTools();
    createArrowsAndHint();
    createDesignPopup();

    sprayCount = 0;
    chalkStrokeCount = 0;
    cutCount = 0;
    // The shower's flag alone starts true. Each later flag is raised by the step before it, which
    // is what keeps the tools in order.
    showerReady = true;
    ironReady = false;
    checkBoxReady = false;
    chalkReady = false;
    scissorsReady = false;
    scissorIconReady = false;

    // Reads the size of the background, so it has to come after createBackgroundAndToolBar.
    showParticle();
    showParticle1();

    // Comes after the layout because the touch handlers use the sprites without checking them for
    // null.
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// ---- layout

void IronScene::createBackgroundAndToolBar() {
    background = addSprite(this, "tailoringscene/bg.png", {winSize.width / 2, winSize.height / 2});
    // Placed by fractions of the window: 640 by 960 gives about (318, 82).
    toolBar = addSprite(this, "tailoringscene/roll grid/roll grid.png",
                        {0.496875f * winSize.width, 0.085417f * winSize.height});
    showerIcon = addSprite(this, "tailoringscene/toils grid/shower/shower.png", kToolIconPosition);
    showerIcon->runAction(toolIconPulse());
    ironIcon = addSprite(this, "tailoringscene/toils grid/iron/iron.png", kToolIconPosition);
    ironIcon->setVisible(false);
    checkBoxIcon = addSprite(this, "tailoringscene/toils grid/3chk/chk box.png", kToolIconPosition);
    checkBoxIcon->setVisible(false);
    scissorIcon =
        addSprite(this, "tailoringscene/toils grid/scissor/scissor.png", kToolIconPosition);
    scissorIcon->setVisible(false);
}

// The smooth cloth lies under the crumpled one, which fades as it is ironed.
void IronScene::createCloth() {
    const int colour = TailorScene::colorSelected;
    afterIronCloth =
        addSprite(this, engine::formatString("tailoringscene/after iron/%d.png", colour).c_str(),
                  kClothPosition);
    beforeIronCloth =
        addSprite(this, engine::formatString("tailoringscene/before iron/%d.png", colour).c_str(),
                  kClothPosition);
    beforeIronCloth->setOpacity(255);
    // Dryness is told by opacity alone, so the spots start visible but fully clear. spray fades
    // them in to 255, and ironAt counts them as dry again at 0.
    for (int i = 0; i < kWetSpotCount; ++i) {
        wetSpots[i] = addSprite(this, kWaterPicture, kWetSpotPositions[i]);
        wetSpots[i]->setOpacity(0);
    }
}

void IronScene::createTools() {
    showerHead = addSprite(this, "tailoringscene/toils grid/shower/off.png", kShowerHeadPosition);
    showerHead->setVisible(false);
    sprayingShowerHead =
        addSprite(this, "tailoringscene/toils grid/shower/on.png", kShowerHeadPosition);
    // Hidden by opacity, not visibility, because spray switches it on and off with fades.
    sprayingShowerHead->setOpacity(0);
    iron = addSprite(this, "tailoringscene/toils grid/iron/iron2.png", {winSize.width / 2, 400});
    iron->setVisible(false);
    // Sets which point of the iron sits under the finger: 60% across the picture and 80% of the
    // way up. ironAt moves this point to the touch.
    iron->setAnchorPoint({0.6f, 0.8f});
    chalk = addSprite(this, "tailoringscene/toils grid/3chk/chk.png", {345, 301}, 2);
    chalk->setVisible(false);

    // The atlas has to be loaded before a frame is asked for by name. Its frames 1.png and 2.png
    // also make up the snipping animation in cut.
    engine::Engine::current()->spriteFrameCache().addSpriteFramesWithFile(kScissorAtlas);
    scissors = engine::Sprite::createWithSpriteFrameName("1.png");
    scissors->setPosition(297, 345);
    addChild(scissors, 2);
    scissors->setVisible(false);
    scissors->setRotation(80);
}

void IronScene::createArrowsAndHint() {
    nextArrow = addSprite(this, "common/next.png", {0, 800}, 10);
    // Puts the arrow flush with the right edge: in a window 640 wide, an arrow 80 wide is centred
    // at 600.
    nextArrow->setPositionX(winSize.width - nextArrow->getContentSize().width / 2);
    nextArrow->setVisible(false);
    backArrow = addSprite(this, "common/next.png", {56, 800});
    backArrow->setFlippedX(true);
    // At z 3 the hand lies over the chalk and scissors it points to, both at 2.
    handHint = addSprite(this, "common/hand.png", kHandHintStart, 3);
    handHint->setVisible(false);
    handHint->runAction(pulse(0.9f, 1.15f, 0.3f));
}

void IronScene::createDesignPopup() {
    // Built hidden along with the rest, so that opening and closing the popup just flips
    // visibility.
    designPopupBackground =
        addSprite(this, "tailoringscene/toils grid/3chk/bg.png", {320, 420}, kPopupBackgroundZ);
    designPopupBackground->setVisible(false);
    design1Card =
        addSprite(this, "tailoringscene/toils grid/3chk/design1.png", {343, 710}, kDesignCardZ);
    design1Card->setVisible(false);
    design2Card =
        addSprite(this, "tailoringscene/toils grid/3chk/design2.png", {343, 365}, kDesignCardZ);
    design2Card->setVisible(false);
}

void IronScene::showParticle() {
    firstSparkle = addFirstSparkleBurst(
        this, {background->getContentSize().width / 2, background->getContentSize().height / 2});
}

void IronScene::showParticle1() {
    secondSparkle = addSecondSparkleBurst(this);
}

void IronScene::resetSparkles() {
    // Both bursts were added stopped, so this is what makes them show. It marks the end of
    // spraying, ironing, marking and cutting.
    firstSparkle->resetSystem();
    secondSparkle->resetSystem();
}

void IronScene::showHandHintAt(Vec2 position) {
    // The hand's pulse keeps running while it is hidden, so place and visibility are all that has
    // to change.
    handHint->setPosition(position);
    handHint->setVisible(true);
}

// ---- touches

// Every row is tested on every touch, in this order, even after an earlier
// one matched: a row's effect may open a later row within the same touch.
void IronScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const Vec2 point = touches.front()->getLocation();

    testArrows(point);
    if (showerIcon->isVisible() && hit(showerIcon, point))
        takeShower();
    if (design1Card->isVisible() && hit(design1Card, point))
        pickDesign(1);
    // Picking design 1 has already hidden this card, so one touch cannot pick both.
    if (design2Card->isVisible() && hit(design2Card, point))
        pickDesign(2);
    if (showerReady && showerHead->isVisible() && hit(showerHead, point))
        spray();
    if (ironReady && ironIcon->isVisible() && hit(ironIcon, point))
        takeIron();
    if (checkBoxReady && hit(checkBoxIcon, point))
        openDesignPopup();
    // pickDesign sets both flags, so a tap on a card that also falls within the chalk begins
    // stroke 1 at once.
    if (designChosen && chalkReady && hit(chalk, point))
        strokeChalk();
    if (scissorIconReady && hit(scissorIcon, point))
        takeOutScissors();
    if (scissorsReady && hit(scissors, point))
        cut();
}

void IronScene::testArrows(Vec2 point) {
    engine::Director& director = engine::Engine::current()->director();
    if (nextArrow->isVisible() && hit(nextArrow, point)) {
        director.replaceScene(ThreadSelectionScene::scene());
        playEffectOnce(kClickSound);
    }
    if (backArrow->isVisible() && hit(backArrow, point)) {
        // Back can be tapped in the middle of a step while its sound is looping. By the time the
        // next arrow shows, the steam, chalk and cutting loops have been stopped by their own
        // steps.
        loops.stopAll();
        director.replaceScene(TailorScene::scene());
        playEffectOnce(kClickSound);
    }
}

void IronScene::takeShower() {
    showerIcon->stopAllActions();
    showerHead->setVisible(true);
    showerIcon->setVisible(false);
    // The hand has not been moved yet, so it appears at kHandHintStart, beside the shower head.
    handHint->setVisible(true);
    playEffectOnce(kClickSound);
}

// The head and its spraying twin travel together; the spraying one shows
// for half a second while the spot fades in, and its end readies the next.
void IronScene::spray() {
    if (sprayCount >= kSprayCount)
        return;
    playEffectOnce(kClickSound);
    // Blocks taps until setShowerFlag runs; a second tap on the way would start a rival move on
    // the same sprites.
    showerReady = false;
    handHint->setVisible(false);
    ++sprayCount;
    // The count is raised first and then used as a number from 1: on the second tap it becomes 2,
    // which picks kSprays[1], the target (530, 450) and wetSpots[1].
    const Spray& spray = kSprays[sprayCount - 1];
    engine::Sprite* const wetSpot = wetSpots[spray.wetSpot - 1];

    showerHead->runAction(engine::MoveTo::create(kShowerTravelSeconds, spray.target));
    sprayingShowerHead->runAction(engine::MoveTo::create(kShowerTravelSeconds, spray.target));
    // Fades of 0 seconds act as switches. They run beside the move because they change opacity and
    // not position: at 1 s the plain head goes out and the spraying one comes on, and at 1.5 s
    // they swap back.
    showerHead->runAction(delayed(kShowerTravelSeconds, engine::FadeOut::create(0)));
    sprayingShowerHead->runAction(delayed(kShowerTravelSeconds, engine::FadeIn::create(0)));
    wetSpot->runAction(delayed(kShowerTravelSeconds, engine::FadeIn::create(kWetSpotFadeSeconds)));
    showerHead->runAction(delayed(kShowerRestsAfterSeconds, engine::FadeIn::create(0)));
    // The call-back sits behind the last wait in this sequence, so the next tap is accepted once
    // the heads have swapped back.
    sprayingShowerHead->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShowerRestsAfterSeconds), engine::FadeOut::create(0),
         engine::CallFunc::create(this, &IronScene::setShowerFlag)}));
    playEffectOnce(kShowerSound);
}

void IronScene::setShowerFlag() {
    showerReady = true;
    // After sprays 1 and 2 the hint comes from the entry just used: count 1 reads
    // kSprays[0].nextHint. Count 3 falls through to the iron.
    if (sprayCount < kSprayCount) {
        showHandHintAt(kSprays[sprayCount - 1].nextHint);
        return;
    }
    showerHead->setVisible(false);
    // Takes back the flag set at the top, so the finished shower cannot be tapped again.
    showerReady = false;
    ironReady = true;
    resetSparkles();
    playEffectOnce(kSparkleSound);
    showerIcon->setVisible(false);
    ironIcon->setVisible(true);
    ironIcon->runAction(toolIconPulse());
}

void IronScene::takeIron() {
    playEffectOnce(kClickSound);
    ironIcon->stopAllActions();
    sprayingShowerHead->setVisible(false);
    showerHead->setVisible(false);
    ironIcon->setVisible(false);
    ironReady = false;
    iron->setVisible(true);
    showHandHintAt(kHandHintOverIron);
}

void IronScene::openDesignPopup() {
    playEffectOnce(kClickSound);
    checkBoxIcon->stopAllActions();
    // finishIroning, which runs once per visit, is the sole place that raises this flag, so the
    // popup opens once and pickDesign builds one set of sprites.
    checkBoxReady = false;
    checkBoxIcon->setVisible(false);
    designPopupBackground->setVisible(true);
    design1Card->setVisible(true);
    design2Card->setVisible(true);
}

// ---- ironing

void IronScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    ironAt(touches.front()->getLocation());
}

// The iron follows only a finger that stays on it. Spot 1 alone starts the
// steam; spots 2 and 3 alone fade the crumpled cloth.
void IronScene::ironAt(Vec2 point) {
    // A finger that leaps out of the iron's box between two move events leaves the iron behind
    // until it returns to it.
    if (!iron->isVisible() || !hit(iron, point))
        return;
    iron->setPosition(point);
    handHint->setVisible(false);

    // Taken after the iron has moved, so drying goes by its new place.
    const engine::Rect ironBox = iron->getBoundingBox();
    auto dries = [&ironBox](const engine::Sprite* spot) {
        return ironBox.intersectsRect(spot->getBoundingBox()) && spot->getOpacity() > 0;
    };
    if (dries(wetSpots[0])) {
        lowerOpacity(wetSpots[0]);
        // The loop starts at the first contact with spot 1. The flag stops later moves from
        // starting more loops, of which just the last id would be kept.
        if (!steamPlaying) {
            steamSoundId = loops.play(kSteamSound);
            steamPlaying = true;
        }
    }
    // A spot at 255 needs 85 moves at 3 each. The two spots give 170 fading steps, so the crumpled
    // cloth, also at 255, is gone halfway through. A move that touches both wet spots fades it by
    // 6.
    for (engine::Sprite* const spot : {wetSpots[1], wetSpots[2]}) {
        if (dries(spot)) {
            lowerOpacity(spot);
            if (beforeIronCloth->getOpacity() > 0)
                lowerOpacity(beforeIronCloth);
        }
    }

    const bool allDry =
        std::all_of(wetSpots.begin(), wetSpots.end(),
                    [](const engine::Sprite* spot) { return spot->getOpacity() == 0; });
    // Hiding the iron in finishIroning makes ironAt return early from then on, so the step ends
    // just once.
    if (allDry && iron->isVisible())
        finishIroning();
}

void IronScene::finishIroning() {
    checkBoxIcon->runAction(toolIconPulse());
    checkBoxReady = true;
    iron->setVisible(false);
    ironIcon->setVisible(false);
    checkBoxIcon->setVisible(true);
    resetSparkles();
    // The id is set by now: spot 1 has to be ironed for all three to be dry, and ironing it
    // started the steam.
    loops.stop(steamSoundId);
    playEffectOnce(kSparkleSound);
    engine::logMessage("water condition...");
}

// ---- marking

void IronScene::pickDesign(int design) {
    // The shirt, its pieces and the chalk lines are about to join the layer at z 0, after the
    // arrow was added, so the arrow is lifted above them.
    reorderChild(backArrow, kBackArrowZOverShirt);
    playEffectOnce(kClickSound);
    design1Card->setVisible(false);
    design2Card->setVisible(false);
    designPopupBackground->setVisible(false);
    designNum = design;

    layOutShirtPattern(design);

    checkBoxIcon->setVisible(false);
    chalk->setVisible(true);
    showHandHintAt(chalk->getPosition());
    chalkReady = true;
    // The shirt takes the place of the smooth cloth. The crumpled one needs no hiding, as ironing
    // has brought its opacity to 0.
    afterIronCloth->setVisible(false);
    colourShirt->setVisible(true);
    for (engine::Sprite* const piece : pieces)
        piece->setVisible(true);
    designChosen = true;
}

// The shirt of the cloth's colour with its four corner pieces over it, the
// hidden outline, and the four chalk lines waiting to fade in.
void IronScene::layOutShirtPattern(int design) {
    const int colour = TailorScene::colorSelected;
    const ShirtPatternLayout& layout = shirtPatternLayout(design);

    colourShirt = engine::Sprite::create(colourShirtPicture(design, colour));
    for (int k = 1; k <= kPieceCount; ++k)
        pieces[k - 1] = engine::Sprite::create(piecePicture(design, colour, k));
    outlineShirt = engine::Sprite::create(outlineShirtPicture(design));
    // One line for each chalk stroke, kept in an array sized by kPieceCount. strokeChalk indexes
    // it by stroke number, so that count and kChalkStrokeCount, both 4, have to stay equal.
    for (int k = 1; k <= kPieceCount; ++k)
        chalkLines[k - 1] = engine::Sprite::create(chalkLinePicture(design, k));

    addChild(colourShirt, 0);
    colourShirt->setPosition(layout.colourShirt);
    for (int i = 0; i < kPieceCount; ++i) {
        pieces[i]->setVisible(false);
        addChild(pieces[i], 0);
        pieces[i]->setPosition(layout.pieces[i]);
    }
    outlineShirt->setVisible(false);
    addChild(outlineShirt, 0);
    outlineShirt->setPosition(layout.outlineShirt);
    for (int i = 0; i < kPieceCount; ++i) {
        chalkLines[i]->setOpacity(0);
        addChild(chalkLines[i], 0);
        chalkLines[i]->setPosition(layout.chalkLines[i]);
    }
}

// The chalk travels one side of the pattern while that side's line fades in.
void IronScene::strokeChalk() {
    // The count holds the strokes begun so far, so the next is one more: with 2 done this asks for
    // stroke 3. A null result leaves sound, flags and count untouched.
    const ChalkStroke* const stroke = chalkStroke(chalkStrokeCount + 1, designNum);
    if (!stroke)
        return;
    playEffectOnce(kClickSound);
    chalkSoundId = loops.play(kChalkSound);
    // Stays false while the chalk travels, so one chalk loop plays at a time and chalkSoundId
    // still names it when setChalkFlag stops it.
    chalkReady = false;
    handHint->setVisible(false);
    ++chalkStrokeCount;
    playPath(chalk, stroke->path, engine::CallFunc::create(this, &IronScene::setChalkFlag));
    // Nothing waits for this fade. The line may still be appearing when the next stroke starts,
    // which does no harm as each stroke has its own sprite.
    chalkLines[chalkStrokeCount - 1]->runAction(engine::FadeIn::create(stroke->lineFadeSeconds));
}

void IronScene::setChalkFlag() {
    chalkReady = true;
    loops.stop(chalkSoundId);
    if (chalkStrokeCount < kChalkStrokeCount) {
        // The chalk rests where its stroke ended, so the hint follows it there.
        showHandHintAt(chalk->getPosition());
        return;
    }
    resetSparkles();
    playEffectOnce(kSparkleSound);
    // After the fourth stroke the flag set above is withdrawn, and the scissors' icon takes over.
    chalkReady = false;
    chalk->setVisible(false);
    checkBoxIcon->setVisible(false);
    scissorIcon->setVisible(true);
    scissorIconReady = true;
    scissorIcon->runAction(toolIconPulse());
}

// ---- cutting

void IronScene::takeOutScissors() {
    playEffectOnce(kClickSound);
    engine::logMessage("scisso btn");
    scissorIcon->stopAllActions();
    scissorIcon->setVisible(false);
    scissorIconReady = false;
    scissors->setVisible(true);
    scissorsReady = true;
    showHandHintAt(scissors->getPosition());
}

// The scissors snip open and shut all along the cut's path.
void IronScene::cut() {
    const Path* const path = scissorCut(cutCount + 1, designNum);
    if (!path)
        return;
    cuttingSoundId = loops.play(kCuttingSound);
    scissorsReady = false;
    handHint->setVisible(false);
    // Snips at 0.3 s a frame, 0.6 s for open and shut. It repeats for ever beside the path's
    // sequence, so setScissorFlag has to stop it.
    scissors->runAction(engine::RepeatForever::create(Animation("%d.png", 2, 0.3f)));
    ++cutCount;
    playPath(scissors, *path, engine::CallFunc::create(this, &IronScene::setScissorFlag));
}

// A corner piece falls away after each cut; the fourth finishes the task.
void IronScene::setScissorFlag() {
    scissorsReady = true;
    // Ends the endless snipping; the path's sequence has reached its last step, this call-back.
    scissors->stopAllActions();
    engine::logMessage("%d", cutCount);
    loops.stop(cuttingSoundId);
    // Piece numbers count from 1. With no fall given for this cut, the pieces stay as they are and
    // the flow goes on.
    if (const PieceFall* const fall = pieceFallAfterCut(cutCount)) {
        engine::Sprite* const piece = pieces[fall->piece - 1];
        // The offset is added to where the piece stands now. The scissors and the next arrow do
        // not wait for the fall to end.
        piece->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kPieceSlideSeconds, piece->getPosition() + fall->offset),
             engine::RotateTo::create(kPieceTurnSeconds, fall->degrees)}));
    }
    if (cutCount < kScissorCutCount) {
        showHandHintAt(scissors->getPosition());
        return;
    }
    scissorsReady = false;
    resetSparkles();
    playEffectOnce(kSparkleSound);
    nextArrow->setVisible(true);
}

// ---- leaving

void IronScene::onBackKey() {}

void IronScene::onExit() {
    // Leaving in the middle of a step can mean that its call-back, which would stop the loop, does
    // not run.
    loops.stopPlaying();
    Layer::onExit();
}
