/*
 * Runs the sewing as a small cycle driven by taps. A tap on the wheel starts sound, spin, shirt
 * movement and seam fade together, and the end of the movement calls back to stop the sound and
 * spin and either re-arm the wheel or finish the screen. The flag machineReady keeps two cycles
 * from overlapping, and seamCount selects the path and tells when the last one is done. Colour,
 * design and thread are read from static fields of the earlier screens.
 */
#include "chapters/job/StitchingScene.h"

#include "app/Progress.h"
#include "app/SoundEffects.h"
#include "app/SpritePlacement.h"
#include "chapters/job/IronScene.h"
#include "chapters/job/JobSparkles.h"
#include "chapters/job/SewingPictures.h"
#include "chapters/job/TailorScene.h"
#include "chapters/job/ThreadSelectionScene.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shell/SelectionScene.h"

namespace {

// Where each seam lies on the shirt, in the shirt's own space, by design.
constexpr engine::Vec2 kSeamPositions[2][kSeamCount] = {
    {{74.89f, 458.22f}, {299.14f, 456.27f}, {75.89f, 117.38f}, {295.98f, 119.26f}},
    {{78.22f, 468.46f}, {298.31f, 468.46f}, {80.89f, 126.76f}, {299.31f, 126.76f}},
};

void changeSceneTo(engine::Scene* next) {
    engine::Engine::current()->director().replaceScene(next);
}

}  // namespace

bool StitchingScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();

    background =
        addSprite(this, "tailoringscene/bg1.png", {winSize.width / 2, winSize.height / 2}, 0);
    // The layers interlock by z: the shirt at 2 lies above the machine body at 0 and passes
    // beneath the arm at 5 and the wheel at 6.
    createMachine();
    createShirtAndSeams();
    nextArrow = addAtRightEdge("common/next.png", 0, 800, 0);
    nextArrow->setVisible(false);
    handHint = addSprite(this, "common/hand.png", {587.49f, 474.33f}, 10);
    handHint->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, 0.9f), engine::ScaleTo::create(0.3f, 1.15f)})));
    backArrow = addSprite(this, "common/next.png", {56, 800}, 0);
    backArrow->setFlippedX(true);

    seamCount = 0;
    machineReady = true;

    // Both bursts have to exist before the last seam ends, since setMachBtnFlag resets them. The
    // background must already be created, because showParticle reads its size.
    showParticle1();
    showParticle();

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// The machine stands against the right edge: each part is placed by half its
// own width, so it keeps its place whatever the pictures' sizes.
void StitchingScene::createMachine() {
    const float middle = winSize.height / 2;
    machineBody = addAtRightEdge("tailoringscene/toils grid/machine/mach1.png", 30, middle + 30, 0);
    machineArm = addAtRightEdge("tailoringscene/toils grid/machine/mach2.png", 50, middle + 30, 5);
    wheelButton =
        addAtRightEdge("tailoringscene/toils grid/machine/mach btn.png", -20, middle + 40, 6);
}

// In a window 640 wide, a picture 200 wide with xPastHalfWidth 30 is centred at 640 - 100 + 30 =
// 570, so its right edge lies 30 beyond the window. A negative value leaves a gap instead.
engine::Sprite* StitchingScene::addAtRightEdge(const char* picture, float xPastHalfWidth, float y,
                                               int z) {
    engine::Sprite* const sprite = engine::Sprite::create(picture);
    sprite->setPosition(winSize.width - sprite->getContentSize().width / 2 + xPastHalfWidth, y);
    addChild(sprite, z);
    return sprite;
}

