#include "chapters/birth/KitchenScene.h"

#include "engine/Engine.h"
#include "engine/scene/Director.h"
#include "shell/SelectionScene.h"

bool KitchenScene::eggFlag = false;
bool KitchenScene::eggFlag1 = false;
bool KitchenScene::milkFlag = false;
bool KitchenScene::milksakeFlag = false;
int KitchenScene::nextCount = 0;
bool KitchenScene::TissFlag = false;
bool KitchenScene::banFlag = false;

bool KitchenScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void KitchenScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}
