#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every started action once per frame, in the order the actions were
// run. An entry holds a reference to its action and its target, so neither
// disappears while it runs, even when a call-back removes the target.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int numberOfRunningActionsInTarget(const Node* target) const;
    void removeAllActions();

    void update(float dt);

private:
    struct Entry {
        Action* action = nullptr;
        Node* target = nullptr;
        uint64_t serial = 0;
    };
    static bool isLive(const Entry& entry);

    void kill(Action* action);
    void forget(Action* action, const Node* target);
    void compact();
    void sweep();

    std::vector<Entry> entries_;
    // Live actions of each target, in run order.
    std::unordered_map<const Node*, std::vector<Action*>> byTarget_;
    size_t deadEntries_ = 0;
    uint64_t nextSerial_ = 0;
    int updating_ = 0;
};

}  // namespace engine
