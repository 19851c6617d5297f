#include "chapters/school/ClassScene.h"

#include <algorithm>

#include "app/Host.h"
#include "app/SoundEffects.h"
#include "app/SpritePlacement.h"
#include "chapters/school/CopyColorScene.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "shell/SelectionScene.h"

namespace {

constexpr char kClickSound[] = "sounds/btn_clicksound.mp3";
constexpr char kSparkleSound[] = "sounds/sparkle.wav";
constexpr char kPencilSound[] = "sounds/window_clean.wav";
constexpr char kRubbingSound[] = "sounds/rub.wav";

constexpr int kHeld = 1;
constexpr int kResting = 0;

// Where the pencil, the rubber, the sharpener and the ruler rest on the desk.
constexpr engine::Vec2 kPencilHome{82, 239};
constexpr engine::Vec2 kRubberHome{90, 683};
constexpr engine::Vec2 kSharpenerHome{82, 316};
constexpr engine::Vec2 kRulerHome{71, 500};
// Where the ruler lies under the base line.
constexpr engine::Vec2 kRulerOnLine{400, 300};
constexpr float kRulerOnLineRotation = 95;
// The pencil's tip, from the finger that holds the pencil.
constexpr engine::Vec2 kTipFromFinger{-45, 20};
constexpr float kFullPercentage = 100;
// A traced fat text is marked done by this scale.
constexpr float kFatTextDoneScale = 1.01f;
constexpr uint8_t kRubbedPerMove = 3;
// The opacity that marks the thin text and the base line as done.
constexpr uint8_t kDoneOpacity = 250;
constexpr int kSparkleZ = 100;

// Pulses between two scales, one second each way, for ever.
engine::Action* pulse(float firstScale, float secondScale) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1, firstScale), engine::ScaleTo::create(1, secondScale)}));
}

// Moves to `destination` over 1 s after no delay.
engine::Action* moveHome(engine::Vec2 destination) {
    return engine::Sequence::create(
        {engine::DelayTime::create(0), engine::MoveTo::create(1, destination)});
}

bool hits(const engine::Node* node, engine::Vec2 point) {
    return node->getBoundingBox().containsPoint(point);
}

bool overlaps(const engine::Node* a, const engine::Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

// A text bar that fills from left to right over its picture, empty at first.
engine::ProgressTimer* makeTextBar(engine::Sprite* source) {
    engine::ProgressTimer* const bar = engine::ProgressTimer::create(source);
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    return bar;
}

void addPercent(engine::ProgressTimer* bar) {
    bar->setPercentage(bar->getPercentage() + 1);
}

}  // namespace

bool ClassScene::init() {
    if (!Layer::init())
        return false;
    pencilsound = 0;
    erazersound = 0;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::CallFunc::create(this, &ClassScene::ShowAd)}));
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();

    createDesk();
    createText();
    createTools();
    hideClosedBoxContents();
    showParticle1();
    setTouchEnabled(true);
    return true;
}

void ClassScene::createDesk() {
    background = addSprite(this, "classscene/bg.png", {winSize.width / 2, winSize.height / 2});
    background->setOpacity(255);
    eyes = addSprite(this, "classscene/Eyes.png", {336, 630.94f});
    eyes->setOpacity(0);
    eyes->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::DelayTime::create(1.5f), engine::FadeIn::create(0),
                                  engine::DelayTime::create(0.2f), engine::FadeOut::create(0)})));
    lessonIcon = addSprite(this, "classscene/Writing lessons/icon.png", {307, 355});
    copyBook = addSprite(this, "classscene/Writing lessons/copy.png", {408, 489});
    copyBook->setVisible(false);
}

// The three guide lines on the copy book: the thin text, the fat text and
// the base line, each a bar over a picture the screen keeps.
void ClassScene::createText() {
    thinTextSprite = engine::Sprite::create("classscene/txts/thintext.png");
    thinTextBar = makeTextBar(thinTextSprite.get());
    thinTextBar->setPosition(407, 500);
    addChild(thinTextBar, 0);

    fatTextSprite = engine::Sprite::create("classscene/txts/fattext.png");
    fatTextBar = makeTextBar(fatTextSprite.get());
    fatTextBar->setPosition(425, 500);
    addChild(fatTextBar, 0);

    baseLineSprite = engine::Sprite::create("classscene/base-line.png");
    baseLineBar = makeTextBar(baseLineSprite.get());
    baseLineBar->setPosition(404, 312);
    addChild(baseLineBar, 0);
}

