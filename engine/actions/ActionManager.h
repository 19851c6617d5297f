#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/ActionTrack.h"

namespace engine {

class Action;
class Node;

// Runs every started action once per frame, in the order the actions were
// run. An entry holds a reference to its action and its target, so neither
// disappears while it runs, even when a call-back removes the target.
//
// Tweens, sequences and their forever repeats run as flat tracks: their
// parts are compiled into one array of segments, and the entry keeps the
// clock and a copy of the running segment, so that the frame's pass steps
// them from flat data without going through the action objects. Those stay
// the handles that tags, stops and queries use. Every other action steps as
// its object. Both compute the same values in the same frames.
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

    // How many running actions step as flat tracks (tests and benchmarks).
    size_t trackCount() const;

private:
    // What the frame's pass reads for a running action: one cache line. For a
    // track, the body's clock and its running segment, as the action objects
    // would keep them.
    struct Entry {
        Node* target = nullptr;
        double elapsed = 0;
        double duration = 0;  // the body's, a float's value
        double begin = 0;     // the running segment, within the sequence
        double end = 0;
        Tween tween;  // the running segment's, when it is a tween
        bool live : 1 = true;
        bool track : 1 = false;
        bool sequence : 1 = false;
        bool repeats : 1 = false;
        bool firstTick : 1 = true;
        bool currentStarted : 1 = false;
        bool currentIsTween : 1 = false;
        // The clock runs and so does a tween: a frame may only carry it on.
        bool tweenRunning : 1 = false;
    };
    static_assert(sizeof(Entry) <= 64, "an entry is one cache line");
    // Who an entry is, at the same index: read when actions start, end or
    // are looked up, and when a track moves to its next segment.
    struct Handle {
        Action* action = nullptr;
        uint64_t serial = 0;  // handles stay in ascending serial order
        uint32_t firstSegment = 0;
        uint32_t segmentCount = 0;
        uint32_t current = 0;  // the running segment of a sequence
    };

    // The action's live entry, or the entry count when it has none here.
    size_t indexOf(const Action* action) const;
    void kill(Action* action);
    void killEntry(size_t index);
    void finish(size_t index);
    void forget(Action* action, const Node* target);
    void compact();
    void sweep();

    // Track stepping. Call-backs may run and remove actions, so entries are
    // looked up again by index after anything that can reach them.
    bool stepTweenWithin(Entry& entry, double dt);
    void stepTrack(size_t index, float dt);
    void startBody(size_t index);
    void stopBody(size_t index);
    void advanceBody(size_t index, float dt);
    void updateSequence(size_t index, float progress);
    FiniteTimeAction* runningPart(size_t index) const;

    std::vector<Entry> entries_;
    std::vector<Handle> handles_;
    std::vector<TrackSegment> segments_;  // the tracks', in the order of their entries
    // Live actions of each target, in run order.
    std::unordered_map<const Node*, std::vector<Action*>> byTarget_;
    size_t deadEntries_ = 0;
    uint64_t nextSerial_ = 0;
    int updating_ = 0;
};

}  // namespace engine
