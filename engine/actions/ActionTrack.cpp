/*
 * Flattens an action into segments the engine can step without walking the action tree.
 * compileTrack peels off one RepeatForever, and compileBody then takes a sequence part by part or
 * a lone tween whole. Appending happens only once success is certain, so a refusal leaves the list
 * untouched.
 */
#include "engine/actions/ActionTrack.h"

#include "engine/actions/CompositeActions.h"

namespace engine {
namespace {

std::optional<TrackShape> compileBody(const FiniteTimeAction& body,
                                      std::vector<TrackSegment>& segments) {
    if (const auto* sequence = dynamic_cast<const Sequence*>(&body)) {
        for (const Sequence::Part& part : sequence->parts()) {
            TrackSegment segment;
            segment.begin = part.begin;
            segment.end = part.end;
            // A part that is no tween keeps a borrowed pointer, valid only while the sequence
            // lives. A nested sequence lands here too; it is not flattened further.
            if (!part.action->asTween(segment.tween))
                segment.part = part.action.get();
            segments.push_back(segment);
        }
        return TrackShape{sequence->getDuration(), true, false};
    }
    TrackSegment segment;
    if (!body.asTween(segment.tween))
        return std::nullopt;
    segments.push_back(segment);
    return TrackShape{body.getDuration(), false, false};
}

}  // namespace

std::optional<TrackShape> compileTrack(const Action& action, std::vector<TrackSegment>& segments) {
    if (const auto* repeat = dynamic_cast<const RepeatForever*>(&action)) {
        if (!repeat->inner())
            return std::nullopt;
        std::optional<TrackShape> shape = compileBody(*repeat->inner(), segments);
        if (shape)
            shape->repeats = true;
        return shape;
    }
    if (const auto* finite = dynamic_cast<const FiniteTimeAction*>(&action))
        return compileBody(*finite, segments);
    return std::nullopt;
}

}  // namespace engine
