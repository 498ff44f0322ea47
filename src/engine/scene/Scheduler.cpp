/*
 * Runs a frame in two walks: first the per-target updates in priority order, then the keyed
 * timers, target by target. Vectors own the entries and fix their order, while maps find the live
 * entry for a target. Unscheduling only marks entries as removed; while _updating is set they stay
 * allocated, and purgeRemoved deletes them after both walks, so a callback may unschedule its own
 * entry. Posted functions sit in a separate queue guarded by a mutex; the rest takes no lock, so
 * it must stay on one thread.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace vq {

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    Callback callback;
    int priority = 0;
    bool paused = false;
    bool removed = false;
};

struct Scheduler::Timer {
    Callback callback;
    std::string key;
    float interval = 0;
    // Sets the first firing only, and only when above 0; otherwise the interval sets that one too.
    float delay = 0;
    unsigned repeat = 0; // firings after the first
    unsigned fired = 0;
    // Time since the last firing plus what that firing left over.
    double elapsed = 0;
    bool removed = false;
};

// Groups a target's timers under one paused flag. It outlives its last timer, flag included, until
// the whole target is unscheduled.
struct Scheduler::TimerTarget {
    void* target = nullptr;
    std::vector<Timer*> timers;
    bool paused = false;
    bool removed = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Entries marked as removed are still in these vectors, so walking them frees those too; the
    // maps only point at the same objects.
    for (UpdateEntry* entry : _updates) {
        delete entry;
    }
    for (TimerTarget* target : _timerTargets) {
        for (Timer* timer : target->timers) {
            delete timer;
        }
        delete target;
    }
}

// --- per-frame updates ---

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    if (!target || !callback) {
        return;
    }
    auto found = _updateByTarget.find(target);
    if (found != _updateByTarget.end()) {
        UpdateEntry* entry = found->second;
        // With the same priority the entry keeps its place and its paused state; only the callback
        // changes.
        if (!entry->removed && entry->priority == priority) {
            entry->callback = std::move(callback);
            return;
        }
        // A new priority means a new place in the list; the old entry goes.
        entry->removed = true;
        _needsPurge = true;
        _updateByTarget.erase(found);
    }
    auto* entry = new UpdateEntry{target, std::move(callback), priority, paused, false};
    // upper_bound finds the place after all equal priorities: with 0, 0, 5 in the list, a new 0
    // goes in at index 2, behind the older zeros.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const UpdateEntry* other) { return p < other->priority; });
    _updates.insert(at, entry);
    _updateByTarget[target] = entry;
    if (!_updating) {
        purgeRemoved();
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    auto found = _updateByTarget.find(target);
    if (found == _updateByTarget.end()) {
        return;
    }
    // The entry leaves the map at once, so isUpdateScheduled answers false even while the entry
    // still waits in _updates for the purge.
    found->second->removed = true;
    _updateByTarget.erase(found);
    _needsPurge = true;
    if (!_updating) {
        purgeRemoved();
    }
}

bool Scheduler::isUpdateScheduled(void* target) const { return _updateByTarget.count(target) != 0; }

// --- timers ---

Scheduler::TimerTarget* Scheduler::findTimerTarget(void* target) const {
    auto found = _timerByTarget.find(target);
    return found == _timerByTarget.end() ? nullptr : found->second;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    if (!target || !callback) {
        return;
    }
    TimerTarget* element = findTimerTarget(target);
    // The paused argument counts only for a target that has no element yet; an existing element
    // keeps its own flag.
    if (!element) {
        element = new TimerTarget{target, {}, paused, false};
        _timerTargets.push_back(element);
        _timerByTarget[target] = element;
    }
    for (Timer* timer : element->timers) {
        if (!timer->removed && timer->key == key) {
            // Scheduling a key again keeps its timer and takes the new settings.
            timer->callback = std::move(callback);
            timer->interval = std::max(0.0f, interval);
            // elapsed and fired are not reset, so a repeat of 2 given after three firings makes
            // the next firing the last.
            timer->repeat = repeat;
            timer->delay = std::max(0.0f, delay);
            return;
        }
    }
    auto* timer = new Timer;
    timer->callback = std::move(callback);
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    element->timers.push_back(timer);
}

void Scheduler::schedule(Callback callback, void* target, float interval, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, false, key);
}

void Scheduler::scheduleOnce(Callback callback, void* target, float delay, const std::string& key) {
    // Repeat 0 ends the timer at its first firing. With a delay of 0 the due time is 0 as well, so
    // it fires the first time update steps it.
    schedule(std::move(callback), target, 0, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TimerTarget* element = findTimerTarget(target);
    if (!element) {
        return;
    }
    for (Timer* timer : element->timers) {
        if (!timer->removed && timer->key == key) {
            // Marked, not erased: the call may come from a timer callback while update is walking
            // this same vector.
            timer->removed = true;
            _needsPurge = true;
        }
    }
    if (!_updating) {
        purgeRemoved();
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    const TimerTarget* element = findTimerTarget(target);
    if (!element) {
        return false;
    }
    return std::any_of(element->timers.begin(), element->timers.end(),
                       [&key](const Timer* timer) { return !timer->removed && timer->key == key; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    if (TimerTarget* element = findTimerTarget(target)) {
        for (Timer* timer : element->timers) {
            timer->removed = true;
        }
        element->removed = true;
        // Once out of the map the old element cannot be found again, so scheduling for this target
        // builds a new one even if the old one still awaits the purge.
        _timerByTarget.erase(target);
        _needsPurge = true;
    }
    if (!_updating) {
        purgeRemoved();
    }
}

void Scheduler::unscheduleAll() {
    for (UpdateEntry* entry : _updates) {
        // System updates stay in both the list and the map. The timers below have no such
        // exception.
        if (entry->priority != PRIORITY_SYSTEM && !entry->removed) {
            entry->removed = true;
            _updateByTarget.erase(entry->target);
        }
    }
    for (TimerTarget* element : _timerTargets) {
        for (Timer* timer : element->timers) {
            timer->removed = true;
        }
        element->removed = true;
    }
    _timerByTarget.clear();
    _needsPurge = true;
    if (!_updating) {
        purgeRemoved();
    }
}

void Scheduler::pauseTarget(void* target) {
    // A target may have an update, timers or both, so both places are tried. A target with neither
    // is not remembered as paused.
    if (auto found = _updateByTarget.find(target); found != _updateByTarget.end()) {
        found->second->paused = true;
    }
    if (TimerTarget* element = findTimerTarget(target)) {
        element->paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    if (auto found = _updateByTarget.find(target); found != _updateByTarget.end()) {
        found->second->paused = false;
    }
    if (TimerTarget* element = findTimerTarget(target)) {
        element->paused = false;
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    // The update's flag answers first; the timers' flag counts only for a target without an
    // update.
    if (auto found = _updateByTarget.find(target); found != _updateByTarget.end()) {
        return found->second->paused;
    }
    if (const TimerTarget* element = findTimerTarget(target)) {
        return element->paused;
    }
    return false;
}

// Callers hold this back while _updating is set: erasing in mid-walk would shift the indexes
// update counts with and free the entry whose callback is running.
void Scheduler::purgeRemoved() {
    if (!_needsPurge) {
        return;
    }
    _needsPurge = false;
    std::erase_if(_updates, [](UpdateEntry* entry) {
        if (entry->removed) {
            delete entry;
            return true;
        }
        return false;
    });
    std::erase_if(_timerTargets, [](TimerTarget* element) {
        std::erase_if(element->timers, [](Timer* timer) {
            if (timer->removed) {
                delete timer;
                return true;
            }
            return false;
        });
        if (element->removed) {
            for (Timer* timer : element->timers) {
                delete timer;
            }
            delete element;
            return true;
        }
        return false;
    });
}

// --- the frame ---

void Scheduler::update(float dt) {
    _updating = true;
    // Entries added during the walk wait for the next frame.
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount && i < _updates.size(); ++i) {
        UpdateEntry* entry = _updates[i];
        if (!entry->removed && !entry->paused) {
            // A copy: the callback may unschedule (and so replace) itself.
            Callback callback = entry->callback;
            callback(dt);
        }
    }
    const size_t targetCount = _timerTargets.size();
    for (size_t t = 0; t < targetCount && t < _timerTargets.size(); ++t) {
        TimerTarget* element = _timerTargets[t];
        // The count is read on reaching the target. A timer added to this target by its own
        // callbacks waits for the next frame, but one added earlier in the walk to a target
        // further down is stepped in this frame.
        const size_t timerCount = element->timers.size();
        for (size_t i = 0; i < timerCount && i < element->timers.size(); ++i) {
            // Checked before each timer, since the callback just run may have paused or
            // unscheduled the whole target. Paused timers gather no time.
            if (element->removed || element->paused) {
                break;
            }
            Timer* timer = element->timers[i];
            if (timer->removed) {
                continue;
            }
            timer->elapsed += dt;
            // The first firing comes after the delay when there is one, else after one interval.
            const double due = timer->fired == 0 && timer->delay > 0 ? static_cast<double>(timer->delay)
                                                                     : static_cast<double>(timer->interval);
            // The small tolerance absorbs rounding in the summed frame times: 0.9999995 counts as
            // having reached 1, instead of waiting one more frame.
            if (timer->elapsed + 1e-6 < due) {
                continue;
            }
            // With interval 0.5 and frames of 0.3 the timer waits at 0.3, fires at 0.6 with 0.6
            // passed on, and keeps 0.1 towards the next firing. What is kept is at most one
            // interval: a first frame of 2.0 leaves 0.5, not 1.5.
            const float sinceLast = static_cast<float>(timer->elapsed);
            // One firing per frame; a long frame does not replay the intervals it spanned.
            timer->elapsed = timer->interval > 0 ? std::min(timer->elapsed - due, static_cast<double>(timer->interval))
                                                 : 0.0;
            // fired still holds the number of earlier firings here. With repeat 2 it reads 0, 1
            // and 2 at the three firings, and the third is the last.
            const bool last = timer->repeat != REPEAT_FOREVER && timer->fired >= timer->repeat;
            ++timer->fired;
            if (last) {
                // Marked before the callback runs, so the callback can schedule the same key again
                // and get a fresh timer.
                timer->removed = true;
                _needsPurge = true;
            }
            // Scheduling the same key from inside the callback overwrites timer->callback, so the
            // running function needs a copy of its own.
            Callback callback = timer->callback;
            callback(sinceLast);
        }
    }
    _updating = false;
    purgeRemoved();
}

// --- main-thread queue ---

void Scheduler::runOnMainThread(std::function<void()> function) {
    if (!function) {
        return;
    }
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(function));
}

void Scheduler::runMainThreadFunctions() {
    std::vector<std::function<void()>> running;
    {
        // Swapped out under the lock but run without it, so a function can post another without
        // blocking on a mutex its own thread holds. The new one lands in the emptied _queue and
        // waits for the next call.
        std::lock_guard<std::mutex> lock(_queueMutex);
        running.swap(_queue);
    }
    for (auto& function : running) {
        function();
    }
}

size_t Scheduler::getMainThreadQueueSize() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _queue.size();
}

void Scheduler::clearMainThreadQueue() {
    // Declared before the lock, so it is destroyed after the lock is released: destroying a
    // function may run destructors of its captures, and those could post again.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(_queueMutex);
    dropped.swap(_queue);
}

} // namespace vq
