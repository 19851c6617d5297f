#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/platform/headless/GameHooks.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

// A tiny game for driving the headless runner: two screens that log every
// touch and back key they get, and an application that logs its launch and
// its trips to the background. Each test shapes the first screen and says
// what a finished touch does through `TestGame::state()`.
namespace test_game {

// A screen that logs "NAME began X Y", "NAME moved X Y", "NAME ended X Y"
// (design points, one decimal) and "NAME back" when its back key is on.
class LoggingScreen : public engine::Layer {
public:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

protected:
    void logTouch(const char* phase, const std::vector<engine::Touch*>& touches) const;
};

// Built by the test's `buildFirstScreen`; runs `onTouchEnded` after logging
// each touch end. Its back key is on.
class FirstScreen : public LoggingScreen {
public:
    static engine::Scene* scene();
    bool init() override;
    std::string_view typeName() const override { return "FirstScreen"; }
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
};

// Built by the test's `buildSecondScreen`; its back key stays off.
class SecondScreen : public LoggingScreen {
public:
    static engine::Scene* scene();
    bool init() override;
    std::string_view typeName() const override { return "SecondScreen"; }
};

// What the test game does; reset before each test.
struct State {
    // Class-level variables the runner reads and writes.
    int startLevel = 0;
    bool soundOn = false;
    // Fresh first screens made so far (the launch's counts).
    int firstScreensMade = 0;
    bool launchFails = false;
    std::function<void(engine::Layer&)> buildFirstScreen;
    std::function<void(engine::Layer&)> buildSecondScreen;
    std::function<void(engine::Vec2 designPoint)> onTouchEnded;
};
State& state();
void resetState();

// The hooks the runner takes: the application, both screens by name, and
// the variables `startLevel` and `soundOn`.
engine::GameHooks hooks();

}  // namespace test_game
