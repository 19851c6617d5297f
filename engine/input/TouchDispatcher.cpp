/*
 * Turns touch phases and the back key into calls on the nodes of a scene. The tree is flattened in
 * drawing order, reversed so the topmost node comes first, and split into claimers and set
 * handlers. began() records in `active_` who claimed a touch; movedOrEnded() follows that record
 * for claimers but collects the set handlers anew. Handlers may change the tree, the scene or
 * `active_` while they run, so the lists hold references and a node is called only if it is still
 * running.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <functional>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Nodes in drawing order; the last drawn is the topmost.
void collectInDrawingOrder(Node* node, std::vector<Node*>& out) {
    // Relies on the children being sorted by ascending z: the first loop stops at the first one
    // not below zero. Children at -1, 0 and 2 give the order -1, the node itself, 0, 2.
    const std::vector<Node*>& children = node->sortedChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectInDrawingOrder(children[i], out);
    }
    out.push_back(node);
    for (; i < children.size(); ++i)
        collectInDrawingOrder(children[i], out);
}

std::vector<Node*> topmostFirst(Scene* scene) {
    std::vector<Node*> nodes;
    if (scene)
        collectInDrawingOrder(scene, nodes);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

}  // namespace

TouchDispatcher::Handlers TouchDispatcher::collectHandlers(Scene* scene) {
    Handlers handlers;
    for (Node* node : topmostFirst(scene)) {
        if (!node->isRunning())
            continue;
        if (node->touchMode() == TouchMode::OneByOne)
            handlers.claimers.emplace_back(node);
        if (node->touchMode() == TouchMode::AllAtOnce)
            handlers.sets.emplace_back(node);
    }
    // Stability keeps the topmost-first order among equal priorities: A (0), B (-1), C (0) from
    // the top become B, A, C.
    std::stable_sort(handlers.claimers.begin(), handlers.claimers.end(),
                     [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                         return a->touchPriority() < b->touchPriority();
                     });
    return handlers;
}

void TouchDispatcher::dispatch(Scene* running, Phase phase, int id, Vec2 viewPoint,
                               Vec2 designPoint) {
    if (!running)
        return;
    // A handler may replace the scene, so this reference keeps it alive until the dispatch ends.
    RefPtr<Scene> keepScene(running);
    if (phase == Phase::Began) {
        began(running, id, viewPoint, designPoint);
    } else {
        movedOrEnded(running, phase, id, viewPoint, designPoint);
    }
}

void TouchDispatcher::began(Scene* running, int id, Vec2 viewPoint, Vec2 designPoint) {
    // A new touch with the id of one in progress replaces it (its end was lost).
    active_.erase(id);
    ActiveTouch& entry = active_[id];
    entry.touch = Touch::create(id, viewPoint, designPoint);
    // A second reference, because a handler may clear `active_` and with it the entry. For the
    // same reason `entry` is not used once handlers have run.
    RefPtr<Touch> touch = entry.touch;
    const Handlers handlers = collectHandlers(running);
    std::vector<RefPtr<Node>> claimers;
    bool swallowed = false;
    for (const RefPtr<Node>& claimer : handlers.claimers) {
        // An earlier handler in this loop may have taken this node out of the running scene.
        if (!claimer->isRunning())
            continue;
        if (!claimer->onTouchBegan(touch.get()))
            continue;
        claimers.push_back(claimer);
        if (claimer->swallowsTouches()) {
            swallowed = true;
            break;
        }
    }
    if (!swallowed) {
        const std::vector<Touch*> set{touch.get()};
        for (const RefPtr<Node>& handler : handlers.sets) {
            if (handler->isRunning())
                handler->onTouchesBegan(set);
        }
    }
    // Handlers may have replaced the scene (dropping every touch) or begun
    // a touch again; only record the claim if this touch is still ours.
    const auto found = active_.find(id);
    // Comparing the touch objects, not just the id, detects a new touch begun under the same id
    // inside a handler.
    if (found == active_.end() || found->second.touch != touch)
        return;
    found->second.claimers = std::move(claimers);
    found->second.swallowed = swallowed;
}

void TouchDispatcher::movedOrEnded(Scene* running, Phase phase, int id, Vec2 viewPoint,
                                   Vec2 designPoint) {
    const auto found = active_.find(id);
    if (found == active_.end())
        return;  // began on a replaced scene, or never began
    // A copy, since a handler may erase or replace the map entry while the claimers are being
    // called.
    ActiveTouch entry = found->second;
    // Erased before the callbacks, so a touch that a handler begins with the same id is not
    // removed afterwards.
    if (phase != Phase::Moved)
        active_.erase(found);
    entry.touch->moveTo(viewPoint, designPoint);
    Touch* touch = entry.touch.get();
    for (const RefPtr<Node>& claimer : entry.claimers) {
        if (!claimer->isRunning())
            continue;
        switch (phase) {
            case Phase::Moved:
                claimer->onTouchMoved(touch);
                break;
            case Phase::Ended:
                claimer->onTouchEnded(touch);
                break;
            // Only Cancelled gets here, as dispatch() sends Began elsewhere.
            default:
                claimer->onTouchCancelled(touch);
                break;
        }
    }
    if (entry.swallowed)
        return;
    const std::vector<Touch*> set{touch};
    // Collected after the claimers have run, so changes they made to the tree already count.
    for (const RefPtr<Node>& handler : collectHandlers(running).sets) {
        if (!handler->isRunning())
            continue;
        switch (phase) {
            case Phase::Moved:
                handler->onTouchesMoved(set);
                break;
            case Phase::Ended:
                handler->onTouchesEnded(set);
                break;
            default:
                handler->onTouchesCancelled(set);
                break;
        }
    }
}

void TouchDispatcher::dispatchBackKey(Scene* running) {
    if (!running)
        return;
    RefPtr<Scene> keepScene(running);
    // The receivers are fixed before the first call: nodes added by a handler do not get this key
    // press, and removed ones are skipped by the test below.
    std::vector<RefPtr<Node>> receivers;
    for (Node* node : topmostFirst(running)) {
        if (node->isRunning() && node->backKeyEnabled())
            receivers.emplace_back(node);
    }
    for (const RefPtr<Node>& receiver : receivers) {
        if (receiver->isRunning())
            receiver->onBackKey();
    }
}

void TouchDispatcher::sceneReplaced() {
    active_.clear();
}

}  // namespace engine
