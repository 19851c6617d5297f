#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

bool ActionManager::isLive(const Entry& entry) {
    return !entry.action->removedFromManager_ && entry.action->managerSerial_ == entry.serial;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target)
        return;
    if (action->managerSerial_ != 0 && !action->removedFromManager_) {
        // Run again while running: the earlier run ends.
        forget(action, action->getTarget());
        ++deadEntries_;
    }
    action->retain();
    target->retain();
    action->removedFromManager_ = false;
    action->managerSerial_ = ++nextSerial_;
    entries_.push_back({action, target, action->managerSerial_});
    byTarget_[target].push_back(action);
    action->startWithTarget(target);
}

void ActionManager::forget(Action* action, const Node* target) {
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end())
        return;
    std::vector<Action*>& actions = found->second;
    actions.erase(std::remove(actions.begin(), actions.end(), action), actions.end());
    if (actions.empty())
        byTarget_.erase(found);
}

void ActionManager::kill(Action* action) {
    if (action->removedFromManager_)
        return;
    action->removedFromManager_ = true;
    ++deadEntries_;
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action || action->removedFromManager_ || !action->getTarget())
        return;
    const auto found = byTarget_.find(action->getTarget());
    if (found == byTarget_.end() ||
        std::find(found->second.begin(), found->second.end(), action) == found->second.end()) {
        return;
    }
    forget(action, action->getTarget());
    kill(action);
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end())
        return;
    const std::vector<Action*> actions = std::move(found->second);
    byTarget_.erase(found);
    for (Action* action : actions)
        kill(action);
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target))
        removeAction(action);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end())
        return nullptr;
    for (Action* action : found->second) {
        if (action->getTag() == tag)
            return action;
    }
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const auto found = byTarget_.find(target);
    return found == byTarget_.end() ? 0 : static_cast<int>(found->second.size());
}

void ActionManager::removeAllActions() {
    byTarget_.clear();
    for (const Entry& entry : entries_) {
        if (isLive(entry))
            kill(entry.action);
    }
    sweep();
}

void ActionManager::update(float dt) {
    ++updating_;
    // Indexing: call-backs may run new actions, which join this same pass.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry entry = entries_[i];
        if (!isLive(entry) || entry.target->actionsPaused())
            continue;
        entry.action->step(dt);
        if (isLive(entry) && entry.action->isDone()) {
            forget(entry.action, entry.target);
            kill(entry.action);
        }
    }
    --updating_;
    sweep();
}

void ActionManager::compact() {
    // Dead entries are swept when they make up half the list, and at the end
    // of every frame's pass: removing the actions of a whole scene, node by
    // node, stays linear.
    if (updating_ > 0 || deadEntries_ == 0 || deadEntries_ * 2 < entries_.size())
        return;
    sweep();
}

void ActionManager::sweep() {
    if (updating_ > 0 || deadEntries_ == 0)
        return;
    // Releasing may destroy targets whose destructors call back into the
    // manager; detach the dead entries first.
    std::vector<Entry> dead;
    dead.reserve(deadEntries_);
    size_t kept = 0;
    for (const Entry& entry : entries_) {
        if (!isLive(entry)) {
            dead.push_back(entry);
        } else {
            entries_[kept++] = entry;
        }
    }
    entries_.resize(kept);
    deadEntries_ = 0;
    for (const Entry& entry : dead) {
        entry.action->release();
        entry.target->release();
    }
}

}  // namespace engine
