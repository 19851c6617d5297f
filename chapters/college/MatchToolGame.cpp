#include "chapters/college/MatchToolGame.h"

#include <string>

#include "app/SpritePlacement.h"
#include "chapters/college/LabScene.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Label.h"
#include "shell/CollegeIntroScene.h"

namespace {

constexpr int kLabelZ = 5;
constexpr int kNextArrowZ = 8;
constexpr const char* kTimerFont = "common/timerfont.fnt";
constexpr engine::Vec2 kTargetPosition{300, 790};

// Where each grid tool starts, row by row from the top; the first tool sits
// twelve points lower than the other two of its row.
constexpr engine::Vec2 kGridPositions[MatchToolGame::kToolCount] = {
    {88, 542},  {302, 554}, {504, 554}, {88, 315}, {302, 315},
    {504, 315}, {88, 94},   {302, 94},  {504, 94}};

// The draws pick one of the first eight tools only: the ninth is never the
// target and never swaps.
constexpr int kDrawnTools = 8;

int drawToolIndex() {
    return static_cast<int>(engine::rand01() * kDrawnTools);
}

std::string toolPicture(int number) {
    return engine::formatString("collegescene/Mini game/%d.png", number);
}

engine::Director& director() {
    return engine::Engine::current()->director();
}

}  // namespace

bool MatchToolGame::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    engine::AudioEngine& audio = engine::Engine::current()->audio();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("sounds/Kick Shock.wav", true);

    background = addSprite(this, "collegescene/Mini game/bg.png", {320, 480});
    createTargets();
    createGrid();
    createClockAndLabels();
    secondsLeft = 0;
    createNextArrow();
    createInstructionBanner();

    setTouchEnabled(true);
    score = 0;
    return true;
}

// All nine targets on one spot; only the first one shows.
void MatchToolGame::createTargets() {
    for (int index = 0; index < kToolCount; ++index) {
        const int number = index + 1;
        targetList[index] = addSprite(this, toolPicture(number).c_str(), kTargetPosition);
        targetList[index]->setTag(number);
        if (number > 1)
            targetList[index]->setOpacity(0);
    }
}

void MatchToolGame::createGrid() {
    for (int index = 0; index < kToolCount; ++index) {
        const int number = index + 1;
        gridList[index] = addSprite(this, toolPicture(number).c_str(), kGridPositions[index]);
        gridList[index]->setTag(number);
    }
}

void MatchToolGame::createClockAndLabels() {
    clock = addSprite(this, "common/clock.png", {506, 840}, kLabelZ);

    timeLabel = engine::Label::createWithBMFont(kTimerFont, "0 : 35 ");
    timeLabel->setPosition(418, 843);
    timeLabel->setAnchorPoint({0, 0.5f});
    addChild(timeLabel, kLabelZ);
    timeLabel->setScale(2);

    scoreLabel = engine::Label::createWithBMFont(kTimerFont, "0 ");
    scoreLabel->setPosition(42, 820);
    scoreLabel->setAnchorPoint({0, 0.5f});
    addChild(scoreLabel, kLabelZ);
    scoreLabel->setScale(3);
}

void MatchToolGame::createNextArrow() {
    nextArrow = addSprite(this, "common/next.png", {534, 716}, kNextArrowZ);
    nextArrow->setVisible(false);
}

// The banner rises from below the screen, settles with a small bounce, shows
// the instruction for 2 s and drops away; then play begins (4 s in all).
void MatchToolGame::createInstructionBanner() {
    instructionBanner = addSprite(this, "collegescene/Mini game/txt.png", {314, -188}, kLabelZ);
    instructionBanner->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1), engine::MoveTo::create(0.2f, {314, 88}),
         engine::MoveTo::create(0.2f, {314, 70}), engine::MoveTo::create(0.2f, {314, 82}),
         engine::DelayTime::create(2), engine::MoveTo::create(0.2f, {314, 89}),
         engine::MoveTo::create(0.2f, {314, -182}),
         engine::CallFunc::create(this, &MatchToolGame::play)}));
}

void MatchToolGame::play() {
    nextArrow->setVisible(true);
    secondsLeft = kPlaySeconds;
    schedule(&MatchToolGame::toolsBlink, 2);
    scheduleUpdate();
    schedule(&MatchToolGame::settime, 1);
}

void MatchToolGame::toolsBlink(float /*dt*/) {
    const int shown = drawToolIndex();
    for (engine::Sprite* target : targetList)
        target->setOpacity(0);
    targetList[shown]->setOpacity(255);
}

// Two tools trade places in 0.3 s, each moving to where the other stands now;
// the end of the second one's move chains the next swap.
void MatchToolGame::update(float /*dt*/) {
    unscheduleUpdate();
    swapFirst = gridList[drawToolIndex()];
    swapSecond = gridList[drawToolIndex()];
    const engine::Vec2 firstPlace = swapFirst->getPosition();
    const engine::Vec2 secondPlace = swapSecond->getPosition();
    swapFirst->runAction(engine::MoveTo::create(0.3f, secondPlace));
    swapSecond->runAction(
        engine::Sequence::create({engine::MoveTo::create(0.3f, firstPlace),
                                  engine::CallFunc::create(this, &MatchToolGame::tools)}));
}

void MatchToolGame::tools() {
    if (secondsLeft > 0)
        scheduleUpdate();
}

void MatchToolGame::settime(float /*dt*/) {
    --secondsLeft;
    if (secondsLeft > 0) {
        timeLabel->setString(engine::formatString("%d : %d", secondsLeft / 60, secondsLeft % 60));
        return;
    }
    endGame();
}

// Time is up: the targets go, every timer and the swap chain stop, and the
// score decides between the lab and a new game.
void MatchToolGame::endGame() {
    for (engine::Sprite* target : targetList)
        target->setOpacity(0);
    secondsLeft = 0;
    unscheduleAllCallbacks();
    unscheduleUpdate();
    if (score >= kWinningScore)
        director().replaceScene(LabScene::scene());
    else
        director().replaceScene(MatchToolGame::scene());
}

// The next arrow leads to the lab; then every grid tool under the finger is
// tested in turn, on this screen still, even when the arrow was hit.
void MatchToolGame::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    if (nextArrow->isVisible() && nextArrow->getBoundingBox().containsPoint(point))
        director().replaceScene(LabScene::scene());
    for (int index = 0; index < kToolCount; ++index) {
        if (secondsLeft > 0 && gridList[index]->getBoundingBox().containsPoint(point))
            scoreHit(index);
    }
}

// Every tool hit clicks; only the tool of the shown target scores.
void MatchToolGame::scoreHit(int index) {
    engine::Engine::current()->audio().playEffect("sounds/btn_clicksound.mp3", false);
    engine::Sprite* const target = targetList[index];
    engine::Sprite* const tool = gridList[index];
    if (target->getOpacity() != 255 || target->getTag() != tool->getTag())
        return;
    ++score;
    scoreLabel->setString(engine::formatString("%d", score));
    tool->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, 1.0f)}));
}

// The back key returns to the college card; the game's music plays on.
void MatchToolGame::onBackKey() {
    director().replaceScene(CollegeIntroScene::scene());
}
