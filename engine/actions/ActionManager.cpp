#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target)
        return;
    if (action->managerSerial_ != 0 && !action->removedFromManager_) {
        // Run again while running: the earlier run ends.
        forget(action, action->getTarget());
        if (const size_t earlier = indexOf(action); earlier < entries_.size())
            entries_[earlier].live = false;
        ++deadEntries_;
    }
    action->retain();
    target->retain();
    action->removedFromManager_ = false;
    action->managerSerial_ = ++nextSerial_;
    byTarget_[target].push_back(action);
    Entry entry;
    entry.target = target;
    Handle handle;
    handle.action = action;
    handle.serial = action->managerSerial_;
    handle.firstSegment = static_cast<uint32_t>(segments_.size());
    const std::optional<TrackShape> shape = compileTrack(*action, segments_);
    if (!shape) {
        entries_.push_back(entry);
        handles_.push_back(handle);
        action->startWithTarget(target);
        return;
    }
    entry.track = true;
    entry.duration = shape->duration;
    entry.sequence = shape->sequence;
    entry.repeats = shape->repeats;
    handle.segmentCount = static_cast<uint32_t>(segments_.size() - handle.firstSegment);
    // The object is the handle: it knows its target and that it runs.
    action->target_ = target;
    action->stopped_ = false;
    entries_.push_back(entry);
    handles_.push_back(handle);
    startBody(entries_.size() - 1);
}

size_t ActionManager::indexOf(const Action* action) const {
    const auto found = std::lower_bound(
        handles_.begin(), handles_.end(), action->managerSerial_,
        [](const Handle& handle, uint64_t wanted) { return handle.serial < wanted; });
    if (found == handles_.end() || found->serial != action->managerSerial_ ||
        found->action != action) {
        return entries_.size();
    }
    return static_cast<size_t>(found - handles_.begin());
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
    if (const size_t index = indexOf(action); index < entries_.size())
        killEntry(index);
}

void ActionManager::killEntry(size_t index) {
    Entry& entry = entries_[index];
    if (!entry.live)
        return;
    entry.live = false;
    Action* action = handles_[index].action;
    action->removedFromManager_ = true;
    ++deadEntries_;
    if (!entry.track) {
        action->stop();
        return;
    }
    // What stopping the objects would do: the running part stops.
    stopBody(index);
    action->stopped_ = true;
}

void ActionManager::finish(size_t index) {
    forget(handles_[index].action, entries_[index].target);
    killEntry(index);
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

size_t ActionManager::trackCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const Entry& entry) { return entry.live && entry.track; }));
}

void ActionManager::removeAllActions() {
    byTarget_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        killEntry(i);
    sweep();
}

void ActionManager::update(float dt) {
    ++updating_;
    // Call-backs may run new actions, which join this same pass, so the
    // count is read again after anything that may call back.
    const double step = dt;
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (!entry.live || entry.target->actionsPaused())
            continue;
        if (entry.tweenRunning && stepTweenWithin(entry, step))
            continue;
        if (entry.track) {
            stepTrack(i, dt);
        } else {
            Action* action = handles_[i].action;
            action->step(dt);
            if (entries_[i].live && action->isDone())
                finish(i);
        }
        count = entries_.size();
    }
    --updating_;
    sweep();
}

// --- Tracks ------------------------------------------------------------------------
// The steps below do what the action objects' own step, update, start and
// stop do, in the same order and with the same arithmetic.

// Most frames of a track only carry its running tween on: nothing starts,
// ends or calls back. That case is done here, with the arithmetic of the
// full step below; anything else is left to it, with the entry untouched.
inline bool ActionManager::stepTweenWithin(Entry& entry, double dt) {
    const double elapsed = entry.elapsed + dt;
    if (elapsed + kActionTimeEpsilon >= entry.duration)
        return false;
    const auto progress = static_cast<float>(elapsed / entry.duration);
    if (!entry.sequence) {
        entry.elapsed = elapsed;
        entry.tween.apply(*entry.target, progress);
        return true;
    }
    const double now = static_cast<double>(progress) * entry.duration;
    if (progress >= 1.0f || now + kActionTimeEpsilon >= entry.end)
        return false;
    entry.elapsed = elapsed;
    entry.tween.apply(*entry.target,
                      static_cast<float>((now - entry.begin) / (entry.end - entry.begin)));
    return true;
}

void ActionManager::stepTrack(size_t index, float dt) {
    advanceBody(index, dt);
    const Entry& entry = entries_[index];
    if (!entry.live)
        return;
    const bool done = entry.elapsed + kActionTimeEpsilon >= entry.duration;
    if (!entry.repeats) {
        if (done)
            finish(index);
        return;
    }
    if (!done)
        return;
    // A round ends: the next starts at once with the time that overshot.
    const double period = entry.duration;
    double carried = std::max(0.0, entry.elapsed - entry.duration);
    stopBody(index);
    startBody(index);
    // A body of no length runs once a frame, not again at once.
    if (period <= 0)
        return;
    if (carried > period)
        carried = std::fmod(carried, period);
    advanceBody(index, 0.0f);  // starts the clock at the restart
    if (!entries_[index].live)
        return;
    advanceBody(index, static_cast<float>(carried));
}

