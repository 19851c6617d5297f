/*
 * Runs a small two-screen game whose behaviour the tests set through one shared `State` object.
 * `hooks` hands the runner a maker for the application, a function for each scene and the two
 * variables. The launch sets the design space, logs and then builds the first screen, whose `init`
 * calls the test's builder. Touches are logged before the test's own handler runs, so traces show
 * the touch first. A test has to fill in the state before the run starts, since the launch already
 * reads it.
 */
#include "tests/runner/TestGame.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace test_game {
namespace {

template <typename Screen>
engine::Scene* sceneWith() {
    auto* screen = new Screen();
    // `init` runs before the screen is added to the scene, so a builder works on a screen that has
    // no parent yet.
    screen->init();
    screen->autorelease();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    return scene;
}

// Launch: design space 640 x 960, a log line with what the launch sees of
// the variables and the store, then the first screen.
class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        // Checked before anything else, so a failing launch logs nothing and builds no screen.
        if (state().launchFails)
            return false;
        engine::Engine& engine = *engine::Engine::current();
        engine.director().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ExactFit);
        // Logged before the first scene is built, so this line comes ahead of "first screen 1" in
        // the trace.
        engine::logMessage("launch startLevel=%d stored=%d", state().startLevel,
                           engine.store().getIntegerForKey("stored"));
        engine.director().runWithScene(FirstScreen::scene());
        return true;
    }
    void applicationDidEnterBackground() override { engine::logMessage("went to background"); }
    void applicationWillEnterForeground() override { engine::logMessage("came to foreground"); }
};

}  // namespace

State& state() {
    // Made on the first call and shared from then on by the tests, the screens and the
    // application.
    static State current;
    return current;
}

void resetState() {
    // Assigns over the one object, so references from earlier `state()` calls stay valid; the
    // handlers become empty again.
    state() = State{};
}

void LoggingScreen::logTouch(const char* phase, const std::vector<engine::Touch*>& touches) const {
    for (const engine::Touch* touch : touches) {
        // `typeName` returns a string view, which need not end in a null character, so it is
        // copied into a string for `%s`.
        engine::logMessage("%s %s %.1f %.1f", std::string(typeName()).c_str(), phase,
                           touch->getLocation().x, touch->getLocation().y);
    }
}

void LoggingScreen::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    logTouch("began", touches);
}

void LoggingScreen::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    logTouch("moved", touches);
}

void LoggingScreen::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    logTouch("ended", touches);
}

void LoggingScreen::onBackKey() {
    engine::logMessage("%s back", std::string(typeName()).c_str());
}

engine::Scene* FirstScreen::scene() {
    return sceneWith<FirstScreen>();
}

bool FirstScreen::init() {
    if (!LoggingScreen::init())
        return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Counted before it is logged, so the launch's screen reports 1.
    ++state().firstScreensMade;
    engine::logMessage("first screen %d", state().firstScreensMade);
    if (state().buildFirstScreen)
        state().buildFirstScreen(*this);
    return true;
}

void FirstScreen::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    // Logs the whole batch first; only then does the handler run, once for each touch.
    LoggingScreen::onTouchesEnded(touches);
    if (!state().onTouchEnded)
        return;
    for (const engine::Touch* touch : touches)
        state().onTouchEnded(touch->getLocation());
}

engine::Scene* SecondScreen::scene() {
    return sceneWith<SecondScreen>();
}

bool SecondScreen::init() {
    if (!LoggingScreen::init())
        return false;
    setTouchEnabled(true);
    if (state().buildSecondScreen)
        state().buildSecondScreen(*this);
    return true;
}

engine::GameHooks hooks() {
    engine::GameHooks game;
    game.makeApplication = [] { return std::make_unique<TestApplication>(); };
    // Scenes are passed as functions, so each call builds a new screen and runs the test's builder
    // again.
    game.scenes = {{"FirstScreen", FirstScreen::scene}, {"SecondScreen", SecondScreen::scene}};
    game.variables = {{"startLevel", engine::NamedVariable::of(state().startLevel)},
                      {"soundOn", engine::NamedVariable::of(state().soundOn)}};
    return game;
}

}  // namespace test_game
