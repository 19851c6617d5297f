/*
 * Builds the title screen in init and answers taps by testing bounding boxes itself, except for
 * the privacy button, which is a menu item with a callback. The flag menuActive and the quit
 * dialog's scale work as a pair: the back key clears the flag and pops the dialog up, "no" sets
 * the flag and shrinks the dialog, and "yes" ends the director. New touches go to the buttons
 * first and then to the dialog, while moved and ended touches just place, show and hide the star
 * particle.
 */
#include "shell/MainScene.h"

#include "app/Host.h"
#include "app/SpritePlacement.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "shell/SelectionScene.h"

namespace {

constexpr int kButtonZ = 1;
constexpr int kQuitDialogZ = 100;
constexpr int kPrivacyPolicyTag = 1;

// Pulses between two scales, one second each way.
engine::Action* pulse(float smallScale, float largeScale) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1, smallScale), engine::ScaleTo::create(1, largeScale)}));
}

// Rocks 5 degrees either way, one second each way.
engine::Action* rocking() {
    // The angles are absolute: from rest the first second turns 5 degrees, and each leg after it
    // turns 10.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::RotateTo::create(1, 5), engine::RotateTo::create(1, -5)}));
}

void playEffect(const char* sound) {
    engine::Engine::current()->audio().playEffect(sound, false);
}

}  // namespace

bool MainScene::init() {
    if (!Layer::init())
        return false;
    menuActive = true;
    // The flags are reset whenever this screen is built, not only at launch.
    SelectionScene::resetChapterFlags();
    winSize = engine::Engine::current()->director().getWinSize();

    createBackground();
    createButtons();
    createToys();
    createQuitDialog();

    setTouchEnabled(true);
    showParticle();
    setKeypadEnabled(true);
    CreatePrivacyPolicyButton();
    return true;
}

void MainScene::createBackground() {
    background = addSprite(this, "mainscene/bg.png", {winSize.width / 2, winSize.height / 2});
    background->setOpacity(255);
    title = addSprite(this, "mainscene/txt.png", {319, 766});
    title->runAction(pulse(0.8f, 0.9f));
}

void MainScene::createButtons() {
    playButton = addSprite(this, "mainscene/play.png", {335, 386});
    playButton->runAction(pulse(0.8f, 1));
    moreGamesButton = addSprite(this, "mainscene/moregames.png", {40, 35}, kButtonZ);
    moreGamesButton->setScale(0.7f);
    rateButton = addSprite(this, "mainscene/rate.png", {359, 30}, kButtonZ);
}

void MainScene::createToys() {
    books = addSprite(this, "mainscene/books.png", {563, 723});
    books->runAction(rocking());
    colors = addSprite(this, "mainscene/colors.png", {55, 61});
    colors->runAction(rocking());
    crayon = addSprite(this, "mainscene/crayon.png", {13, 230});
    // Both ends are absolute, so the crayon sinks 59 units to 171 and comes back to its start
    // without drifting.
    crayon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(1, {13, 171}), engine::MoveTo::create(1, {13, 230})})));
    pacifier = addSprite(this, "mainscene/pacifier.png", {52, 599});
    pacifier->runAction(rocking());
    flower = addSprite(this, "mainscene/flower.png", {409, 37});
    flower->runAction(rocking());
}

void MainScene::createQuitDialog() {
    quitDialog = addSprite(this, "mainscene/are-you-sure-you-to-quit.png",
                           {winSize.width / 2, winSize.height / 2}, kQuitDialogZ);
    // Scale 0 is the closed state: the dialog cannot be seen, and testQuitDialog ignores taps
    // while the scale is below 1.
    quitDialog->setScale(0);
    // Children of the dialog, so they scale with it and their positions count from its own origin.
    quitNo = addSprite(quitDialog, "mainscene/no.png", {410, 88});
    quitYes = addSprite(quitDialog, "mainscene/yes.png", {169, 88});
}

void MainScene::showParticle() {
    starParticle = engine::ParticleSystem::create("particles/star.plist");
    starParticle->setPosition(winSize.width / 2, winSize.height / 2);
    starParticle->setScale(0.5f);
    starParticle->setLife(0);
    addChild(starParticle, 0);
    // Stays hidden until a finger moves; a plain tap does not show it.
    starParticle->setVisible(false);
}

void MainScene::CreatePrivacyPolicyButton() {
    privacyPolicyItem =
        engine::MenuItemImage::create("mainscene/tarvik.png", "mainscene/tarvik.png", this,
                                      &MainScene::OnPrivacyPolicyButtonClicked);
    privacyPolicyItem->setPosition(0.92f * winSize.width, 0.05f * winSize.height);
    privacyPolicyItem->setTag(kPrivacyPolicyTag);
    engine::Menu* const menu = engine::Menu::createWithItem(privacyPolicyItem);
    menu->setPosition(0, 0);
    addChild(menu, 0);
}

void MainScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    // The order matters: "no" sets menuActive, and were the dialog tested first, the same tap
    // could go on to a button beneath it.
    if (menuActive)
        testMenuButtons(point);
    testQuitDialog(point);
}

// Each button is tested on its own: a tap in two boxes runs both, play first.
void MainScene::testMenuButtons(engine::Vec2 point) {
    if (playButton->getBoundingBox().containsPoint(point)) {
        playEffect("sounds/btn_clicksound.mp3");
        engine::Engine::current()->director().replaceScene(SelectionScene::scene());
    }
    if (moreGamesButton->getBoundingBox().containsPoint(point)) {
        playEffect("sounds/btn_click.mp3");
        openURL(Host::developerPage());
    }
    if (rateButton->getBoundingBox().containsPoint(point)) {
        playEffect("sounds/btn_click.mp3");
        openURL(Host::storePage());
    }
}

// "yes" and "no" count only once the dialog has fully popped up.
void MainScene::testQuitDialog(engine::Vec2 point) {
    if (quitDialog->getScale() < 1)
        return;
    // The boxes of "yes" and "no" are in the dialog's space, so the point has to be brought there
    // first.
    const engine::Vec2 inDialog = quitDialog->convertToNodeSpace(point);
    if (quitYes->getBoundingBox().containsPoint(inDialog)) {
        engine::Engine::current()->director().end();
    }
    if (quitNo->getBoundingBox().containsPoint(inDialog)) {
        // Swells to 1.2 and is gone after 0.2 s; the buttons answer again at once, while the
        // dialog is still closing.
        quitDialog->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 0)}));
        menuActive = true;
    }
}

void MainScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    starParticle->setPosition(touches.front()->getLocation());
    starParticle->setVisible(true);
}

void MainScene::onTouchesEnded(const std::vector<engine::Touch*>& /*touches*/) {
    // Hides the star when any finger lifts, even if another is still down; the next move shows it
    // again.
    starParticle->setVisible(false);
}

void MainScene::onBackKey() {
    // Keeps taps meant for the dialog from reaching the play, more-games and rate buttons.
    menuActive = false;
    // Goes to 1.1, dips to 0.9 and settles at 1 after 0.3 s, which leaves "yes" and "no" open to
    // taps.
    quitDialog->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f),
                                                    engine::ScaleTo::create(0.1f, 0.9f),
                                                    engine::ScaleTo::create(0.1f, 1)}));
    Host::showChartBoostInterstital("quit");
}

void MainScene::OnPrivacyPolicyButtonClicked(engine::Ref* sender) {
    // Tags 1 to 5 each name a page; any other tag opens nothing.
    const std::string page = Host::privacyPolicyPageOf(sender);
    if (!page.empty())
        openURL(page);
}

void MainScene::openURL(const std::string& address) {
    Host::openURL(address);
}