void ActionManager::startBody(size_t index) {
    Entry& entry = entries_[index];
    entry.elapsed = 0;
    entry.firstTick = true;
    entry.currentStarted = false;
    entry.tweenRunning = false;
    handles_[index].current = 0;
    // A lone tween starts with its action; a sequence's parts as they come.
    if (!entry.sequence) {
        entry.tween = segments_[handles_[index].firstSegment].tween;
        entry.tween.begin(*entry.target);
    }
}

FiniteTimeAction* ActionManager::runningPart(size_t index) const {
    const Handle& handle = handles_[index];
    return segments_[handle.firstSegment + handle.current].part;
}

void ActionManager::stopBody(size_t index) {
    Entry& entry = entries_[index];
    const bool partRuns = entry.sequence && entry.currentStarted &&
                          handles_[index].current < handles_[index].segmentCount;
    entry.currentStarted = false;
    entry.tweenRunning = false;
    if (!partRuns)
        return;
    if (FiniteTimeAction* part = runningPart(index))
        part->stop();
}

void ActionManager::advanceBody(size_t index, float dt) {
    Entry& entry = entries_[index];
    // The frame in which the body starts counts as its time 0.
    if (entry.firstTick) {
        entry.firstTick = false;
        entry.elapsed = 0;
    } else {
        entry.elapsed += dt;
    }
    const bool ended = entry.elapsed + kActionTimeEpsilon >= entry.duration;
    const float progress = ended ? 1.0f : static_cast<float>(entry.elapsed / entry.duration);
    if (!entry.sequence) {
        entry.tween.apply(*entry.target, progress);
        entry.tweenRunning = true;
        return;
    }
    updateSequence(index, progress);
    Entry& after = entries_[index];
    after.tweenRunning = after.currentStarted && after.currentIsTween;
}

void ActionManager::updateSequence(size_t index, float progress) {
    const double now = static_cast<double>(progress) * entries_[index].duration;
    Node& target = *entries_[index].target;  // held by the entry until the sweep
    while (handles_[index].current < handles_[index].segmentCount) {
        FiniteTimeAction* const part = runningPart(index);
        if (!entries_[index].currentStarted) {
            Entry& entry = entries_[index];
            const TrackSegment& segment =
                segments_[handles_[index].firstSegment + handles_[index].current];
            entry.begin = segment.begin;
            entry.end = segment.end;
            entry.currentIsTween = !part;
            entry.currentStarted = true;
            if (part) {
                part->startWithTarget(&target);
            } else {
                entry.tween = segment.tween;
                entry.tween.begin(target);
            }
        }
        Entry& entry = entries_[index];
        const bool finished = progress >= 1.0f || now + kActionTimeEpsilon >= entry.end;
        if (!finished) {
            const auto within = static_cast<float>((now - entry.begin) / (entry.end - entry.begin));
            if (part) {
                part->update(within);
            } else {
                entry.tween.apply(target, within);
            }
            return;
        }
        if (part) {
            part->update(1.0f);
            // A call-back may have stopped this track (the node's actions
            // stopped, the node removed): nothing more of it runs.
            if (!entries_[index].live)
                return;
            part->stop();
        } else {
            entry.tween.apply(target, 1.0f);
        }
        ++handles_[index].current;
        entries_[index].currentStarted = false;
    }
}

// --- Dead entries ------------------------------------------------------------------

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
    // manager; detach the dead entries first. Tracks' segments lie in the
    // order of their entries, so the live ones move down in one pass.
    std::vector<std::pair<Action*, Node*>> dead;
    dead.reserve(deadEntries_);
    size_t kept = 0;
    size_t keptSegments = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Handle& handle = handles_[i];
        if (!entries_[i].live) {
            dead.emplace_back(handle.action, entries_[i].target);
            continue;
        }
        if (entries_[i].track) {
            const auto first = segments_.begin() + handle.firstSegment;
            std::copy(first, first + handle.segmentCount, segments_.begin() + keptSegments);
            handle.firstSegment = static_cast<uint32_t>(keptSegments);
            keptSegments += handle.segmentCount;
        }
        entries_[kept] = entries_[i];
        handles_[kept] = handle;
        ++kept;
    }
    entries_.resize(kept);
    handles_.resize(kept);
    segments_.resize(keptSegments);
    deadEntries_ = 0;
    for (const auto& [action, target] : dead) {
        action->release();
        target->release();
    }
}

}  // namespace engine
