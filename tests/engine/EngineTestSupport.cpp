/*
 * Drives an engine one frame at a time for tests and writes down what its screens receive. Input
 * is only queued here, on the director, and the tests advance time themselves through runFrames or
 * runUntilFrame. Probe screens append to a log that belongs to the test, so several screens given
 * the same log also show the order in which they were called.
 */
#include "tests/engine/EngineTestSupport.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine_test {

using engine::InputEvent;
using engine::Touch;
using engine::Vec2;

ProbeScreen* ProbeScreen::create(std::string name, std::vector<std::string>& log, Mode mode) {
    auto* screen = new ProbeScreen(std::move(name), log);
    screen->init();
    if (mode == Mode::Claims)
        screen->setTouchModeOneByOne();
    screen->setTouchEnabled(true);
    screen->autorelease();
    return screen;
}

// A screen "A" told of "began" at (10, 20.5) logs "A began 10,20.5": %g drops trailing zeros and
// keeps six significant digits. A null touch leaves the point out, as for "A back".
void ProbeScreen::note(std::string_view event, const Touch* touch) {
    std::string line = name_ + " " + std::string(event);
    if (touch) {
        const Vec2 point = touch->getLocation();
        line += engine::formatString(" %g,%g", point.x, point.y);
    }
    log_.push_back(line);
}

bool ProbeScreen::onTouchBegan(Touch* touch) {
    note("claim?", touch);
    return claims;
}
void ProbeScreen::onTouchMoved(Touch* touch) {
    note("claimed-moved", touch);
}
void ProbeScreen::onTouchEnded(Touch* touch) {
    note("claimed-ended", touch);
}
// A batch gives one line per touch, in the order of the vector.
void ProbeScreen::onTouchesBegan(const std::vector<Touch*>& touches) {
    for (const Touch* touch : touches)
        note("began", touch);
}
void ProbeScreen::onTouchesMoved(const std::vector<Touch*>& touches) {
    for (const Touch* touch : touches)
        note("moved", touch);
}
void ProbeScreen::onTouchesEnded(const std::vector<Touch*>& touches) {
    for (const Touch* touch : touches)
        note("ended", touch);
}
void ProbeScreen::onBackKey() {
    note("back", nullptr);
}

Stage::Stage() {
    engine.setLogsToStandardError(false);
    engine.trace().setEnabled(true);
    director().setFrameSize({640, 960});
    director().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ExactFit);
}

void Stage::runFrames(int count) {
    for (int i = 0; i < count; ++i)
        director().runFrame();
}

// Takes an absolute frame number, not a count: from frame 3, a last of 5 runs two frames. Nothing
// runs when that frame is already reached.
void Stage::runUntilFrame(int64_t last) {
    while (frame() < last)
        director().runFrame();
}

engine::Scene* Stage::sceneWith(engine::Node* screen) {
    engine::Scene* scene = engine::Scene::create();
    if (screen)
        scene->addChild(screen);
    return scene;
}

engine::Scene* Stage::runScene(engine::Node* screen) {
    engine::Scene* scene = sceneWith(screen);
    director().runWithScene(scene);
    return scene;
}

void Stage::queueTouch(InputEvent::Kind kind, Vec2 designPoint, int id) {
    InputEvent event;
    event.kind = kind;
    event.touchId = id;
    // View pixels, origin top-left, over the 640 x 960 design space.
    const engine::Size view = director().getFrameSize();
    // The y axis is flipped and both axes are scaled to the view: design point (160, 720) becomes
    // (160, 240) on a 640 x 960 view and (80, 120) on one of 320 x 480. The constants hold only
    // for the design size set in the constructor.
    event.viewPoint = {designPoint.x * view.width / 640, (960 - designPoint.y) * view.height / 960};
    director().queueInput(event);
}

void Stage::queueBackKey() {
    InputEvent event;
    event.kind = InputEvent::Kind::BackKey;
    director().queueInput(event);
}

bool Stage::traceHas(std::string_view line) {
    const auto& lines = engine.trace().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace engine_test
