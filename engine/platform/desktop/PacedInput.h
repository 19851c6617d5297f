#pragma once

#include <deque>
#include <optional>

#include "engine/base/Math.h"
#include "engine/scene/Director.h"

namespace engine {

// Input from the window waiting for its frame. Touch points are kept as
// fractions of the view (0 to 1, origin top-left), so an event that waits
// across a resize still lands where it was made.
struct PendingInput {
    InputEvent::Kind kind = InputEvent::Kind::BackKey;
    int touchId = 0;
    Vec2 viewFraction;
};

// Hands the frame loop at most one input event per frame, as the headless
// runner dispatches them (a frame after each script line), so a recorded
// session replays frame for frame. Consecutive moves of one touch that are
// still waiting merge into the latest, so a fast mouse never builds a backlog.
class PacedInput {
public:
    void push(const PendingInput& input);
    // The event for this frame, if any, in view pixels of `viewSize`.
    std::optional<InputEvent> takeForFrame(Size viewSize);
    bool empty() const { return waiting_.empty(); }
    size_t size() const { return waiting_.size(); }

private:
    std::deque<PendingInput> waiting_;
};

}  // namespace engine
