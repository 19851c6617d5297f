#include "chapters/birth/BathScene.h"

#include "engine/Engine.h"
#include "engine/scene/Director.h"
#include "shell/BirthScene.h"

bool BathScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void BathScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(BirthScene::scene());
}
