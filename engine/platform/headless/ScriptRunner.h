#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Math.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/headless/Script.h"
#include "engine/scene/Director.h"

namespace engine {
class Application;
class Node;
class Scene;
}  // namespace engine

namespace engine::headless {

// Raised when a line cannot be carried out (exit 2) or an expectation fails (exit 1).
struct LineFailure {
    int status;
    std::string message;
};

// Carries out script lines against one launch of the game: its own engine,
// trace and virtual clock. The plain runner feeds it a script's lines; the
// monkey feeds it the lines it makes up, so both drive the game the same way.
class ScriptRunner {
public:
    ScriptRunner(const RunnerOptions& options, const GameHooks& game,
                 const RendererFactory& renderers, std::ostream& trace);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    void prepareRendering();
    // Throws LineFailure when the line cannot be carried out or its
    // expectation fails.
    void run(const Command& command);
    // A trace that stops taking lines (a full disk) ends the run: what it
    // holds from then on would be a lie by omission.
    void checkTrace();
    // After the last line: a script of `set` lines only still launches the game.
    void finish();
    void abandon();

    // The scene that lines look at: one whose replacement was asked for in
    // the last frame already counts, since it takes over at the start of the
    // next frame, before the input a line queues is dispatched.
    Scene* sceneInView();
    bool hasEnded();
    Engine& engine() { return engine_; }

private:
    void launch();
    void runFrames(long long count);
    void queueAndRun(const InputEvent& event);
    void touch(InputEvent::Kind kind, Vec2 designPoint);
    Vec2 point(const Command& command, size_t which);
    Node* selected(const Command& command);
    void tap(const Command& command);
    void drag(const Command& command);
    void goTo(const Command& command);
    const NamedVariable& variable(const Command& command);
    static void expectEqual(long long actual, long long expected);
    void expectScene(const Command& command);
    void expectShown(const Command& command, bool shown);
    void expectEvent(const Command& command);
    std::filesystem::path inWritableDirectory(const std::string& name) const;
    void expectFile(const Command& command);
    void screenshot(const Command& command);
    void dump();

    Engine engine_;
    const RunnerOptions& options_;
    const GameHooks& game_;
    std::ostream& traceOutput_;
    std::unique_ptr<Application> application_;
    size_t eventCursor_ = 0;
    bool launched_ = false;
};

}  // namespace engine::headless
