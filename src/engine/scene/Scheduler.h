#pragma once

#include "engine/base/Ref.h"

#include <climits>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vq {

// Steps the per-frame updates and the keyed timers once a frame, and runs the
// functions other threads post to the main thread.
//
// Targets are plain pointers used as keys (a node, a service object); the
// scheduler never dereferences them. Whoever schedules must unschedule before
// the target goes away (nodes do so in cleanup and in their destructor).
class Scheduler : public Ref {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;
    // Priority of the engine's own per-frame work (the action manager): first.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler() override;

    // One frame: updates in priority order (lower first, equal ones in the
    // order they were scheduled), then the timers.
    void update(float dt);

    // --- per-frame updates (one per target) ---
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    template <typename T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(static_cast<void*>(target), priority, paused, [target](float dt) { target->update(dt); });
    }
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // --- keyed timers (one per target and key; scheduling again replaces the interval) ---
    // interval 0 fires every frame; repeat counts the firings after the
    // first; the first comes after the delay (or, without one, after one
    // interval). The callback gets the time since its previous firing (or
    // since it was scheduled).
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    // For ever, every interval seconds, not paused.
    void schedule(Callback callback, void* target, float interval, const std::string& key);
    void scheduleOnce(Callback callback, void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Removes the target's update and timers.
    void unscheduleAllForTarget(void* target);
    // Removes everything but the engine's system updates.
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // --- main-thread queue ---
    // Callable from any thread; the function runs on the main thread at the
    // start of the next frame (functions posted while the queue runs wait for
    // the frame after).
    void runOnMainThread(std::function<void()> function);
    // Runs what is queued; the director calls it at the start of each frame.
    void runMainThreadFunctions();
    size_t getMainThreadQueueSize() const;
    // Drops what is queued without running it.
    void clearMainThreadQueue();

private:
    struct UpdateEntry;
    struct Timer;
    struct TimerTarget;

    void purgeRemoved();
    TimerTarget* findTimerTarget(void* target) const;

    std::vector<UpdateEntry*> _updates; // sorted by priority, then by arrival
    std::unordered_map<void*, UpdateEntry*> _updateByTarget;
    std::vector<TimerTarget*> _timerTargets; // in arrival order
    std::unordered_map<void*, TimerTarget*> _timerByTarget;
    bool _updating = false;
    bool _needsPurge = false;

    mutable std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
};

} // namespace vq
