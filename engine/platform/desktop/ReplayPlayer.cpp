/*
 * Checks a script as a whole, then plays it back one frame per call to nextFrame. Each line
 * becomes either a count of idle frames or the active line, whose events are worked out from its
 * step number. Call load first, then nextFrame once per frame until finished is true. A selector
 * that can't be resolved ends the playback early, so the caller has to look at the failure text as
 * well.
 */
#include "engine/platform/desktop/ReplayPlayer.h"

#include "engine/platform/headless/SceneQuery.h"

namespace engine {
namespace {

using Verb = headless::Command::Verb;
using Kind = InputEvent::Kind;

bool isInputLine(Verb verb) {
    switch (verb) {
        case Verb::Wait:
        case Verb::Frames:
        case Verb::Tap:
        case Verb::Down:
        case Verb::Move:
        case Verb::Up:
        case Verb::Drag:
        case Verb::Back:
        case Verb::Background:
        case Verb::Foreground:
            return true;
        default:
            return false;
    }
}

// The event of a line that is one event.
Kind singleEventKind(Verb verb) {
    switch (verb) {
        case Verb::Down:
            return Kind::TouchBegan;
        case Verb::Move:
            return Kind::TouchMoved;
        case Verb::Up:
            return Kind::TouchEnded;
        case Verb::Background:
            return Kind::Background;
        case Verb::Foreground:
            return Kind::Foreground;
        default:
            return Kind::BackKey;
    }
}

}  // namespace

bool ReplayPlayer::load(const std::string& script, std::string* error) {
    headless::ScriptError parseError;
    auto commands = headless::parseScript(script, &parseError);
    if (!commands) {
        *error = "line " + std::to_string(parseError.line) + ": " + parseError.message;
        return false;
    }
    for (const headless::Command& command : *commands) {
        // Every line is checked before anything is stored, so a refused script leaves the one
        // already loaded as it was.
        if (!isInputLine(command.verb)) {
            *error = "line " + std::to_string(command.line) + ": " + command.source +
                     ": a replay holds only input lines (wait, frames, tap, down, move, up, "
                     "drag, back, background, foreground)";
            return false;
        }
    }
    commands_ = std::move(*commands);
    next_ = 0;
    idleFrames_ = 0;
    // The old pointer led into the previous command list, so it must not survive the replacement.
    active_ = nullptr;
    return true;
}

// Starting a line uses up no frame: the loop goes round again and takes the line's first event or
// idle frame at once. "wait 3" thus returns nothing for three calls, and a count of 0 passes
// straight on to the next line.
std::optional<ReplayInput> ReplayPlayer::nextFrame(Node* runningScene, std::string* failure) {
    while (true) {
        if (idleFrames_ > 0) {
            --idleFrames_;
            return std::nullopt;
        }
        if (active_) {
            const std::optional<ReplayInput> input = activeEvent();
            ++step_;
            // Looking ahead after the step clears the line in the same frame as its last event, so
            // finished turns true without an extra empty frame.
            if (!activeEvent())
                active_ = nullptr;
            return input;
        }
        if (next_ >= commands_.size())
            return std::nullopt;
        if (!start(commands_[next_++], runningScene, failure)) {
            // Skipping to the end makes finished true and keeps later calls from playing lines
            // that relied on the failed one.
            next_ = commands_.size();
            return std::nullopt;
        }
    }
}

bool ReplayPlayer::resolve(const headless::Command& command, size_t which, Node* runningScene,
                           Vec2* point, std::string* failure) const {
    const headless::PointSpec& spec = command.points[which];
    if (headless::resolvePoint(runningScene, spec, point))
        return true;
    *failure = "line " + std::to_string(command.line) + ": " + command.source + ": no node shows " +
               spec.text();
    return false;
}

bool ReplayPlayer::start(const headless::Command& command, Node* runningScene,
                         std::string* failure) {
    if (command.verb == Verb::Wait || command.verb == Verb::Frames) {
        idleFrames_ = command.count;
        return true;
    }
    // Lines without points, such as back, must report the zero point and not one left over from an
    // earlier line.
    from_ = to_ = Vec2();
    if (!command.points.empty() && !resolve(command, 0, runningScene, &from_, failure)) {
        return false;
    }
    if (command.points.size() > 1 && !resolve(command, 1, runningScene, &to_, failure)) {
        return false;
    }
    // Points into commands_, which must not change while a line is being played; only load
    // replaces it.
    active_ = &command;
    step_ = 0;
    return true;
}

std::optional<ReplayInput> ReplayPlayer::activeEvent() const {
    if (active_->verb == Verb::Tap) {
        if (step_ == 0)
            return ReplayInput{Kind::TouchBegan, from_};
        if (step_ == 1)
            return ReplayInput{Kind::TouchEnded, from_};
        return std::nullopt;
    }
    if (active_->verb == Verb::Drag) {
        // As the runner: down, `moves` evenly spaced moves ending at the
        // target, up at the target.
        const long long moves = active_->count;
        if (step_ == 0)
            return ReplayInput{Kind::TouchBegan, from_};
        // A drag with a count of 4 sends the press at step 0, moves at 0.25, 0.5, 0.75 and 1 of
        // the way, and the release at step 5: six frames. With a count of 0 this branch is never
        // entered, so nothing is divided by zero and the release follows the press.
        if (step_ <= moves) {
            const float progress = static_cast<float>(step_) / static_cast<float>(moves);
            return ReplayInput{Kind::TouchMoved, from_ + (to_ - from_) * progress};
        }
        if (step_ == moves + 1)
            return ReplayInput{Kind::TouchEnded, to_};
        return std::nullopt;
    }
    // The remaining verbs are a single event, sent at step 0.
    if (step_ > 0)
        return std::nullopt;
    return ReplayInput{singleEventKind(active_->verb), from_};
}

}  // namespace engine
