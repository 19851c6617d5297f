#pragma once

#include <optional>
#include <vector>

#include "engine/actions/Tween.h"

namespace engine {

class Action;
class FiniteTimeAction;

// One part of a flat track: a part of a sequence, or the whole of a lone
// tween. A tween is stepped in place; any other part (a call-back, a frame
// animation, a nested sequence) is stepped through its own object, which
// the track's action holds.
struct TrackSegment {
    double begin = 0;  // within the sequence, in seconds
    double end = 0;
    FiniteTimeAction* part = nullptr;  // null: the part is `tween`
    Tween tween;
};

// How a track runs: its body (one tween, or a sequence of segments) with
// its duration, once or forever.
struct TrackShape {
    float duration = 0;
    bool sequence = false;
    bool repeats = false;
};

// A tween, a sequence, or either repeated forever, becomes a flat track: its
// segments are appended to `segments` and its shape returned. Any other
// action gives nothing and leaves `segments` as it was; it runs as its object.
std::optional<TrackShape> compileTrack(const Action& action, std::vector<TrackSegment>& segments);

}  // namespace engine
