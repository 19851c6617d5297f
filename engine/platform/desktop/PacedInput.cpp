/*
 * Queues window input in order of arrival and releases one event per call, scaling its point to
 * the view size of that moment.
 */
#include "engine/platform/desktop/PacedInput.h"

namespace engine {

void PacedInput::push(const PendingInput& input) {
    if (input.kind == InputEvent::Kind::TouchMoved && !waiting_.empty()) {
        PendingInput& last = waiting_.back();
        // Only the newest entry may absorb a move; merging past a press or release would reorder
        // the gesture.
        if (last.kind == InputEvent::Kind::TouchMoved && last.touchId == input.touchId) {
            last.viewFraction = input.viewFraction;
            return;
        }
    }
    waiting_.push_back(input);
}

std::optional<InputEvent> PacedInput::takeForFrame(Size viewSize) {
    if (waiting_.empty())
        return std::nullopt;
    const PendingInput input = waiting_.front();
    waiting_.pop_front();
    InputEvent event;
    event.kind = input.kind;
    event.touchId = input.touchId;
    // A fraction of 0.5 gives x = 240 in a view 480 wide.
    event.viewPoint = {input.viewFraction.x * viewSize.width,
                       input.viewFraction.y * viewSize.height};
    return event;
}

}  // namespace engine
