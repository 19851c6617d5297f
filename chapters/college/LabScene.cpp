#include "chapters/college/LabScene.h"

#include <iterator>

#include "app/FrameAnimation.h"
#include "app/Host.h"
#include "app/Progress.h"
#include "app/SpritePlacement.h"
#include "engine/Engine.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shell/SelectionScene.h"

int arrowcount = 0;

namespace {

constexpr int kOverlayZ = 1;
constexpr int kStarParticleZ = 10;
constexpr int kLabChapter = 4;
constexpr engine::Vec2 kCentre{320, 480};
// Where every piece of equipment waits, off the right edge, until it slides in.
constexpr engine::Vec2 kOffScreen{887, 255};
constexpr engine::Vec2 kPourStreamPlace{462, 240};
// Where each chemical goes back to after its pour.
constexpr engine::Vec2 kChemical1Rest{195, 250};
constexpr engine::Vec2 kChemical2Rest{250, 180};
constexpr engine::Vec2 kChemical3Rest{350, 250};
// The stand stands a little above the arrow, the burner and beaker below it.
constexpr float kStandRaise = 20;
constexpr float kBurnerRaise = -20;
constexpr float kBeakerRaise = -20;
constexpr float kBobHeight = 10;
constexpr engine::Color4F kRainbowRed{0.43f, 0.07f, 0.07f, 1};

engine::Director& director() {
    return engine::Engine::current()->director();
}

// Moves in from where it stands: after `delay`, to the centre in 1 s.
engine::Action* slideToCentre(float delay) {
    return engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::MoveTo::create(1, kCentre)});
}

// After `delay`, fades in over `duration`.
engine::Action* fadeInAfter(float delay, float duration) {
    return engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::FadeIn::create(duration)});
}

// Bobs forever about `point`: 10 points up in 1 s, 10 points below it in 1 s.
engine::Action* bobAbout(engine::Vec2 point) {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveTo::create(1, {point.x, point.y + kBobHeight}),
                                  engine::MoveTo::create(1, {point.x, point.y - kBobHeight})}));
}

engine::Action* pulse() {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1, 0.8f), engine::ScaleTo::create(1, 1)}));
}

}  // namespace

// The ten guidance steps: seven pieces slide in to be set up, then the three
// chemicals pulse where they rest, to be poured.
const LabScene::GuidanceStep LabScene::kGuidanceSteps[] = {
    {{72, 99}, &LabScene::greenChemical, &LabScene::greenChemicalFlag, false},
    {{195, 251}, &LabScene::chemical1, &LabScene::chemical1Flag, false},
    {{250, 181}, &LabScene::chemical2, &LabScene::chemical2Flag, false},
    {{350, 251}, &LabScene::chemical3, &LabScene::chemical3Flag, false},
    {{450, 121}, &LabScene::stand, &LabScene::standFlag, false},
    {{470, 121}, &LabScene::burner, &LabScene::burnerFlag, false},
    {{470, 221}, &LabScene::beaker, &LabScene::beakerFlag, false},
    {{470, 251}, &LabScene::chemical1, &LabScene::chemical1PourFlag, true},
    {{470, 251}, &LabScene::chemical2, &LabScene::chemical2PourFlag, true},
    {{470, 251}, &LabScene::chemical3, &LabScene::chemical3PourFlag, true},
};

bool LabScene::init() {
    if (!Layer::init())
        return false;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::CallFunc::create(this, &LabScene::ShowAd)}));
    setKeypadEnabled(true);
    engine::AudioEngine& audio = engine::Engine::current()->audio();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("sounds/bg.mp3", true);

    arrowcount = 0;
    microscopeFlag = true;

    createBackdrop();
    createArrow();
    createEquipment();
    createResults();

    setTouchEnabled(true);
    createStarParticle();
    showParticle1();
    return true;
}

void LabScene::createBackdrop() {
    background = addSprite(this, "collegescene/Lab/bg.png", kCentre);
    background->setOpacity(255);
    labCoats = addSprite(this, "collegescene/Lab/with-lab-coats.png", kCentre);
    labCoats->setOpacity(0);
    labCoats->runAction(fadeInAfter(2, 1));
}

void LabScene::createArrow() {
    const engine::Vec2 firstPlace{87, 255};
    arrow = addSprite(this, "common/arrow.png", firstPlace, kOverlayZ);
    arrow->setOpacity(0);
    arrow->runAction(fadeInAfter(5, 1));
    arrow->runAction(bobAbout(firstPlace));
}

