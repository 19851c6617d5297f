#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/headless/Script.h"
#include "engine/scene/Director.h"

namespace engine {

class Node;

// An input event of a replayed script, in design points.
struct ReplayInput {
    InputEvent::Kind kind = InputEvent::Kind::BackKey;
    Vec2 designPoint;
};

// Plays the input lines of a headless runner script (wait, frames, tap, down,
// move, up, drag, back, background, foreground) into the desktop loop with
// the runner's timing: each event in a frame of its own, `wait` and `frames`
// as idle frames. Selectors are resolved against the running scene when
// their line starts, as the runner does.
class ReplayPlayer {
public:
    // False, with the line and reason in `error`, for a script that does not
    // parse or holds a line that is not input.
    bool load(const std::string& script, std::string* error);

    // The event for the frame about to run, if any. A selector that matches
    // no node stops the replay with the reason in `failure`.
    std::optional<ReplayInput> nextFrame(Node* runningScene, std::string* failure);
    bool finished() const { return next_ >= commands_.size() && idleFrames_ == 0 && !active_; }

private:
    bool start(const headless::Command& command, Node* runningScene, std::string* failure);
    bool resolve(const headless::Command& command, size_t which, Node* runningScene, Vec2* point,
                 std::string* failure) const;
    // The active line's event number `step_`, or nothing once it has no more.
    std::optional<ReplayInput> activeEvent() const;

    std::vector<headless::Command> commands_;
    size_t next_ = 0;
    long long idleFrames_ = 0;
    // The input line being played: a tap or a drag spans several frames.
    const headless::Command* active_ = nullptr;
    long long step_ = 0;
    Vec2 from_, to_;
};

}  // namespace engine
