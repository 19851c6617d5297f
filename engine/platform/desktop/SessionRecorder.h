#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Director.h"

namespace engine {

// Writes the input of a desktop session as a headless runner script that
// replays it: `frames N` for the frames that passed between two events, then
// the event (`down X Y`, `move X Y`, `up X Y` in design points, `back`,
// `background`, `foreground`). The runner runs one frame after each event
// line, so an event dispatched in frame F of the session is dispatched in
// frame F of the replay. Every line is flushed as it is written: a crash
// keeps what was recorded.
class SessionRecorder {
public:
    SessionRecorder(std::ostream& output, long seed);

    // `event` was dispatched in `frame` at `designPoint` (touches only).
    void record(const InputEvent& event, int64_t frame, Vec2 designPoint);
    // The session ended after `lastFrame`: the replay runs up to it too.
    void finish(int64_t lastFrame);

    // A coordinate as text the runner reads back to the very same float.
    static std::string formatCoordinate(float value);

private:
    void writeLine(const std::string& line);

    std::ostream& output_;
    int64_t lastFrame_ = 0;
    bool otherTouchesNoted_ = false;
};

}  // namespace engine
