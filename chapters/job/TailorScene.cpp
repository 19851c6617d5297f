/*
 * Lets the player choose a cloth by tapping a picture in a scrolling strip. init builds the strip,
 * a hidden placeholder cloth, a hidden arrow and two sparkle bursts; a touch is then matched
 * against the arrow and the rolls. A matching roll's tag travels as the colour number into
 * showRoll, which swaps the cloth, reveals the arrow and records the choice in a static field that
 * later screens read to pick their pictures.
 */
#include "chapters/job/TailorScene.h"

#include "app/Host.h"
#include "app/SoundEffects.h"
#include "app/SpritePlacement.h"
#include "chapters/job/IronScene.h"
#include "chapters/job/ItemStrip.h"
#include "chapters/job/JobSparkles.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "shell/JobIntroScene.h"

namespace {

constexpr char kClickSound[] = "sounds/btn_clicksound.mp3";
constexpr char kSparkleSound[] = "sounds/sparkle.wav";

constexpr engine::Vec2 kPickedClothPosition = {335, 545};

}  // namespace

// Static, so the choice outlives the scene object. It is 0 until the first pick, and init does not
// reset it, so a new visit keeps the earlier colour until another roll is tapped.
int TailorScene::colorSelected = 0;

bool TailorScene::init() {
    if (!Layer::init())
        return false;
    // The call is delayed by 0.2 s through an action, so init itself does not wait for it.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::CallFunc::create(this, &TailorScene::ShowAd)}));
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();

    background = addSprite(this, "tailoringscene/bg.png", {winSize.width / 2, winSize.height / 2});
    // The strip has to come first: createRolls puts its pictures into the scroll view made here.
    createRollStrip();
    createRolls();

    // Hidden until a roll is picked; each pick replaces it.
    pickedCloth = addSprite(this, "tailoringscene/roll grid/1.png",
                            {0.496875f * winSize.width, 0.085417f * winSize.height}, 1);
    // This sprite gives showRoll something to remove on the first pick, so that method needs no
    // special case for an empty table.
    pickedCloth->setVisible(false);

    nextArrow = addSprite(this, "common/next.png",
                          {0.903125f * winSize.width, 0.859583f * winSize.height}, 2);
    nextArrow->setVisible(false);
    // One pulse lasts 2 s: a second down to 0.8 of full size and a second back up.
    nextArrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1, 0.8f), engine::ScaleTo::create(1, 1)})));

    // Must follow the creation of the background, whose size showParticle uses to find the centre
    // for the first burst.
    showParticle1();
    showParticle();

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void TailorScene::createRollStrip() {
    // Placed by fractions of the window: at 640 by 960 the centre comes to about {318, 82}.
    rollStrip = addSprite(this, "tailoringscene/roll grid/roll grid.png",
                          {0.496875f * winSize.width, 0.085417f * winSize.height}, 1);
    scrollView =
        addStripScrollView(rollStrip, winSize, {0.03f * winSize.width, 0.05f * winSize.height});
}

void TailorScene::createRolls() {
    // The function turns an item number into its picture, so 3 gives "tailoringscene/roll
    // grid/3.png". The rolls end up in rollList, which onTouchesBegan walks through.
    lineUpStripItems(
        scrollView, rollList,
        [](int n) { return engine::formatString("tailoringscene/roll grid/%d.png", n); },
        0.1f * winSize.width, 0.01f * winSize.height);
}

void TailorScene::showParticle() {
    firstSparkle = addFirstSparkleBurst(
        this, {background->getContentSize().width / 2, background->getContentSize().height / 2});
}

void TailorScene::showParticle1() {
    secondSparkle = addSecondSparkleBurst(this);
}

void TailorScene::ShowAd() {
    Host::showChartBoostInterstital("mid");
}

// The next arrow first; then a tap on the strip picks every roll under the
// finger, tested in the scrolled content's space so that the roll picked is
// the one under the finger wherever the strip has been scrolled to.
void TailorScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();

    if (nextArrow->isVisible() && nextArrow->getBoundingBox().containsPoint(point)) {
        playEffectOnce(kClickSound);
        nextArrow->setVisible(false);
        scrollView->setVisible(false);
        engine::Engine::current()->director().replaceScene(IronScene::scene());
    }
    if (rollStrip->getBoundingBox().containsPoint(point)) {
        scrollView->setVisible(true);
        rollStrip->setVisible(true);
        for (engine::Sprite* const roll : rollList) {
            // A bounding box is given in the space of the sprite's parent, so the touch has to be
            // converted to that space before the two can be compared.
            const engine::Vec2 inContent = roll->getParent()->convertToNodeSpace(point);
            if (roll->getBoundingBox().containsPoint(inContent)) {
                playEffectOnce(kClickSound);
                playEffectOnce(kSparkleSound);
                // The tag serves as the colour number, so it has to match the numbering of the
                // picture files.
                showRoll(roll->getTag());
            }
        }
    }
}

// The cloth laid out before is removed, not hidden, and the new one put in
// its place.
void TailorScene::showRoll(int colour) {
    secondSparkle->resetSystem();
    firstSparkle->resetSystem();
    playEffectOnce(kSparkleSound);
    // Removal comes before the pointer is overwritten; the other way round, the old cloth would
    // stay on screen with nothing left to remove it by.
    pickedCloth->removeFromParent();
    // The formatted string is a temporary that lives until the end of this statement, so its
    // c_str() is valid throughout the call.
    pickedCloth =
        addSprite(this, engine::formatString("tailoringscene/before iron/%d.png", colour).c_str(),
                  kPickedClothPosition, 1);
    nextArrow->setVisible(true);
    // The last pick wins: tapping roll 3 and then roll 7 leaves 7 for the screens that follow.
    colorSelected = colour;
}

// Leaves colorSelected as it is, so going back does not undo a pick.
void TailorScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(JobIntroScene::scene());
}
