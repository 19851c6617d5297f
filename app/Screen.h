#pragma once

#include <new>
#include <string_view>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// The screen-class convention: every screen is a layer subclass with a
// static `create` (allocate with every member zeroed, run the creation step
// `init`, hand the screen to the autorelease pool; null when creation fails)
// and a static `scene` (a new scene holding a new screen as its only child).
//
//   class MainScene : public Screen<MainScene> {
//   public:
//       static constexpr std::string_view kScreenName = "MainScene";
//       bool init() override;   // the creation step
//   };
template <typename T>
class Screen : public engine::Layer {
public:
    static T* create() {
        // Value-initialisation: members without initialisers start zeroed.
        T* screen = new (std::nothrow) T();
        if (!screen)
            return nullptr;
        if (!screen->init()) {
            screen->release();
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }

    static engine::Scene* scene() {
        engine::Scene* scene = engine::Scene::create();
        if (T* screen = T::create())
            scene->addChild(screen, 0);
        return scene;
    }

    std::string_view typeName() const override { return T::kScreenName; }

protected:
    Screen() = default;
};
