/*
 * Turns dispatched events into script lines, using lastFrame_ to work out how many idle frames lie
 * before each. record() expects frames in rising order, and finish() comes last to write the idle
 * tail. Everything goes out through writeLine().
 */
#include "engine/platform/desktop/SessionRecorder.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "engine/base/DecimalText.h"

namespace engine {
namespace {

// The runner reads numbers with strtod and narrows them to float.
bool readsBackAs(const std::string& text, float value) {
    // Compared as floats, because 0.1 as a double differs from 0.1f until it is narrowed.
    return static_cast<float>(std::strtod(text.c_str(), nullptr)) == value;
}

// A cancelled touch is written as a plain lift. Null means the event is no touch, which sends
// record() on to its other kinds.
const char* touchVerb(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::TouchBegan:
            return "down";
        case InputEvent::Kind::TouchMoved:
            return "move";
        case InputEvent::Kind::TouchEnded:
        case InputEvent::Kind::TouchCancelled:
            return "up";
        default:
            return nullptr;
    }
}

}  // namespace

SessionRecorder::SessionRecorder(std::ostream& output, long seed) : output_(output) {
    writeLine("# A quenna desktop session, recorded with --seed " + std::to_string(seed) + ".");
    writeLine("# Replay: quenna --headless --seed " + std::to_string(seed) +
              " --script FILE, with a writable directory as it was at the start.");
}

std::string SessionRecorder::formatCoordinate(float value) {
    const std::string text = formatFloat(value);
    if (readsBackAs(text, value))
        return text;
    char buffer[64];
    // Nine significant digits are enough to tell any two floats apart, so this form reads back
    // exactly when the first does not.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

void SessionRecorder::record(const InputEvent& event, int64_t frame, Vec2 designPoint) {
    std::string line;
    if (const char* verb = touchVerb(event.kind)) {
        // The runner knows one touch; a second finger cannot be replayed.
        if (event.touchId != 0) {
            if (!otherTouchesNoted_) {
                writeLine("# touches of a second finger are not recorded");
                otherTouchesNoted_ = true;
            }
            return;
        }
        line = std::string(verb) + ' ' + formatCoordinate(designPoint.x) + ' ' +
               formatCoordinate(designPoint.y);
    } else if (event.kind == InputEvent::Kind::BackKey) {
        line = "back";
    } else if (event.kind == InputEvent::Kind::Background) {
        line = "background";
    } else {
        line = "foreground";
    }
    // The event's line runs a frame itself, hence the 1 taken off. With lastFrame_ at 0 and an
    // event in frame 5, "frames 4" is written and the event falls in frame 5.
    const int64_t idleFrames = frame - lastFrame_ - 1;
    if (idleFrames > 0)
        writeLine("frames " + std::to_string(idleFrames));
    writeLine(line);
    lastFrame_ = frame;
}

void SessionRecorder::finish(int64_t lastFrame) {
    // No event line follows to run a frame, so nothing is taken off: from 5 to 10 is "frames 5".
    const int64_t idleFrames = lastFrame - lastFrame_;
    if (idleFrames > 0)
        writeLine("frames " + std::to_string(idleFrames));
    lastFrame_ = lastFrame;
}

void SessionRecorder::writeLine(const std::string& line) {
    output_ << line << '\n';
    output_.flush();
}

}  // namespace engine
