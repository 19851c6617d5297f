#include "chapters/job/StitchingScene.h"

#include "engine/Engine.h"
#include "engine/scene/Director.h"
#include "shell/SelectionScene.h"

bool StitchingScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void StitchingScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}
