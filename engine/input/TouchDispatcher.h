#pragma once

#include <map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class Node;
class Scene;
class Touch;

// Delivers touches and the back key to the nodes of the running scene.
//
// When a touch begins, nodes that claim one by one are asked first, lowest
// priority value first and, at equal priority, the topmost first; a claimer
// that returns true gets the touch's moves and end, and if it swallows,
// nobody after it sees the touch. The touches nobody swallowed go, as a set,
// to the multi-touch handlers, topmost first. A touch belongs to the scene
// on which it began: once that scene is replaced its moves and end are
// dropped.
class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void dispatch(Scene* running, Phase phase, int id, Vec2 viewPoint, Vec2 designPoint);
    void dispatchBackKey(Scene* running);
    // The running scene changed: every touch in progress is dropped.
    void sceneReplaced();
    size_t activeTouches() const { return active_.size(); }

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<Node>> claimers;
        bool swallowed = false;
    };
    struct Handlers {
        std::vector<RefPtr<Node>> claimers;
        std::vector<RefPtr<Node>> sets;
    };

    static Handlers collectHandlers(Scene* scene);
    void began(Scene* running, int id, Vec2 viewPoint, Vec2 designPoint);
    void movedOrEnded(Scene* running, Phase phase, int id, Vec2 viewPoint, Vec2 designPoint);

    std::map<int, ActiveTouch> active_;
};

}  // namespace engine
