#include "chapters/wedding/MakeupScene.h"

#include "engine/Engine.h"
#include "engine/scene/Director.h"
#include "shell/PurposalScene.h"

bool MakeupScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void MakeupScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(PurposalScene::scene());
}
