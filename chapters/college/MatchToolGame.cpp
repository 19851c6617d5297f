#include "chapters/college/MatchToolGame.h"

#include "engine/Engine.h"
#include "engine/scene/Director.h"
#include "shell/CollegeIntroScene.h"

bool MatchToolGame::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

void MatchToolGame::onBackKey() {
    engine::Engine::current()->director().replaceScene(CollegeIntroScene::scene());
}
