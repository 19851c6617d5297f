#include "chapters/job/ThreadSelectionScene.h"

#include "chapters/job/TailorScene.h"
#include "engine/Engine.h"
#include "engine/scene/Director.h"

int ThreadSelectionScene::threadSelected = 0;

bool ThreadSelectionScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void ThreadSelectionScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(TailorScene::scene());
}
