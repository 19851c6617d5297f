/*
 * Starts the game on the running engine, then stops and restarts it as the app goes to the
 * background and back. Each handler first asks for the current engine and does nothing without
 * one; the launch then reports failure. What the background step stops, the foreground step starts
 * again in the same order, so a change to one needs its match in the other.
 */
#include "app/AppDelegate.h"

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "shell/GDPRScene.h"
#include "shell/MainScene.h"

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Engine* engine = engine::Engine::current();
    if (!engine)
        return false;
    engine::Director& director = engine->director();
    director.setProjection2D();
    // Seconds per frame: 60 frames a second.
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                     engine::ResolutionPolicy::ExactFit);
    engine->audio().playBackgroundMusic(kBackgroundMusic, true);
    // The main menu is made first: its creation resets the chapter flags
    // before the consent screen shows.
    engine::Scene* mainMenu = MainScene::scene();
    director.runWithScene(GDPRScene::scene(1, mainMenu));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Engine* engine = engine::Engine::current();
    if (!engine)
        return;
    engine->director().stopAnimation();
    engine->audio().pauseBackgroundMusic();
    engine->audio().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Engine* engine = engine::Engine::current();
    if (!engine)
        return;
    engine->director().startAnimation();
    engine->audio().resumeBackgroundMusic();
    engine->audio().resumeAllEffects();
}
