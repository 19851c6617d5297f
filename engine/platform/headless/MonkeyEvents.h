#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

namespace engine::headless {

// Makes up the monkey's script lines from a seed and the running scene:
// taps, down/move/up touches, drags, the back key, background/foreground
// pairs and waits. About half the points of taps and drags are aimed at the
// box of a shown node of the scene, the rest fall anywhere, some far off
// the screen. The same seed and the same scenes give the same lines.
class MonkeyEvents {
public:
    explicit MonkeyEvents(uint64_t seed) : random_(seed) {}

    // The lines of the next event: one line, or a few for a touch that
    // moves or a trip to the background; never more than `budget` (>= 1).
    std::vector<std::string> next(Node* scene, long long budget);

private:
    uint64_t below(uint64_t count) { return random_() % count; }
    double unit() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    bool chance(int percent) { return below(100) < static_cast<uint64_t>(percent); }

    Vec2 pointAnywhere();
    Vec2 pointIn(const Rect& box);
    Vec2 targetPoint(const std::vector<Rect>& targets);
    std::string tap(const std::vector<Rect>& targets);
    std::string drag(const std::vector<Rect>& targets);
    std::vector<std::string> touch(const std::vector<Rect>& targets, long long budget);
    std::vector<std::string> trip(long long budget);
    std::string wait();

    // mt19937_64's sequence is fixed by the standard, unlike the standard
    // distributions, so the lines are the same whatever library builds them.
    std::mt19937_64 random_;
};

// The boxes, in design points, of the shown nodes under `scene` that show
// a picture or an atlas frame: what a player can see and aim at.
std::vector<Rect> monkeyTargets(Node* scene);

}  // namespace engine::headless
