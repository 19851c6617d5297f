#pragma once

#include "engine/base/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The hit tests the bath and the kitchen are played with: a touch hits a node
// when its bounding box contains the point, two nodes touch when their boxes
// intersect, and invisible rectangles serve as areas to touch or reach.

// An empty sprite of `size`, invisible, placed at `position` in `parent` at `z`.
engine::Sprite* addHitArea(engine::Node* parent, engine::Size size, engine::Vec2 position, int z);

bool contains(const engine::Node* node, engine::Vec2 point);
bool overlaps(const engine::Node* a, const engine::Node* b);
