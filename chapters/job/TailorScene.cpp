#include "chapters/job/TailorScene.h"

#include "engine/Engine.h"
#include "engine/scene/Director.h"
#include "shell/JobIntroScene.h"

int TailorScene::colorSelected = 0;

bool TailorScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void TailorScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(JobIntroScene::scene());
}
