#include "chapters/birth/MilkMakingScene.h"

#include "chapters/birth/KitchenScene.h"
#include "engine/Engine.h"
#include "engine/scene/Director.h"

bool MilkMakingScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void MilkMakingScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(KitchenScene::scene());
}
