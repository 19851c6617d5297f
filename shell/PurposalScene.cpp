/*
 * Builds a timed card that moves on by itself. init places the sprites and starts their actions,
 * and a delay that runs on the title sprite ends by calling changeScene, which replaces the scene
 * with the makeup screen. The back key goes to the chapter selection instead, without waiting for
 * the delay.
 */
#include "shell/PurposalScene.h"

#include "app/SpritePlacement.h"
#include "chapters/wedding/MakeupScene.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shell/IntroCardActions.h"
#include "shell/SelectionScene.h"

bool PurposalScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();

    background = addSprite(this, "purposalscene/bg.png", {winSize.width / 2, winSize.height / 2});
    background->setOpacity(255);
    title = addSprite(this, "purposalscene/txt.png", {winSize.width / 2, kCardTitleStartY});
    shine = addSprite(this, "purposalscene/shine.png", {220, 424});
    shine->runAction(cardBlink(0.5f));

    dropCardTitle(title, winSize);
    // The card's timer is an action of the title sprite: after 6 s it calls changeScene.
    title->runAction(
        engine::Sequence::create({engine::DelayTime::create(kCardDuration),
                                  engine::CallFunc::create(this, &PurposalScene::changeScene)}));

    answerYes = addSprite(this, "purposalscene/yes.png", {136, 277});
    // Hidden at first: 3 s invisible and 1 s fading in leave about 2 s of full opacity before the
    // card ends at 6 s.
    answerYes->setOpacity(0);
    answerYes->runAction(
        engine::Sequence::create({engine::DelayTime::create(3), engine::FadeIn::create(1)}));
    setTouchEnabled(true);
    return true;
}

void PurposalScene::changeScene() {
    engine::Engine::current()->director().replaceScene(MakeupScene::scene());
}

void PurposalScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}
