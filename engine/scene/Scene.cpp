/*
 * Creates window-sized scene roots and gives a scene the type name of its first child.
 */
#include "engine/scene/Scene.h"

#include "engine/Engine.h"
#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    scene->init();
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (Engine* engine = Engine::current())
        setContentSize(engine->director().getWinSize());
    return true;
}

std::string_view Scene::screenName() const {
    // Sorting for drawing reorders this list, so the first child may become the one with the
    // lowest z.
    const auto& children = getChildren();
    return children.empty() ? typeName() : children.front()->typeName();
}

}  // namespace engine
