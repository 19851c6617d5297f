/*
 * Shows the job card and lets two actions on the title run it: the shared drop, and a timer that
 * calls changeScene, which builds the tailor scene only then. The back key goes to SelectionScene.
 */
#include "shell/JobIntroScene.h"

#include "app/SpritePlacement.h"
#include "chapters/job/TailorScene.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shell/IntroCardActions.h"
#include "shell/SelectionScene.h"

bool JobIntroScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();

    background = addSprite(this, "jobintro/bg.png", {winSize.width / 2, winSize.height / 2});
    background->setOpacity(255);
    title = addSprite(this, "jobintro/Text.png", {winSize.width / 2, kCardTitleStartY});

    dropCardTitle(title, winSize);
    // A separate action from the drop, so both count from the start: the title lands at 2 s and
    // the card leaves at 4 s.
    title->runAction(
        engine::Sequence::create({engine::DelayTime::create(kCardDuration),
                                  engine::CallFunc::create(this, &JobIntroScene::changeScene)}));
    setTouchEnabled(true);
    return true;
}

void JobIntroScene::changeScene() {
    engine::Engine::current()->director().replaceScene(TailorScene::scene());
}

void JobIntroScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}
