#include "engine/platform/headless/MonkeyEvents.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/headless/SceneQuery.h"
#include "engine/scene/Node.h"

namespace engine::headless {
namespace {

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;

// Design points as the runner reads them back: one decimal, so the line
// played and the line written are the same point.
std::string pointText(Vec2 point) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", point.x, point.y);
    return text;
}

}  // namespace

std::vector<Rect> monkeyTargets(Node* scene) {
    std::vector<Rect> targets;
    for (Node* node : nodesInDrawingOrder(scene)) {
        if (node->shownPicture().empty() && node->shownFrameName().empty())
            continue;
        const Rect box = node->worldBoundingBox();
        if (box.size.width > 0 && box.size.height > 0 && node->isShown())
            targets.push_back(box);
    }
    return targets;
}

std::vector<std::string> MonkeyEvents::next(Node* scene, long long budget) {
    const std::vector<Rect> targets = monkeyTargets(scene);
    const uint64_t roll = below(100);
    if (roll < 34)
        return {tap(targets)};
    if (roll < 48)
        return {drag(targets)};
    if (roll < 60 && budget >= 2)
        return touch(targets, budget);
    if (roll < 66)
        return {"back"};
    if (roll < 69 && budget >= 2)
        return trip(budget);
    return {wait()};
}

// Mostly on the screen or just past its edges; one point in ten far off it.
Vec2 MonkeyEvents::pointAnywhere() {
    if (chance(10))
        return {static_cast<float>(between(-5000, 5000)), static_cast<float>(between(-5000, 5000))};
    return {static_cast<float>(between(-40, kDesignWidth + 40)),
            static_cast<float>(between(-40, kDesignHeight + 40))};
}

Vec2 MonkeyEvents::pointIn(const Rect& box) {
    return {static_cast<float>(between(box.minX(), box.maxX())),
            static_cast<float>(between(box.minY(), box.maxY()))};
}

Vec2 MonkeyEvents::targetPoint(const std::vector<Rect>& targets) {
    if (targets.empty() || chance(50))
        return pointAnywhere();
    const Rect& box = targets[below(targets.size())];
    // A third of the aimed points hit the centre, as a selector's tap does.
    return chance(33) ? box.center() : pointIn(box);
}

std::string MonkeyEvents::tap(const std::vector<Rect>& targets) {
    return "tap " + pointText(targetPoint(targets));
}

std::string MonkeyEvents::drag(const std::vector<Rect>& targets) {
    const Vec2 from = targetPoint(targets);
    const Vec2 to = targetPoint(targets);
    return "drag " + pointText(from) + " " + pointText(to) + " " + std::to_string(1 + below(20));
}

// A finger put down, moved about near where it went down, and lifted.
std::vector<std::string> MonkeyEvents::touch(const std::vector<Rect>& targets, long long budget) {
    const long long moves = std::min<long long>(static_cast<long long>(below(9)), budget - 2);
    Vec2 at = targetPoint(targets);
    std::vector<std::string> lines{"down " + pointText(at)};
    for (long long i = 0; i < moves; ++i) {
        at = at + Vec2{static_cast<float>(between(-60, 60)), static_cast<float>(between(-60, 60))};
        lines.push_back("move " + pointText(at));
    }
    if (chance(80)) {
        at = at + Vec2{static_cast<float>(between(-30, 30)), static_cast<float>(between(-30, 30))};
    }
    lines.push_back("up " + pointText(at));
    return lines;
}

// The app leaves the foreground for a while and comes back; no input
// reaches it in between, as on a device.
std::vector<std::string> MonkeyEvents::trip(long long budget) {
    std::vector<std::string> lines{"background"};
    if (budget >= 3 && chance(50)) {
        char text[32];
        std::snprintf(text, sizeof text, "wait %.2f", between(0.05, 3));
        lines.push_back(text);
    }
    lines.push_back("foreground");
    return lines;
}

// Mostly a few frames, as between a child's taps; sometimes seconds, for
// what runs on timers.
std::string MonkeyEvents::wait() {
    if (chance(75))
        return "frames " + std::to_string(1 + below(30));
    char text[32];
    std::snprintf(text, sizeof text, "wait %.2f", between(0.1, 2.5));
    return text;
}

}  // namespace engine::headless