// The seams are the shirt's children, so they travel with it while they fade in.
void StitchingScene::createShirtAndSeams() {
    const int design = IronScene::designNum;
    const int thread = ThreadSelectionScene::threadSelected;
    shirt = engine::Sprite::create(cutShirtPicture(TailorScene::colorSelected, design));
    shirt->setPosition(223.27f, 481.81f);
    // Seams are stored by their own number, not by sewing order: seam 1 goes in slot 0. startSeam
    // relies on this when it looks up the seam named by a path.
    for (int seam = 1; seam <= kSeamCount; ++seam) {
        engine::Sprite* const stitches =
            addSprite(shirt, seamPicture(design, thread, seam).c_str(),
                      kSeamPositions[design == 1 ? 0 : 1][seam - 1], 0);
        // Fully transparent rather than hidden, so that the later FadeIn can bring the stitches up
        // gradually.
        stitches->setOpacity(0);
        seams[seam - 1] = stitches;
    }
    addChild(shirt, 2);
}

void StitchingScene::showParticle() {
    const engine::Size backgroundSize = background->getContentSize();
    firstSparkleBurst =
        addFirstSparkleBurst(this, {backgroundSize.width / 2, backgroundSize.height / 2});
}

void StitchingScene::showParticle1() {
    secondSparkleBurst = addSecondSparkleBurst(this);
}

void StitchingScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();

    if (nextArrow->isVisible() && nextArrow->getBoundingBox().containsPoint(point)) {
        loops.stop(stitchingSoundId);
        changeSceneTo(SelectionScene::scene());
        playEffectOnce("sounds/btn_clicksound.mp3");
    }
    if (backArrow->isVisible() && backArrow->getBoundingBox().containsPoint(point)) {
        loops.stopAll();
        loops.stop(stitchingSoundId);
        changeSceneTo(ThreadSelectionScene::scene());
        playEffectOnce("sounds/btn_clicksound.mp3");
    }
    // Taps while the shirt is moving are ignored, so a path cannot be started on top of another
    // and seamCount stays within four.
    if (machineReady && wheelButton->getBoundingBox().containsPoint(point))
        startSeam();
}

// The wheel spins and the shirt travels its path; the seam fade-ins last
// longer than most paths, so a seam may still be appearing when the next one
// starts.
void StitchingScene::startSeam() {
    // The id is kept so that setMachBtnFlag can stop this very loop when the path ends.
    stitchingSoundId = loops.play("sounds/stitching.wav");
    machineReady = false;
    // Raised before the lookup because path numbers start at 1: the first tap asks for path 1.
    ++seamCount;
    handHint->setVisible(false);
    wheelButton->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360)));

    const StitchPath& stitch = stitchPath(seamCount, IronScene::designNum);
    playPath(shirt, stitch.path, engine::CallFunc::create(this, &StitchingScene::setMachBtnFlag));
    // The seam comes from the path entry, not from seamCount: the first tap fades in seam 2, held
    // in seams[1]. The fade runs on the seam itself, apart from the shirt's movement, so the end
    // of the path does not cut it short.
    seams[stitch.seam - 1]->runAction(engine::FadeIn::create(stitch.seamFadeSeconds));
}

// Called when the shirt's path has run. After seams 1 to 3 it shows the hand again and waits for a
// tap; after the fourth it goes on to the ending.
void StitchingScene::setMachBtnFlag() {
    machineReady = true;
    // The spin repeats forever and has to be stopped by hand. The wheel stays at the angle
    // reached: a path of 9.3 s leaves it about 108 degrees past its starting angle.
    wheelButton->stopAllActions();
    loops.stop(stitchingSoundId);
    if (seamCount < kSeamCount) {
        handHint->setVisible(true);
        return;
    }
    // Takes back the flag set above, so the wheel no longer responds once all four seams are sewn.
    machineReady = false;
    nextArrow->setVisible(true);
    Progress::raiseLevelTo(kChapterOpened);
    firstSparkleBurst->resetSystem();
    secondSparkleBurst->resetSystem();
    playEffectOnce("sounds/sparkle.wav");
}

// Needs no sound handling of its own, since onExit stops the loop.
void StitchingScene::onBackKey() {
    changeSceneTo(SelectionScene::scene());
}

// However the screen is left (an arrow, the back key, a runner's jump), the
// stitching loop does not outlive it.
void StitchingScene::onExit() {
    loops.stopPlaying();
    Layer::onExit();
}