// Every piece waits off screen; the microscope slides in first, after 4 s.
void LabScene::createEquipment() {
    microscope = addSprite(this, "collegescene/Lab/microscope.png", kOffScreen);
    microscope->runAction(slideToCentre(4));
    greenChemical = addSprite(this, "collegescene/Lab/green-chem.png", kOffScreen);
    stand = addSprite(this, "collegescene/Lab/stand.png", kOffScreen);
    burner = addSprite(this, "collegescene/Lab/burner.png", kOffScreen);

    engine::Engine::current()->spriteFrameCache().addSpriteFramesWithFile(
        "collegescene/Lab/fireanimation.plist");
    flame = engine::Sprite::createWithSpriteFrameName("an-1.png");
    flame->setPosition(25, 104);
    burner->addChild(flame, 0);
    flame->runAction(engine::RepeatForever::create(Animation("an-%d.png", 3, 0.5f)));

    chemical3 = addSprite(this, "collegescene/Lab/ch3.png", kOffScreen);
    chemical2 = addSprite(this, "collegescene/Lab/ch2.png", kOffScreen);
    chemical1 = addSprite(this, "collegescene/Lab/ch1.png", kOffScreen);
}

void LabScene::createResults() {
    pourStream1 = addSprite(this, "collegescene/Lab/c1.png", kPourStreamPlace);
    pourStream2 = addSprite(this, "collegescene/Lab/c2.png", kPourStreamPlace);
    pourStream3 = addSprite(this, "collegescene/Lab/c3.png", kPourStreamPlace);
    pourStream1->setOpacity(0);
    pourStream2->setOpacity(0);
    pourStream3->setOpacity(0);

    beaker = addSprite(this, "collegescene/Lab/beaker.png", kOffScreen);
    redBeaker = addSprite(this, "collegescene/Lab/red-beaker.png", kOffScreen);
    redBeaker->setOpacity(0);
    redSmoke = addSprite(this, "collegescene/Lab/smoke-red.png", {498, 355}, kOverlayZ);
    redSmoke->setOpacity(0);
    heart = addSprite(this, "collegescene/Lab/heart.png", {434, 619}, kOverlayZ);
    heart->setOpacity(0);
}

void LabScene::createStarParticle() {
    starParticle = engine::ParticleSystem::create("particles/cloth_stars.plist");
    starParticle->setPosition(460, 300);
    starParticle->setScale(0.25f);
    addChild(starParticle, kStarParticleZ);
    starParticle->stopSystem();
}

void LabScene::showParticle1() {
    rainbowParticle = engine::ParticleSystem::create("particles/rainbow magicals.plist");
    rainbowParticle->setPosition(460, 550);
    rainbowParticle->setStartColor(kRainbowRed);
    rainbowParticle->setEndColor(kRainbowRed);
    rainbowParticle->setScale(0.7f);
    rainbowParticle->setLife(0);
    rainbowParticle->setDuration(0.5f);
    addChild(rainbowParticle, 0);
    rainbowParticle->stopSystem();
}

engine::Animate* LabScene::Animation(const char* format, int count, float delay) {
    return frameAnimation(format, count, delay);
}

void LabScene::ShowAd() {
    Host::showChartBoostInterstital("mid");
}

void LabScene::arrowPoisition() {
    ++arrowcount;
    arrow->stopAllActions();
    engine::Engine::current()->audio().playEffect("sounds/ToolsComingGoing.mp3", false);

    constexpr int stepCount = static_cast<int>(std::size(kGuidanceSteps));
    if (arrowcount < 1 || arrowcount > stepCount)
        return;
    const GuidanceStep& step = kGuidanceSteps[arrowcount - 1];
    engine::Sprite* const item = this->*step.item;
    arrow->setVisible(true);
    if (step.pours) {
        item->runAction(pulse());
    } else {
        arrow->setOpacity(0);
        arrow->runAction(fadeInAfter(1, 0));
        item->runAction(slideToCentre(0));
    }
    arrow->setPosition(step.arrowAt);
    arrow->runAction(bobAbout(step.arrowAt));
    this->*step.dragFlag = true;
}

// A touch takes hold of every item it lands on whose task is open; a pulsing
// chemical stops pulsing for good, at whatever size it has then.
void LabScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    grab(microscope, microscopeFlag, point);
    grab(greenChemical, greenChemicalFlag, point);
    grab(chemical1, chemical1Flag, point);
    grab(chemical2, chemical2Flag, point);
    grab(chemical3, chemical3Flag, point);
    grabToPour(chemical1, chemical1PourFlag, point);
    grabToPour(chemical2, chemical2PourFlag, point);
    grabToPour(chemical3, chemical3PourFlag, point);
    grab(stand, standFlag, point);
    grab(burner, burnerFlag, point);
    grab(beaker, beakerFlag, point);
}

void LabScene::grab(engine::Sprite* item, bool dragFlag, engine::Vec2 point) {
    if (dragFlag && item->getBoundingBox().containsPoint(point))
        item->setTag(1);
}

void LabScene::grabToPour(engine::Sprite* chemical, bool dragFlag, engine::Vec2 point) {
    if (dragFlag && chemical->getBoundingBox().containsPoint(point)) {
        chemical->stopAllActions();
        chemical->setTag(1);
    }
}

