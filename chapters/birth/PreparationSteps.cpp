/*
 * Plays a tap sound and swaps in a newly built kitchen, raising the static count first so that the
 * new scene already sees it.
 */
#include "chapters/birth/PreparationSteps.h"

#include "app/SoundEffects.h"
#include "chapters/birth/KitchenScene.h"
#include "engine/Engine.h"
#include "engine/scene/Director.h"

namespace preparation {

void playTapSound() {
    playEffectOnce("sounds/abcd.mp3");
}

void openKitchen() {
    engine::Engine::current()->director().replaceScene(KitchenScene::scene());
}

void countPreparationAndOpenKitchen() {
    ++KitchenScene::nextCount;
    openKitchen();
}

}  // namespace preparation
