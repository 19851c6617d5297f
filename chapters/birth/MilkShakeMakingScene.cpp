#include "chapters/birth/MilkShakeMakingScene.h"

#include "chapters/birth/KitchenScene.h"
#include "engine/Engine.h"
#include "engine/scene/Director.h"

bool MilkShakeMakingScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void MilkShakeMakingScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(KitchenScene::scene());
}
