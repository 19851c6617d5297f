/*
 * Supplies the intro cards' shared motions: one function starts the drop on the title itself, the
 * other only builds a blink for the caller to run.
 */
#include "shell/IntroCardActions.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"

void dropCardTitle(engine::Sprite* title, const engine::Size& winSize) {
    title->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0),
         engine::EaseBounceOut::create(engine::MoveTo::create(2, {winSize.width / 2, 100}))}));
}

// With hiddenFor 4 a cycle lasts 4.7 s.
engine::Action* cardBlink(float hiddenFor) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::FadeOut::create(0.1f),
         engine::DelayTime::create(hiddenFor), engine::FadeIn::create(0.1f)}));
}
