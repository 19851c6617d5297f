#include "chapters/birth/EggBoilScene.h"

#include "chapters/birth/KitchenScene.h"
#include "engine/Engine.h"
#include "engine/scene/Director.h"

bool EggBoilScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void EggBoilScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(KitchenScene::scene());
}
