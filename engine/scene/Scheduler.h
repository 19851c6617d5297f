#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-target timers and per-frame updates, run in the order they were
// scheduled. A target's entries wait while the target is not in the running
// scene. A timer takes its start from its first step, so it first fires one
// interval after it was scheduled.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = ~0u;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    void schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                  float interval, unsigned repeat = kRepeatForever, float delay = 0);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();

    // Timers first, then per-frame updates.
    void update(float dt);
    // A new frame begins: timers scheduled from now until this frame's timer
    // pass take their start from it; later ones (from updates and actions)
    // count this frame as their start.
    void beginFrame() { timerPassDone_ = false; }

    size_t timerCount() const;

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = kRepeatForever;
        unsigned timesFired = 0;
        bool started = false;
        bool dead = false;
    };
    struct Update {
        Node* target = nullptr;
        bool dead = false;
    };

    void runTimers(float dt);
    void runUpdates(float dt);
    void compact();

    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    int updating_ = 0;
    bool timerPassDone_ = false;
};

}  // namespace engine
