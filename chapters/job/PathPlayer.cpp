/*
 * Turns a table of path steps into one action sequence on a node, so that the steps run strictly
 * one after another.
 */
#include "chapters/job/PathPlayer.h"

#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

namespace {

engine::FiniteTimeAction* stepAction(const PathStep& step) {
    switch (step.kind) {
        case PathStep::Kind::Turn:
            return engine::RotateTo::create(0, step.degrees);
        case PathStep::Kind::Move:
            break;
    }
    return engine::MoveTo::create(step.seconds, step.target);
}

}  // namespace

// Turns run in 0 s whatever their seconds field says, so moves alone count: 1 s, a turn and 0.5 s
// give 1.5.
float Path::duration() const {
    float seconds = 0;
    for (const PathStep& step : steps)
        seconds += step.kind == PathStep::Kind::Move ? step.seconds : 0;
    return seconds;
}

engine::Action* playPath(engine::Node* node, const Path& path, engine::FiniteTimeAction* atEnd) {
    if (path.start)
        node->setPosition(*path.start);
    std::vector<engine::FiniteTimeAction*> parts;
    parts.reserve(path.steps.size() + 1);
    for (const PathStep& step : path.steps)
        parts.push_back(stepAction(step));
    // As the sequence's last part it runs after the final step, and not at all if the node's
    // actions are stopped sooner.
    if (atEnd)
        parts.push_back(atEnd);
    return node->runAction(engine::Sequence::create(parts));
}
