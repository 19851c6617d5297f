/*
 * Carries out parsed commands one at a time against a game running in its own engine. The first
 * line that is not a `set` launches the game; input lines queue an event and run a frame, so the
 * game has reacted before the next line looks at it. Checks read the scene, store, variables,
 * trace or files as they stand at that moment. A line that fails throws LineFailure with a status
 * that tells bad usage from a failed expectation. After the last line, finish launches a game not
 * yet started and checks that the trace was written.
 */
#include "engine/platform/headless/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/SceneQuery.h"
#include "engine/platform/headless/Script.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

#ifndef QUENNA_DEFAULT_ASSETS
// Used when the options name no assets directory and the build defines no other; being relative,
// it depends on the working directory.
#define QUENNA_DEFAULT_ASSETS "assets"
#endif

namespace engine::headless {

using Verb = Command::Verb;

// Prepares the engine without launching the game, so that `set` lines can still act first. The
// options, the game hooks and the trace stream are kept by reference and must outlive the runner.
ScriptRunner::ScriptRunner(const RunnerOptions& options, const GameHooks& game,
                           const RendererFactory& renderers, std::ostream& trace)
    : options_(options), game_(game), traceOutput_(trace) {
    engine_.trace().setEnabled(true);
    engine_.trace().setOutput(&trace);
    engine_.setLogsToStandardError(false);
    engine_.assetRoots().setRoots({options.assetsDirectory.empty()
                                       ? std::filesystem::path(QUENNA_DEFAULT_ASSETS)
                                       : std::filesystem::path(options.assetsDirectory)});
    if (!options.dataDirectory.empty())
        engine_.setWritableDirectory(options.dataDirectory);
    engine_.director().setFrameSize(
        {static_cast<float>(options.viewWidth), static_cast<float>(options.viewHeight)});
    if (renderers) {
        const int width = options.viewWidth, height = options.viewHeight;
        // Captured by value, because the factory is kept by the engine and may be called after the
        // constructor's arguments are gone.
        engine_.setRendererFactory([renderers, width, height] { return renderers(width, height); });
    }
    seedRandom(options.seed);
}

// The body runs before the members are destroyed, so the game releases its globals while the
// application and the engine still exist.
ScriptRunner::~ScriptRunner() {
    if (game_.releaseGlobals)
        game_.releaseGlobals();
}

// Does nothing unless rendering was asked for. Asking for the renderer here makes a missing one
// fail at once rather than at some later frame.
void ScriptRunner::prepareRendering() {
    if (!options_.render)
        return;
    if (!engine_.renderer())
        throw LineFailure{kBadUsage, "--render: rendering is not available"};
    engine_.director().setDrawsFrames(true);
}

void ScriptRunner::run(const Command& command) {
    // Lines that set the store or a variable do not launch, so values set at the top of a script
    // are in place when the game starts. Any other line does, even an expectation.
    if (!launched_ && command.verb != Verb::SetStore && command.verb != Verb::SetVar)
        launch();
    switch (command.verb) {
        // Both are plain frame counts by now; the parser has turned seconds into frames.
        case Verb::Wait:
        case Verb::Frames:
            runFrames(command.count);
            break;
        case Verb::Tap:
            tap(command);
            break;
        case Verb::Down:
            touch(InputEvent::Kind::TouchBegan, point(command, 0));
            break;
        case Verb::Move:
            touch(InputEvent::Kind::TouchMoved, point(command, 0));
            break;
        case Verb::Up:
            touch(InputEvent::Kind::TouchEnded, point(command, 0));
            break;
        case Verb::Drag:
            drag(command);
            break;
        case Verb::Back:
            queueAndRun({InputEvent::Kind::BackKey, 0, {}});
            break;
        case Verb::Background:
            queueAndRun({InputEvent::Kind::Background, 0, {}});
            break;
        case Verb::Foreground:
            queueAndRun({InputEvent::Kind::Foreground, 0, {}});
            break;
        case Verb::Goto:
            goTo(command);
            break;
        case Verb::SetStore:
            // The parser keeps set values within 32 bits, so the cast loses nothing for a parsed
            // line.
            engine_.store().setIntegerForKey(command.name, static_cast<int>(command.value));
            break;
        case Verb::SetVar:
            variable(command).write(command.value);
            break;
        case Verb::ExpectScene:
            expectScene(command);
            break;
        case Verb::ExpectStore:
            expectEqual(engine_.store().getIntegerForKey(command.name), command.value);
            break;
        case Verb::ExpectVar:
            expectEqual(variable(command).read(), command.value);
            break;
        case Verb::ExpectShown:
            expectShown(command, true);
            break;
        case Verb::ExpectNotShown:
            expectShown(command, false);
            break;
        case Verb::ExpectOpacity:
            expectEqual(selected(command)->getOpacity(), command.value);
            break;
        case Verb::ExpectEvent:
            expectEvent(command);
            break;
        case Verb::ExpectFile:
            expectFile(command);
            break;
        case Verb::Screenshot:
            screenshot(command);
            break;
        case Verb::Dump:
            dump();
            break;
    }
}

// The stream's error state stays set once a write has failed, so a check after several lines still
// notices an earlier failure.
void ScriptRunner::checkTrace() {
    if (!traceOutput_)
        throw LineFailure{kBadUsage, "the trace cannot be written"};
}

void ScriptRunner::finish() {
    if (!launched_)
        launch();
    // Flushed before the check, since a buffered write may fail only when it is pushed out.
    engine_.trace().flush();
    checkTrace();
}

// Neither launches the game nor checks the trace, so it raises no LineFailure on top of the one
// that may have ended the run.
void ScriptRunner::abandon() {
    engine_.trace().flush();
}

void ScriptRunner::launch() {
    // Set before anything can fail, so the launch is tried once only. With no application to make,
    // it still counts as done and lines run without one.
    launched_ = true;
    if (!game_.makeApplication)
        return;
    application_ = game_.makeApplication();
    if (!application_)
        return;
    // The director gets a plain pointer, while application_ keeps ownership. It is set before the
    // launch call, so the director already knows the application while the game starts up.
    engine_.director().setApplication(application_.get());
    if (!application_->applicationDidFinishLaunching()) {
        throw LineFailure{kBadUsage, "the game did not launch"};
    }
}

// Stops early when the game ends, and that is no failure: a long wait may outlast the game.
void ScriptRunner::runFrames(long long count) {
    for (long long i = 0; i < count && !engine_.director().hasEnded(); ++i) {
        engine_.director().runFrame();
    }
}

// One event takes one frame, so each is handled before the next is queued. Once the game has ended
// the event is dropped, as no frame would follow to deliver it.
void ScriptRunner::queueAndRun(const InputEvent& event) {
    if (engine_.director().hasEnded())
        return;
    engine_.director().queueInput(event);
    runFrames(1);
}

void ScriptRunner::touch(InputEvent::Kind kind, Vec2 designPoint) {
    queueAndRun({kind, 0, engine_.director().convertToUI(designPoint)});
}

// Can be null while no scene is running or pending; expectScene reports that as (none).
Scene* ScriptRunner::sceneInView() {
    Scene* pending = engine_.director().pendingScene();
    return pending ? pending : engine_.director().getRunningScene();
}

// `which` must be within the command's points: the parser gives a drag two and the other touch
// verbs one. A selector without a match counts as a failed expectation, not as bad usage.
Vec2 ScriptRunner::point(const Command& command, size_t which) {
    Vec2 resolved;
    const PointSpec& spec = command.points[which];
    if (!resolvePoint(sceneInView(), spec, &resolved)) {
        throw LineFailure{kExpectFailed, "no node shows " + spec.text()};
    }
    return resolved;
}

// Returns a node or throws, so callers use the result without a null test.
Node* ScriptRunner::selected(const Command& command) {
    const PointSpec& spec = command.points[0];
    if (spec.kind == PointSpec::Kind::Coordinates) {
        throw LineFailure{kBadUsage, "a selector is needed here, not coordinates"};
    }
    Node* node = selectNode(sceneInView(), spec);
    if (!node)
        throw LineFailure{kExpectFailed, "no node shows " + spec.text()};
    return node;
}

void ScriptRunner::tap(const Command& command) {
    // Resolved once, before the press: the node may move or vanish in the frame that handles the
    // press, and the release must still land on the same point.
    const Vec2 at = point(command, 0);
    touch(InputEvent::Kind::TouchBegan, at);
    touch(InputEvent::Kind::TouchEnded, at);
}

// Both ends are resolved before the press, so the drag keeps its path even if the nodes move under
// it. It takes count + 2 frames, 12 with the default of 10 moves.
void ScriptRunner::drag(const Command& command) {
    const Vec2 from = point(command, 0);
    const Vec2 to = point(command, 1);
    touch(InputEvent::Kind::TouchBegan, from);
    for (long long i = 1; i <= command.count; ++i) {
        // Runs from 1/count to exactly 1. Four moves from x 0 to x 100 go to 25, 50, 75 and 100.
        // Without the casts, integer division would give 0 until the last move.
        const float progress = static_cast<float>(i) / static_cast<float>(command.count);
        touch(InputEvent::Kind::TouchMoved, from + (to - from) * progress);
    }
    touch(InputEvent::Kind::TouchEnded, to);
}

void ScriptRunner::goTo(const Command& command) {
    // Looked up before the test for an ended game, so a misspelt name is reported even then.
    const auto found = game_.scenes.find(command.name);
    if (found == game_.scenes.end()) {
        throw LineFailure{kBadUsage, "no screen class named " + command.name};
    }
    if (engine_.director().hasEnded())
        return;
    Scene* scene = found->second();
    if (!scene)
        throw LineFailure{kBadUsage, "screen " + command.name + " could not be made"};
    // With no running scene there is nothing to replace, so the new one is started directly.
    if (!engine_.director().getRunningScene()) {
        engine_.director().runWithScene(scene);
        return;
    }
    engine_.director().replaceScene(scene);
    // Applied at once instead of at the start of the next frame, so the switch is done when the
    // line ends and costs no frame.
    engine_.director().applyPendingScene();
}

const NamedVariable& ScriptRunner::variable(const Command& command) {
    const auto found = game_.variables.find(command.name);
    if (found == game_.variables.end()) {
        throw LineFailure{kBadUsage, "no variable named " + command.name};
    }
    return found->second;
}

// The message gives both numbers, such as "expected 3, found 5".
void ScriptRunner::expectEqual(long long actual, long long expected) {
    if (actual == expected)
        return;
    throw LineFailure{kExpectFailed,
                      "expected " + std::to_string(expected) + ", found " + std::to_string(actual)};
}

void ScriptRunner::expectScene(const Command& command) {
    Scene* scene = sceneInView();
    // The placeholder is compared like any name, so `expect scene (none)` holds when there is no
    // scene.
    const std::string actual = scene ? std::string(scene->screenName()) : "(none)";
    if (actual != command.name) {
        throw LineFailure{kExpectFailed, "the running scene is " + actual};
    }
}

// Even `notshown` needs a matching node; a selector that finds none fails in selected(). Without
// an index selectNode prefers a shown node, so `notshown` then holds only if no match is shown.
void ScriptRunner::expectShown(const Command& command, bool shown) {
    if (selected(command)->isShown() != shown) {
        throw LineFailure{kExpectFailed, shown ? "the node is not shown" : "the node is shown"};
    }
}

// Looks for the text anywhere in a line, from just past the previous match. With trace lines a, b,
// a, expecting a twice succeeds, but expecting b after that fails, because b has been passed. A
// failed search leaves the cursor where it was.
void ScriptRunner::expectEvent(const Command& command) {
    const std::vector<std::string>& lines = engine_.trace().lines();
    for (size_t i = eventCursor_; i < lines.size(); ++i) {
        if (lines[i].find(command.name) != std::string::npos) {
            eventCursor_ = i + 1;
            return;
        }
    }
    throw LineFailure{kExpectFailed, "no later trace line contains: " + command.name};
}

std::filesystem::path ScriptRunner::inWritableDirectory(const std::string& name) const {
    std::filesystem::path path(name);
    // Joining with an absolute path would discard the writable directory, so the root is dropped
    // first: /save/a becomes save/a inside it.
    if (path.is_absolute())
        path = path.relative_path();
    return engine_.writableDirectory() / path;
}

void ScriptRunner::expectFile(const Command& command) {
    // With an error code, exists returns false instead of throwing, so a path that cannot be
    // examined is reported as missing.
    std::error_code error;
    if (!std::filesystem::exists(inWritableDirectory(command.name), error)) {
        throw LineFailure{kExpectFailed, "no file " + command.name + " in the writable directory"};
    }
}

void ScriptRunner::screenshot(const Command& command) {
    Renderer* renderer = engine_.renderer();
    // Draws a frame for the picture first, so that readFrame has one to read.
    if (!renderer || !engine_.director().drawFrame()) {
        throw LineFailure{kBadUsage, "screenshot: rendering is not available"};
    }
    Image image;
    if (!renderer->readFrame(image))
        throw LineFailure{kBadUsage, "screenshot: the frame could not be read"};
    // An absolute path is used as given, unlike in expectFile; a relative one goes into the
    // writable directory.
    std::filesystem::path path(command.name);
    if (path.is_relative())
        path = engine_.writableDirectory() / path;
    // A failure to make the directory is passed over here, because writing the file then fails and
    // reports the reason.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string error;
    if (!writePngFile(image, path.string(), &error)) {
        throw LineFailure{kBadUsage, "screenshot: " + error};
    }
}

// The tree goes into the trace as events, so it sits in order among the other trace lines.
void ScriptRunner::dump() {
    for (const std::string& line : describeTree(sceneInView())) {
        engine_.trace().event("dump " + line);
    }
}

bool ScriptRunner::hasEnded() {
    return engine_.director().hasEnded();
}

}  // namespace engine::headless
