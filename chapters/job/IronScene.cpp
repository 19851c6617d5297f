#include "chapters/job/IronScene.h"

int IronScene::designNum = 1;

bool IronScene::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    return true;
}

// The back key is enabled on this screen, and does nothing.
void IronScene::onBackKey() {}