void ClassScene::createTools() {
    boxIcon = addSprite(this, "classscene/Box-icon.png", {461, 348});
    boxIcon->runAction(pulse(0.8f, 1));
    box = addSprite(this, "classscene/Box.png", {91, 462});
    rubber = addSprite(this, "classscene/rubber.png", kRubberHome);
    rubber->setTag(kResting);
    ruler = addSprite(this, "classscene/ruller.png", kRulerHome);
    pencil = addSprite(this, "classscene/pencil.png", {83, 239});
    pencil->setTag(kResting);
    pencil->setVisible(false);
    sharpener = addSprite(this, "classscene/sharpner.png", kSharpenerHome);
    pencilTip = addSprite(this, "classscene/pencil.png", {83, 239});
    pencilTip->setScale(0.2f);
    pencilTip->setVisible(false);
    glass = addSprite(this, "classscene/glass.png", {91, 462});
    const engine::Vec2 glassPosition = glass->getPosition();
    arrow = addSprite(this, "common/arrow.png", {glassPosition.x + 50, glassPosition.y});
    arrow->setRotation(45);
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(1, {glassPosition.x + 40, glassPosition.y}),
         engine::MoveTo::create(1, {glassPosition.x + 60, glassPosition.y})})));
}

// Until the box is opened only its icon shows.
void ClassScene::hideClosedBoxContents() {
    for (engine::Sprite* const sprite : {arrow, box, glass, pencil, sharpener, ruler, rubber})
        sprite->setVisible(false);
}

void ClassScene::showParticle1() {
    constexpr engine::Color4F kDarkRed{110 / 255.0f, 18 / 255.0f, 18 / 255.0f, 1};
    sparkle = engine::ParticleSystem::create("particles/rainbow magicals.plist");
    sparkle->setPosition(winSize.width / 2, winSize.height / 2);
    sparkle->setStartColor(kDarkRed);
    sparkle->setEndColor(kDarkRed);
    sparkle->setScale(0.7f);
    sparkle->setLife(0);
    sparkle->setDuration(0.5f);
    addChild(sparkle, kSparkleZ);
    sparkle->stopSystem();
}

// A finished step: a sparkle burst and its sound.
void ClassScene::celebrate() {
    sparkle->resetSystem();
    playEffectOnce(kSparkleSound);
}

void ClassScene::ShowAd() {
    Host::showChartBoostInterstital("mid");
}

// --- Touch began: every test runs, each gated by its step ----------------------

void ClassScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    openBox(point);
    openCopyBook(point);
    slideGlass(point);
    takePencil(point);
    takeRubber(point);
    layRuler(point);
}

void ClassScene::openBox(engine::Vec2 point) {
    if (!boxIcon->isVisible() || !hits(boxIcon, point))
        return;
    boxIcon->setVisible(false);
    box->setVisible(true);
    glass->setVisible(true);
    arrow->setVisible(false);
    lessonIcon->runAction(pulse(0.8f, 1));
    for (engine::Sprite* const tool : {pencil, sharpener, ruler, rubber})
        tool->setVisible(true);
    playEffectOnce(kClickSound);
}

void ClassScene::openCopyBook(engine::Vec2 point) {
    if (!lessonIcon->isVisible() || !hits(lessonIcon, point))
        return;
    playEffectOnce(kClickSound);
    lessonIcon->setVisible(false);
    copyBook->setVisible(true);
    glassStep = true;
    arrow->setVisible(true);
    glass->runAction(pulse(1, 1.01f));
}

// The glass answers where it stands, shown or not: opening the copy book
// before the box arms it while it is still hidden.
void ClassScene::slideGlass(engine::Vec2 point) {
    if (!glassStep || !hits(glass, point))
        return;
    arrow->setVisible(false);
    playEffectOnce(kClickSound);
    glass->stopAllActions();
    glass->setScale(1);
    const engine::Vec2 glassPosition = glass->getPosition();
    glass->runAction(engine::MoveTo::create(1, {glassPosition.x - 150, glassPosition.y}));
    glassStep = false;
    pencilStep = true;
    pencil->runAction(pulse(0.8f, 1));
}

void ClassScene::takePencil(engine::Vec2 point) {
    if (pencilStep && hits(pencil, point))
        takeInHand(pencil, pencilsound, kPencilSound);
}

void ClassScene::takeRubber(engine::Vec2 point) {
    if (rubberStep && hits(rubber, point))
        takeInHand(rubber, erazersound, kRubbingSound);
}

// The tool's loop starts, its id kept in `soundId`. A loop that id still
// names (a second finger on the held tool) is stopped first, so that no loop
// is left playing without its id.
void ClassScene::takeInHand(engine::Sprite* tool, int& soundId, const char* sound) {
    if (loops.isPlaying(static_cast<unsigned>(soundId)))
        stopLoop(soundId);
    soundId = static_cast<int>(loops.play(sound));
    tool->stopAllActions();
    tool->setTag(kHeld);
}

void ClassScene::stopLoop(int soundId) {
    loops.stop(static_cast<unsigned>(soundId));
}

void ClassScene::layRuler(engine::Vec2 point) {
    if (!rulerStep || !hits(ruler, point))
        return;
    rulerStep = false;
    playEffectOnce(kClickSound);
    ruler->stopAllActions();
    baseLineStep = true;
    ruler->runAction(engine::Sequence::create({engine::RotateTo::create(1, kRulerOnLineRotation),
                                               engine::MoveTo::create(1, kRulerOnLine)}));
}

