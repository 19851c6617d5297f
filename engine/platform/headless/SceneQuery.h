#pragma once

#include <string>
#include <vector>

#include "engine/platform/headless/Script.h"

namespace engine {
class Node;
}

namespace engine::headless {

// Every node of the tree under `root`, in scene-graph (drawing) order.
std::vector<Node*> nodesInDrawingOrder(Node* root);

// The node a selector names: the topmost shown node showing the picture
// (else the topmost such node at all), or the K-th such node in scene-graph
// order. Null when none matches.
Node* selectNode(Node* root, const PointSpec& spec);

// The design-space point of a point spec: its coordinates, or the centre of
// the selected node's bounding box. False when a selector matches nothing.
bool resolvePoint(Node* root, const PointSpec& spec, Vec2* point);

// One line per node, indented by depth, for `dump`.
std::vector<std::string> describeTree(Node* root);

}  // namespace engine::headless
