/*
 * Builds the birth chapter's card from fixed sprites and lets actions drive it: init starts the
 * delayed advert request, the blinking overlays, the title's drop and the timer that calls
 * changeScene. The bath scene is built only at that moment. The back key leaves for SelectionScene
 * instead.
 */
#include "shell/BirthScene.h"

#include "app/Host.h"
#include "app/SpritePlacement.h"
#include "chapters/birth/BathScene.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shell/IntroCardActions.h"
#include "shell/SelectionScene.h"

bool BirthScene::init() {
    if (!Layer::init())
        return false;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::CallFunc::create(this, &BirthScene::ShowAd)}));
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();
    const engine::Vec2 centre{winSize.width / 2, winSize.height / 2};

    background = addSprite(this, "birthscene/bg.png", centre);
    background->setOpacity(255);
    momEyes = addSprite(this, "birthscene/eyes-mom.png", {352, 771});
    // One blink cycle takes 0.5 + 0.1 + 4 + 0.1 = 4.7 s, longer than the 4 s card, so the eyes
    // fade out once, at 0.5 s, and stay hidden until the scene changes.
    momEyes->runAction(cardBlink(4));
    hair = addSprite(this, "birthscene/Hair-auto-adjusted.png", centre);
    babyFeeding = addSprite(this, "birthscene/feeding.png", {193, 491});
    babyFeeding->setVisible(false);
    babyFeeding2 = addSprite(this, "birthscene/feeding-2.png", {193, 491});
    babyFeeding2->setVisible(false);
    babyNormal = addSprite(this, "birthscene/normal.png", {193, 491});
    babyExpression = addSprite(this, "birthscene/exp-1.png", {194, 491});
    babyExpression->runAction(cardBlink(4));
    title = addSprite(this, "birthscene/Text.png", {winSize.width / 2, kCardTitleStartY});

    dropCardTitle(title, winSize);
    // Runs beside the drop: the title lands after 2 s and rests 2 s more before the change.
    title->runAction(
        engine::Sequence::create({engine::DelayTime::create(kCardDuration),
                                  engine::CallFunc::create(this, &BirthScene::changeScene)}));
    setTouchEnabled(true);
    return true;
}

void BirthScene::ShowAd() {
    Host::showChartBoostInterstital("main");
}

void BirthScene::changeScene() {
    engine::Engine::current()->director().replaceScene(BathScene::scene());
}

void BirthScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}
