#include "chapters/birth/PreparationSteps.h"

#include "chapters/birth/KitchenScene.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

namespace preparation {

engine::FiniteTimeAction* shown() {
    return engine::FadeIn::create(0);
}

engine::FiniteTimeAction* hidden() {
    return engine::FadeOut::create(0);
}

engine::Action* pulseForever(float largeScale) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.5f, largeScale), engine::ScaleTo::create(0.5f, 1)}));
}

engine::Action* bobForever(engine::Vec2 away, engine::Vec2 home, float eachWay) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(eachWay, away), engine::MoveTo::create(eachWay, home)}));
}

void playOnce(const char* sound) {
    engine::Engine::current()->audio().playEffect(sound, false);
}

void playTapSound() {
    playOnce("sounds/abcd.mp3");
}

void openKitchen() {
    engine::Engine::current()->director().replaceScene(KitchenScene::scene());
}

void countPreparationAndOpenKitchen() {
    ++KitchenScene::nextCount;
    openKitchen();
}

}  // namespace preparation
