/*
 * Walks a scene's node tree to find the node or point a script names, and to print the tree as
 * text. Selection rests on drawing order: nodesInDrawingOrder flattens the tree, selectNode
 * filters that list, and resolvePoint takes the centre of the chosen node's box. describeTree
 * walks separately, parents first.
 */
#include "engine/platform/headless/SceneQuery.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/scene/Node.h"

namespace engine::headless {
namespace {

// Relies on sortedChildren being in rising z order. Children at z -1, 0 and 2 give: the -1
// subtree, the node itself, then the 0 and 2 subtrees.
void collect(Node* node, std::vector<Node*>& out) {
    const std::vector<Node*>& children = node->sortedChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        collect(children[i], out);
}

// Names must match exactly. Coordinates are turned away in selectNode before this is called.
bool shows(const Node* node, const PointSpec& spec) {
    if (spec.kind == PointSpec::Kind::Frame)
        return node->shownFrameName() == spec.name;
    return node->shownPicture() == spec.name;
}

// Puts a parent before all its children, whatever their z, so that two spaces of indent per level
// read as a tree.
void describe(Node* node, int depth, std::vector<std::string>& lines) {
    const Rect box = node->worldBoundingBox();
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += std::string(node->typeName());
    if (!node->shownPicture().empty())
        line += " " + Trace::quote(node->shownPicture());
    if (!node->shownFrameName().empty())
        line += " frame:" + Trace::quote(node->shownFrameName());
    if (!node->shownText().empty())
        line += " text=" + Trace::quote(node->shownText());
    line += formatString(" tag=%d z=%d pos=(%.1f,%.1f) box=(%.1f,%.1f,%.1f,%.1f)", node->getTag(),
                         node->getLocalZOrder(), node->getPositionX(), node->getPositionY(),
                         box.minX(), box.minY(), box.size.width, box.size.height);
    // Scale, rotation and opacity are printed just when they differ from the plain values, which
    // keeps most lines short.
    if (node->getScaleX() != 1 || node->getScaleY() != 1) {
        line += formatString(" scale=(%.2f,%.2f)", node->getScaleX(), node->getScaleY());
    }
    if (node->getRotation() != 0)
        line += formatString(" rotation=%.1f", node->getRotation());
    if (node->getOpacity() != 255)
        line += formatString(" opacity=%d", node->getOpacity());
    if (!node->isVisible())
        line += " hidden";
    lines.push_back(std::move(line));
    for (Node* child : node->sortedChildren())
        describe(child, depth + 1, lines);
}

}  // namespace

std::vector<Node*> nodesInDrawingOrder(Node* root) {
    std::vector<Node*> nodes;
    if (root)
        collect(root, nodes);
    return nodes;
}

// An index counts from 0 in drawing order and includes matches that are not shown: of three
// matches, 2 picks the last drawn and 3 gives null.
Node* selectNode(Node* root, const PointSpec& spec) {
    if (spec.kind == PointSpec::Kind::Coordinates)
        return nullptr;
    std::vector<Node*> matches;
    for (Node* node : nodesInDrawingOrder(root)) {
        if (shows(node, spec))
            matches.push_back(node);
    }
    if (matches.empty())
        return nullptr;
    if (spec.index) {
        return *spec.index < static_cast<long long>(matches.size())
                   ? matches[static_cast<size_t>(*spec.index)]
                   : nullptr;
    }
    // Without an index, the search runs backwards, since the node drawn last lies on top.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        if ((*match)->isShown())
            return *match;
    }
    // With no match shown, the last drawn still stands in, so null here means that nothing
    // matched.
    return matches.back();
}

// Coordinates succeed even without a scene. On false the point is left untouched.
bool resolvePoint(Node* root, const PointSpec& spec, Vec2* point) {
    if (spec.kind == PointSpec::Kind::Coordinates) {
        *point = spec.coordinates;
        return true;
    }
    Node* node = selectNode(root, spec);
    if (!node)
        return false;
    *point = node->worldBoundingBox().center();
    return true;
}

std::vector<std::string> describeTree(Node* root) {
    std::vector<std::string> lines;
    if (root)
        describe(root, 0, lines);
    return lines;
}

}  // namespace engine::headless
