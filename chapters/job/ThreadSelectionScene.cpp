#include "chapters/job/ThreadSelectionScene.h"

#include "app/SoundEffects.h"
#include "app/SpritePlacement.h"
#include "chapters/job/IronScene.h"
#include "chapters/job/ItemStrip.h"
#include "chapters/job/JobSparkles.h"
#include "chapters/job/SewingPictures.h"
#include "chapters/job/StitchingScene.h"
#include "chapters/job/TailorScene.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

int ThreadSelectionScene::threadSelected = 0;

bool ThreadSelectionScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();

    background =
        addSprite(this, "tailoringscene/bg.png", {winSize.width / 2, winSize.height / 2}, 0);
    spoolStrip = addSprite(this, "tailoringscene/roll grid/roll grid.png",
                           {0.496875f * winSize.width, 0.085417f * winSize.height}, 1);

    scrollView =
        addStripScrollView(spoolStrip, winSize, {0.03f * winSize.width, 0.03f * winSize.height});
    createSpools();

    nextArrow = addSprite(this, "common/next.png",
                          {0.903125f * winSize.width, 0.859583f * winSize.height}, 2);
    nextArrow->setVisible(false);
    nextArrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1, 0.8f), engine::ScaleTo::create(1, 1)})));
    shirt =
        addSprite(this, cutShirtPicture(TailorScene::colorSelected, IronScene::designNum).c_str(),
                  {0.541667f * winSize.width, 0.563477f * winSize.height}, 2);

    showParticle1();
    showParticle();

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// Spool 1 stands at a tenth of the window's width; each next one 60 points
// past the right edge of the one before, whatever the pictures' widths.
void ThreadSelectionScene::createSpools() {
    lineUpStripItems(scrollView, spoolList, spoolPicture, 0.1f * winSize.width,
                     0.01f * winSize.height);
}

void ThreadSelectionScene::showParticle() {
    const engine::Size backgroundSize = background->getContentSize();
    firstSparkleBurst =
        addFirstSparkleBurst(this, {backgroundSize.width / 2, backgroundSize.height / 2});
}

void ThreadSelectionScene::showParticle1() {
    secondSparkleBurst = addSecondSparkleBurst(this);
}

// The spools are tested in the space of the scrolled content, so the spool
// under the finger is picked wherever the strip has been scrolled to, also by
// a touch that starts a drag. Only the strip's box is looked at, not the
// view's clipping.
void ThreadSelectionScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();

    if (nextArrow->isVisible() && nextArrow->getBoundingBox().containsPoint(point)) {
        nextArrow->setVisible(false);
        scrollView->setVisible(false);
        engine::Engine::current()->director().replaceScene(StitchingScene::scene());
    }
    if (spoolStrip->getBoundingBox().containsPoint(point)) {
        scrollView->setVisible(true);
        spoolStrip->setVisible(true);
        for (engine::Sprite* const spool : spoolList) {
            const engine::Vec2 inContent = spool->getParent()->convertToNodeSpace(point);
            if (spool->getBoundingBox().containsPoint(inContent)) {
                playEffectOnce("sounds/btn_clicksound.mp3");
                showRoll(spool->getTag());
            }
        }
    }
}

// The shirt keeps its look: the thread shows only once it is sewn.
void ThreadSelectionScene::showRoll(int thread) {
    nextArrow->setVisible(true);
    firstSparkleBurst->resetSystem();
    secondSparkleBurst->resetSystem();
    playEffectOnce("sounds/sparkle.wav");
    threadSelected = thread;
}

void ThreadSelectionScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(TailorScene::scene());
}
