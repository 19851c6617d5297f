#pragma once

#include <cmath>
#include <cstdint>

#include "engine/actions/Easing.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace engine {

// One property of a node carried from where it is when the tween starts to
// where it was told to go, by a progress from 0 to 1. The interval actions
// that move, scale, turn or fade a node are tweens; their objects step one,
// and the action manager steps copies of them in flat tracks, so the two
// compute the very same values.
struct Tween {
    enum class Kind : uint8_t { Delay, MoveTo, MoveBy, ScaleTo, RotateTo, RotateBy, FadeTo };

    Kind kind = Kind::Delay;
    Easing easing = Easing::Linear;
    // What the tween was given: the end position or scale, the end angle or
    // opacity (in x); for MoveBy the offset, for RotateBy the turn (in x).
    Vec2 given;
    // What it took from the node when it started: the position or scale, the
    // angle or opacity (in x); RotateTo keeps in y the shorter turn to its end.
    Vec2 start;

    void begin(const Node& node) {
        switch (kind) {
            case Kind::Delay:
                break;
            case Kind::MoveTo:
            case Kind::MoveBy:
                start = node.getPosition();
                break;
            case Kind::ScaleTo:
                start = {node.getScaleX(), node.getScaleY()};
                break;
            case Kind::RotateTo: {
                // Within one turn of the current angle, then the shorter way.
                const float from = std::fmod(node.getRotation(), 360.0f);
                float turn = std::fmod(given.x - from, 360.0f);
                if (turn > 180)
                    turn -= 360;
                if (turn < -180)
                    turn += 360;
                start = {from, turn};
                break;
            }
            case Kind::RotateBy:
                start.x = node.getRotation();
                break;
            case Kind::FadeTo:
                start.x = node.getOpacity();
                break;
        }
    }

    void apply(Node& node, float progress) const {
        const float t = easing == Easing::Linear ? progress : eased(easing, progress);
        // Moves first: most tweens are.
        if (kind == Kind::MoveTo) {
            node.setPosition(lerp(start.x, given.x, t), lerp(start.y, given.y, t));
            return;
        }
        switch (kind) {
            case Kind::Delay:
            case Kind::MoveTo:
                break;
            case Kind::MoveBy:
                node.setPosition(start + given * t);
                break;
            case Kind::ScaleTo:
                node.setScale(lerp(start.x, given.x, t), lerp(start.y, given.y, t));
                break;
            case Kind::RotateTo:
                node.setRotation(start.x + start.y * t);
                break;
            case Kind::RotateBy:
                node.setRotation(start.x + given.x * t);
                break;
            case Kind::FadeTo: {
                const float value = lerp(start.x, given.x, t);
                node.setOpacity(
                    static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, value)))));
                break;
            }
        }
    }

    static float lerp(float from, float to, float progress) {
        return from + (to - from) * progress;
    }
};

}  // namespace engine
