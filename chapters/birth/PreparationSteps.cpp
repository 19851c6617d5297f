#include "chapters/birth/PreparationSteps.h"

#include "chapters/birth/KitchenScene.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

namespace preparation {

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
