// The engine's scheduler: per-frame updates of objects and timers, run once a frame.
// Tick() takes the elapsed time from a clock (the current platform clock unless one
// is set), so a test steps frames with a ManualClock; Update(dt) runs a frame of a
// given length directly.
//
// Per-frame updates run first, lowest priority first and, within a priority, in the
// order they were scheduled; then the timers, in the order they were scheduled.
// Anything scheduled during a frame starts with the next frame; anything removed
// during a frame is not called again, not even later in the same frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {
class Clock;
}

namespace engine {

class Object;

class Scheduler {
public:
    // A timer callback gets the time since its previous call (since it was scheduled
    // for the first one).
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0;
    // A timer is due when its time is within this many seconds of the mark, so frame
    // lengths that add up to an interval only in decimal (five frames of 0.02 s make
    // 0.1 s) still reach it.
    static constexpr double kTimeTolerance = 1e-6;

    // The engine's scheduler. It is never destroyed, so objects may leave it from
    // their destructors at any time, exit included.
    static Scheduler& Instance();

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The clock Tick reads (not owned); nullptr means the current platform clock.
    void SetClock(platform::Clock* clock);
    // The clock Tick reads; the director's frame step reads it too.
    const platform::Clock& ClockInUse() const;
    // One frame with the time since the previous Tick; the first Tick only takes the
    // clock's reading and runs a frame of length 0.
    void Tick();
    void Update(float dt);

    // Calls target->Update(dt) every frame. Scheduling an object again changes its
    // priority. A target scheduled paused stays quiet until ResumeTarget.
    void ScheduleUpdate(Object* target, int priority, bool paused);
    void UnscheduleUpdate(const Object* target);
    bool IsUpdateScheduled(const Object* target) const;
    // The priority of a scheduled update; 0 when there is none.
    int UpdatePriority(const Object* target) const;

    // A timer named by its target (may be null) and key; the same pair replaces the
    // earlier timer. The first call comes after the delay when it is positive, else
    // after the interval; then one call per interval, catching up when a frame spans
    // several. An interval of 0 calls once a frame. With a count of calls the timer
    // ends after the last; kRepeatForever never ends.
    void Schedule(Object* target, const std::string& key, Callback callback, float interval,
                  unsigned calls = kRepeatForever, float delay = 0.0f, bool paused = false);
    void ScheduleOnce(Object* target, const std::string& key, Callback callback, float delay);
    // The timer an object arms for its own paced work (a loading step 0.1 s after the
    // previous one): the same first call and count of calls as Schedule, but at most
    // one call a frame, so a frame stalled by long work is followed by one call, not a
    // burst. Arming a timer that is still running changes only its interval; its
    // callback, calls left and time so far stay.
    void Arm(Object* target, const std::string& key, Callback callback, float interval, unsigned calls,
             float delay = 0.0f);
    // Gives a running timer a new interval; false when there is no such timer.
    bool SetInterval(const Object* target, const std::string& key, float interval);
    void Unschedule(const Object* target, const std::string& key);
    bool IsScheduled(const Object* target, const std::string& key) const;

    void UnscheduleAllForTarget(const Object* target);
    void UnscheduleAll();

    // Pausing stops a target's update and timers; time does not pass for its timers
    // while paused.
    void PauseTarget(const Object* target);
    void ResumeTarget(const Object* target);
    bool IsTargetPaused(const Object* target) const;

    // Everything unscheduled, no clock reading, the platform clock (tests).
    void Reset();

private:
    struct UpdateEntry {
        Object* target;
        int priority;
        uint64_t order;
        bool removed;
    };
    struct Timer {
        Object* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned remaining;   // calls left; 0 forever
        bool catchUp = true;  // false: at most one call a frame
        double elapsed = 0.0;
        bool started = false;
        bool removed = false;
    };

    void AddUpdate(UpdateEntry entry);
    void AddTimer(Object* target, const std::string& key, Callback callback, float interval, unsigned calls,
                  float delay, bool catchUp);
    void FireTimer(Timer& timer, double dt);
    // Drops the removed entries and takes in the ones added during a frame; checked
    // inline, as most frames end with neither.
    void Compact() {
        if (m_anyRemoved || !m_pendingUpdates.empty() || !m_pendingTimers.empty()) CompactLists();
    }
    void CompactLists();

    platform::Clock* m_clock = nullptr;
    bool m_hasReading = false;
    double m_lastReading = 0.0;

    bool m_inUpdate = false;
    // An entry was marked removed since the last Compact.
    bool m_anyRemoved = false;
    uint64_t m_nextOrder = 0;
    std::vector<UpdateEntry> m_updates;  // sorted by priority, then order
    std::vector<UpdateEntry> m_pendingUpdates;
    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<std::unique_ptr<Timer>> m_pendingTimers;
    // A set: a view of thousands of nodes pauses and cleans up each one.
    std::unordered_set<const Object*> m_paused;
};

}  // namespace engine
