#include "chapters/school/ClassScene.h"

#include "engine/Engine.h"
#include "engine/scene/Director.h"
#include "shell/SelectionScene.h"

bool ClassScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void ClassScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}