// --- Touch moved -----------------------------------------------------------------

void ClassScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    if (pencil->getTag() == kHeld) {
        movePencil(point);
        traceFatText();
        finishFatText();
        sharpenPencil();
        traceThinText();
        drawBaseLine();
        finishBaseLine();
    }
    if (rubber->getTag() == kHeld && rubberStep)
        rubFatText(point);
}

void ClassScene::movePencil(engine::Vec2 point) {
    if (!pencilStep)
        return;
    pencil->setPosition(point);
    pencilTip->setPosition(point + kTipFromFinger);
}

// One percent a move while the tip is over the fat text, however far it moved.
void ClassScene::traceFatText() {
    if (overlaps(pencilTip, fatTextBar) && fatTextBar->getPercentage() < kFullPercentage &&
        fatTextBar->getScale() == 1) {
        addPercent(fatTextBar);
    }
}

void ClassScene::finishFatText() {
    if (fatTextBar->getPercentage() != kFullPercentage || fatTextBar->getScale() != 1)
        return;
    fatTextBar->setScale(kFatTextDoneScale);
    sharpenStep = true;
    sharpener->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0),
         engine::MoveTo::create(1, {winSize.width / 2, winSize.height / 2})}));
    sharpener->runAction(pulse(1, 1.2f));
    celebrate();
}

void ClassScene::sharpenPencil() {
    if (!sharpenStep || !overlaps(pencilTip, sharpener))
        return;
    sharpener->stopAllActions();
    sharpener->runAction(engine::Sequence::create(
        {engine::DelayTime::create(2), engine::MoveTo::create(1, kSharpenerHome)}));
    sharpenStep = false;
    sharpener->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3), engine::CallFunc::create(this, &ClassScene::FlagErazer)}));
}

// The thin text fills to 100 and is done on the next move over it.
void ClassScene::traceThinText() {
    if (!thinTextStep || !overlaps(pencilTip, thinTextBar))
        return;
    if (thinTextBar->getPercentage() < kFullPercentage) {
        addPercent(thinTextBar);
        return;
    }
    thinTextStep = false;
    thinTextSprite->setOpacity(kDoneOpacity);
    rulerStep = true;
    ruler->runAction(pulse(0.8f, 1));
    celebrate();
}

void ClassScene::drawBaseLine() {
    if (baseLineStep && overlaps(pencil, baseLineBar) &&
        baseLineBar->getPercentage() < kFullPercentage) {
        addPercent(baseLineBar);
    }
}

void ClassScene::finishBaseLine() {
    if (baseLineBar->getPercentage() != kFullPercentage || baseLineBar->getOpacity() != 255)
        return;
    baseLineBar->setOpacity(kDoneOpacity);
    baseLineStep = false;
    ruler->runAction(engine::Sequence::create(
        {engine::RotateTo::create(1, 0), engine::MoveTo::create(1, kRulerHome)}));
    pencilStep = false;
    pencil->runAction(moveHome(kPencilHome));
    stopLoop(pencilsound);
    sharpener->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3), engine::CallFunc::create(this, &ClassScene::changeScene)}));
    celebrate();
}

// Three opacity steps a move while the rubber is over the fat text; once it
// is gone the rubber goes home and the thin text can be traced.
void ClassScene::rubFatText(engine::Vec2 point) {
    rubber->setPosition(point);
    const uint8_t opacity = fatTextBar->getOpacity();
    if (overlaps(rubber, fatTextBar) && opacity != 0)
        fatTextBar->setOpacity(static_cast<uint8_t>(std::max(0, opacity - kRubbedPerMove)));
    if (fatTextBar->getOpacity() != 0)
        return;
    stopLoop(erazersound);
    rubber->runAction(moveHome(kRubberHome));
    rubberStep = false;
    pencil->runAction(pulse(0.8f, 1));
    pencilStep = true;
    thinTextStep = true;
    celebrate();
}

// --- Touch ended, call-backs and leaving -------------------------------------------

void ClassScene::onTouchesEnded(const std::vector<engine::Touch*>& /*touches*/) {
    if (rubber->getTag() == kHeld) {
        rubber->setTag(kResting);
        stopLoop(erazersound);
    }
    if (pencil->getTag() == kHeld) {
        pencil->setTag(kResting);
        stopLoop(pencilsound);
    }
}

// 3 s after sharpening: the pencil goes home and the rubber's turn begins.
void ClassScene::FlagErazer() {
    pencilStep = false;
    rubberStep = true;
    celebrate();
    pencil->runAction(moveHome(kPencilHome));
    rubber->runAction(pulse(1, 1.2f));
}

void ClassScene::changeScene() {
    engine::Engine::current()->director().replaceScene(CopyColorScene::scene());
}

void ClassScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}

// However the lesson is left, no pencil or rubbing loop outlives it.
void ClassScene::onExit() {
    loops.stopPlaying();
    Layer::onExit();
}