// Held items follow the finger; one that touches the arrow (shown or not)
// completes its task.
void LabScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    dragToSetUp(microscope, microscopeFlag, point, 0);
    dragToSetUp(greenChemical, greenChemicalFlag, point, 0);
    dragToSetUp(chemical1, chemical1Flag, point, 0);
    dragToSetUp(chemical2, chemical2Flag, point, 0);
    dragToSetUp(chemical3, chemical3Flag, point, 0);
    dragToSetUp(stand, standFlag, point, kStandRaise);
    dragToSetUp(burner, burnerFlag, point, kBurnerRaise);
    dragToSetUp(beaker, beakerFlag, point, kBeakerRaise);
    dragToPour(chemical1, chemical1PourFlag, point, pourStream1, kChemical1Rest);
    dragToPour(chemical2, chemical2PourFlag, point, pourStream2, kChemical2Rest);
    dragToPour(chemical3, chemical3PourFlag, point, pourStream3, kChemical3Rest);
}

bool LabScene::dragReachesArrow(engine::Sprite* item, bool dragFlag, engine::Vec2 point) {
    if (item->getTag() != 1 || !dragFlag)
        return false;
    item->setPosition(point);
    return item->getBoundingBox().intersectsRect(arrow->getBoundingBox());
}

void LabScene::dragToSetUp(engine::Sprite* item, bool& dragFlag, engine::Vec2 point, float raise) {
    if (!dragReachesArrow(item, dragFlag, point))
        return;
    dragFlag = false;
    setUpOnArrow(item, raise);
}

void LabScene::dragToPour(engine::Sprite* chemical, bool& dragFlag, engine::Vec2 point,
                          engine::Sprite* pourStream, engine::Vec2 restPoint) {
    if (!dragReachesArrow(chemical, dragFlag, point))
        return;
    dragFlag = false;
    pourIntoBeaker(chemical, pourStream, restPoint);
}

// The item settles on the arrow's place (raised for the stand, lowered for
// the burner and beaker); the next step begins 1 s later.
void LabScene::setUpOnArrow(engine::Sprite* item, float raise) {
    const engine::Vec2 place = arrow->getPosition();
    item->runAction(engine::MoveTo::create(0.5f, {place.x, place.y + raise}));
    arrow->setVisible(false);
    item->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1), engine::CallFunc::create(this, &LabScene::arrowPoisition)}));
}

// The chemical tips over beside the beaker and back, its stream shows for a
// moment, and it goes back to its rest. The next pour begins 3 s later; the
// third one ends the experiment.
void LabScene::pourIntoBeaker(engine::Sprite* chemical, engine::Sprite* pourStream,
                              engine::Vec2 restPoint) {
    pourStream->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1), engine::FadeIn::create(1), engine::FadeOut::create(0.2f)}));
    const engine::Vec2 place = arrow->getPosition();
    chemical->setPosition(place.x - 80, place.y);
    chemical->runAction(
        engine::Sequence::create({engine::RotateTo::create(1, 60), engine::RotateTo::create(1, 0),
                                  engine::MoveTo::create(1, restPoint)}));
    arrow->setVisible(false);
    if (chemical == chemical3) {
        finishExperiment();
        return;
    }
    beaker->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3), engine::CallFunc::create(this, &LabScene::arrowPoisition)}));
}

// The beaker turns red under smoke and a heart, stars burst at once and the
// rainbow 6 s later; the chapter after this one opens, and the selection
// follows 10 s later.
void LabScene::finishExperiment() {
    redBeaker->setPosition(beaker->getPosition());
    redBeaker->runAction(engine::FadeIn::create(6));
    redSmoke->runAction(engine::FadeIn::create(6));
    heart->runAction(engine::FadeIn::create(6));
    beaker->runAction(engine::Sequence::create(
        {engine::DelayTime::create(6), engine::CallFunc::create(this, &LabScene::particles)}));
    starParticle->resetSystem();
    Progress::raiseLevelTo(kLabChapter);
    heart->runAction(engine::Sequence::create(
        {engine::DelayTime::create(10), engine::CallFunc::create(this, &LabScene::changeScene)}));
}

void LabScene::particles() {
    rainbowParticle->resetSystem();
}

// Letting go frees every item but the beaker, which stays held: the next
// move anywhere pulls it to the finger.
void LabScene::onTouchesEnded(const std::vector<engine::Touch*>& /*touches*/) {
    letGo(microscope);
    letGo(greenChemical);
    letGo(chemical1);
    letGo(chemical2);
    letGo(chemical3);
    letGo(stand);
    letGo(burner);
}

void LabScene::letGo(engine::Sprite* item) {
    if (item->getTag() == 1)
        item->setTag(0);
}

void LabScene::changeScene() {
    director().replaceScene(SelectionScene::scene());
}

void LabScene::onBackKey() {
    director().replaceScene(SelectionScene::scene());
}
