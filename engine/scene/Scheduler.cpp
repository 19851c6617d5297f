/*
 * Runs keyed timers and then per-frame updates, each from a list kept in scheduling order. Removal
 * only marks an entry dead, and compact erases the dead ones once no update is in progress, so
 * callbacks may schedule and unschedule freely while the lists are being walked. Targets are held
 * as plain pointers, so a node must unschedule itself before it is destroyed.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Tolerance for comparing accumulated frame times with durations.
constexpr double kTimeEpsilon = 1e-4;
}  // namespace

Scheduler::~Scheduler() {
    unscheduleAll();
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         float interval, unsigned repeat, float delay) {
    for (Timer& timer : timers_) {
        // A dead entry with the same key is passed over, so a callback can unschedule its timer
        // and schedule a new one under that key.
        if (!timer.dead && timer.target == target && timer.key == key) {
            // Scheduling again only changes the interval, as a running timer keeps its phase.
            timer.interval = interval;
            // Elapsed time, delay, repeat count and number of firings all stay as they were.
            timer.callback = std::move(callback);
            return;
        }
    }
    Timer timer;
    timer.target = target;
    timer.key = key;
    timer.callback = std::move(callback);
    timer.interval = std::max(0.0f, interval);
    timer.delay = std::max(0.0f, delay);
    timer.repeat = repeat;
    // Scheduled after this frame's timers ran: this frame is its time 0.
    timer.started = timerPassDone_;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Timer& timer : timers_) {
        if (!timer.dead && timer.target == target && timer.key == key)
            timer.dead = true;
    }
    compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
        return !timer.dead && timer.target == target && timer.key == key;
    });
}

void Scheduler::scheduleUpdate(Node* target) {
    // A target has at most one live entry, so it is updated once per pass however often it asks.
    for (const Update& entry : updates_) {
        if (!entry.dead && entry.target == target)
            return;
    }
    updates_.push_back({target, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Update& entry : updates_) {
        if (entry.target == target)
            entry.dead = true;
    }
    compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target)
            timer.dead = true;
    }
    for (Update& entry : updates_) {
        if (entry.target == target)
            entry.dead = true;
    }
    compact();
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : timers_)
        timer.dead = true;
    for (Update& entry : updates_)
        entry.dead = true;
    compact();
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(),
                                             [](const Timer& timer) { return !timer.dead; }));
}

void Scheduler::update(float dt) {
    // A counter rather than a flag, so that a nested update does not compact the lists under the
    // outer one.
    ++updating_;
    runTimers(dt);
    // Set between the two passes, so a timer scheduled from an update counts time from this frame.
    timerPassDone_ = true;
    runUpdates(dt);
    --updating_;
    compact();
}

void Scheduler::runTimers(float dt) {
    // Indexing, not iterators: callbacks may schedule new timers.
    for (size_t i = 0; i < timers_.size(); ++i) {
        // A paused timer gathers no time, so it resumes with the wait it had left.
        if (timers_[i].dead || timers_[i].target->timersPaused())
            continue;
        Timer& timer = timers_[i];
        // The first step only marks the start. With interval 0.25 and steps of 0.1, the timer
        // fires on the fourth step, at 0.3 elapsed, and carries over 0.05.
        if (!timer.started) {
            timer.started = true;
            continue;
        }
        timer.elapsed += dt;
        // The delay counts only towards the first firing: delay 1 and interval 0.5 fire at 1.5,
        // then every 0.5.
        const double due = (timer.timesFired == 0 ? timer.delay : 0) + timer.interval;
        if (timer.elapsed + kTimeEpsilon < due)
            continue;
        // Keeping the remainder stops drift. A timer fires at most once per step, so after a long
        // frame it catches up over the following steps.
        timer.elapsed -= due;
        ++timer.timesFired;
        // The repeat count excludes the first firing: 2 gives three calls.
        const bool last = timer.repeat != kRepeatForever && timer.timesFired > timer.repeat;
        if (last)
            timer.dead = true;
        // Keep the target alive while its callback runs; copy the callback
        // since the callback may unschedule (and so replace) this entry.
        RefPtr<Node> keepAlive(timer.target);
        const std::function<void(float)> callback = timer.callback;
        const float reported = static_cast<float>(due);
        // The callback may grow timers_ and move its entries, so the timer reference must not be
        // used after this call.
        callback(reported);
    }
}

void Scheduler::runUpdates(float dt) {
    // The size is read on each pass, so a target added by an update already runs in this same
    // pass.
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].dead || updates_[i].target->timersPaused())
            continue;
        RefPtr<Node> keepAlive(updates_[i].target);
        updates_[i].target->update(dt);
    }
}

void Scheduler::compact() {
    // Erasing now would shift entries under the index loops and make them skip some.
    if (updating_ > 0)
        return;
    std::erase_if(timers_, [](const Timer& timer) { return timer.dead; });
    std::erase_if(updates_, [](const Update& entry) { return entry.dead; });
}

}  // namespace engine
