#pragma once

#include <optional>
#include <span>

#include "engine/base/Math.h"

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
}  // namespace engine

// A path a node travels, kept as data: the chalk's strokes and the scissors'
// cuts on the ironing screen, the shirt under the sewing machine. One player
// turns any such table into the node's actions.

// One step: a move to a point over some seconds (a move of 0 s is a jump),
// or a turn to an angle (degrees, clockwise) in 0 s.
struct PathStep {
    enum class Kind { Move, Turn };

    Kind kind = Kind::Move;
    float seconds = 0;
    engine::Vec2 target;
    float degrees = 0;

    static constexpr PathStep move(float seconds, engine::Vec2 target) {
        return {Kind::Move, seconds, target, 0};
    }
    static constexpr PathStep turn(float degrees) { return {Kind::Turn, 0, {}, degrees}; }
};

// Where the node is placed before it sets off (none: from where it stands),
// and its steps in order.
struct Path {
    std::optional<engine::Vec2> start;
    std::span<const PathStep> steps;

    // The seconds the steps take together.
    float duration() const;
};

// Places `node` at the path's start, when it has one, and runs one sequence
// on it: the path's steps in order, then `atEnd` (a call-back, as a rule;
// null for none). Returns the sequence.
engine::Action* playPath(engine::Node* node, const Path& path, engine::FiniteTimeAction* atEnd);
