/*
 * Plays a timed card whose stages are all set going in init, by delays on separate sprites: first
 * the intro picture and the dropping title, then the background fading in, then the text and the
 * book. No timer leaves the screen; onTouchesBegan does so when the book is tapped, and the back
 * key returns to SelectionScene.
 */
#include "shell/CollegeIntroScene.h"

#include "app/Host.h"
#include "app/SpritePlacement.h"
#include "chapters/college/MatchToolGame.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shell/IntroCardActions.h"
#include "shell/SelectionScene.h"

bool CollegeIntroScene::init() {
    if (!Layer::init())
        return false;
    runAction(
        engine::Sequence::create({engine::DelayTime::create(0.2f),
                                  engine::CallFunc::create(this, &CollegeIntroScene::ShowAd)}));
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();
    const engine::Vec2 centre{winSize.width / 2, winSize.height / 2};

    introPicture = addSprite(this, "collegescene/College-intro.png", centre);
    introPicture->setOpacity(255);
    title = addSprite(this, "collegescene/collegetxt.png", {winSize.width / 2, kCardTitleStartY});

    background = addSprite(this, "collegescene/bg.png", centre);
    background->setOpacity(0);
    // Added after the picture and the title, it covers both as it fades in from 4 s to 5 s, just
    // when kBookShowsAfter runs out.
    background->runAction(
        engine::Sequence::create({engine::DelayTime::create(4), engine::FadeIn::create(1)}));

    collegeText = addSprite(this, "collegescene/Txt.png", {winSize.width / 2, 1530});
    collegeText->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kBookShowsAfter),
         engine::EaseBounceOut::create(engine::MoveTo::create(2, {winSize.width / 2, 700}))}));

    book = addSprite(this, "collegescene/Book.png", {443, 168});
    book->setOpacity(0);
    // A fade of zero length takes the opacity from 0 to 255 in one step, and 255 is the value
    // onTouchesBegan waits for.
    book->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kBookShowsAfter), engine::FadeIn::create(0)}));
    // The pulse runs from the start, also while the book is hidden: with 2 s a cycle, the book
    // appears at 5 s near its smallest scale, 0.8.
    book->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1, 0.8f), engine::ScaleTo::create(1, 1)})));

    dropCardTitle(title, winSize);
    setTouchEnabled(true);
    return true;
}

// The book leads on only once it is fully shown.
void CollegeIntroScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    if (book->getOpacity() == 255 && book->getBoundingBox().containsPoint(point)) {
        engine::Engine::current()->director().replaceScene(MatchToolGame::scene());
    }
}

void CollegeIntroScene::ShowAd() {
    Host::showChartBoostInterstital("mid");
}

void CollegeIntroScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}
