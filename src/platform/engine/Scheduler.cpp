/*
 * Runs each frame in two passes, first the per-frame updates by priority, then the timers,
 * skipping paused targets. Tick() turns clock readings into the elapsed time and hands it to
 * Update(). While a frame runs, the main lists neither grow nor shrink: removals only set a flag
 * and additions wait in the pending lists, so callbacks may schedule and unschedule freely.
 * CompactLists() later erases the flagged entries and merges the pending ones. Pausing is kept per
 * target, apart from the lists, and covers its update and its timers alike.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/engine/Object.h"

namespace engine {

Scheduler& Scheduler::Instance() {
    // Never deleted, so objects destroyed during program exit can still unschedule themselves.
    static Scheduler* instance = new Scheduler();
    return *instance;
}

void Scheduler::SetClock(platform::Clock* clock) {
    m_clock = clock;
    // Readings of two clocks cannot be compared, so the next Tick() counts 0 seconds.
    m_hasReading = false;
}

const platform::Clock& Scheduler::ClockInUse() const {
    return m_clock ? *m_clock : platform::CurrentClock();
}

void Scheduler::Tick() {
    const double now = ClockInUse().Monotonic();
    // The first reading, or a clock that steps back, gives 0 and never a negative step.
    const double dt = m_hasReading ? std::max(0.0, now - m_lastReading) : 0.0;
    m_lastReading = now;
    m_hasReading = true;
    Update(static_cast<float>(dt));
}

void Scheduler::Update(float dt) {
    if (m_inUpdate) return;  // a frame never runs inside another
    m_inUpdate = true;
    const size_t updates = m_updates.size();
    for (size_t i = 0; i < updates; ++i) {
        UpdateEntry& e = m_updates[i];
        if (e.removed || IsTargetPaused(e.target)) continue;
        e.target->Update(dt);
    }
    const size_t timers = m_timers.size();
    for (size_t i = 0; i < timers; ++i) {
        Timer& t = *m_timers[i];
        // A paused timer's elapsed time stands still, so it resumes with the wait it had left. A
        // timer without a target cannot be paused this way.
        if (t.removed || (t.target && IsTargetPaused(t.target))) continue;
        FireTimer(t, dt);
    }
    m_inUpdate = false;
    Compact();
}

// Adds the frame's time and calls back for what has fallen due. With interval 0.5 and a step of
// 1.2, a catch-up timer is called twice with 0.5 each and keeps 0.2; one without catch-up is
// called once and drops the rest.
void Scheduler::FireTimer(Timer& t, double dt) {
    t.elapsed += dt;
    // The delay replaces the first interval and is not added to it: delay 2 and interval 0.5 call
    // at 2, 2.5, 3. Without a delay the first call waits one interval.
    double due = t.started ? t.interval : (t.delay > 0.0 ? t.delay : t.interval);
    while (!t.removed && t.elapsed + kTimeTolerance >= due) {
        double passed = due;
        if (due > 0.0) {
            t.elapsed = std::max(0.0, t.elapsed - due);
        } else {
            // With nothing to wait for, the callback gets all the time gathered since the last
            // call, normally one frame's.
            passed = t.elapsed;
            t.elapsed = 0.0;
        }
        t.started = true;
        // Calls given as 0 match neither test, so the timer runs without limit; 3 counts down to
        // 1, and that call is the last.
        const bool last = t.remaining == 1;
        if (t.remaining > 1) --t.remaining;
        // Flagged before the callback, so within its last call the timer already counts as
        // unscheduled and its key can be scheduled anew.
        if (last) t.removed = m_anyRemoved = true;
        // A copy: the callback may replace or remove its own timer.
        Callback callback = t.callback;
        callback(static_cast<float>(passed));
        if (t.interval <= 0.0) break;  // once a frame
        if (!t.catchUp) {
            // Time beyond a whole interval is dropped: the next call comes one interval on.
            if (t.elapsed + kTimeTolerance >= t.interval) t.elapsed = 0.0;
            break;
        }
        // Read again because the callback may have changed it through SetInterval.
        due = t.interval;
    }
}

void Scheduler::CompactLists() {
    m_anyRemoved = false;
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), [](const UpdateEntry& e) { return e.removed; }),
                    m_updates.end());
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return t->removed; }),
                   m_timers.end());
    // Pending entries can have been unscheduled within the same frame, so their flags are checked
    // before the merge.
    for (UpdateEntry& e : m_pendingUpdates) {
        if (!e.removed) AddUpdate(e);
    }
    m_pendingUpdates.clear();
    for (auto& t : m_pendingTimers) {
        if (!t->removed) m_timers.push_back(std::move(t));
    }
    m_pendingTimers.clear();
}

void Scheduler::AddUpdate(UpdateEntry entry) {
    // Lower priorities run first, equal ones by order number; rescheduling takes a new number and
    // so moves a target behind its equals.
    const auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry, [](const auto& a, const auto& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    m_updates.insert(at, entry);
}

void Scheduler::ScheduleUpdate(Object* target, int priority, bool paused) {
    if (!target) return;
    UnscheduleUpdate(target);
    UpdateEntry entry{target, priority, m_nextOrder++, false};
    if (m_inUpdate)
        m_pendingUpdates.push_back(entry);
    else
        AddUpdate(entry);
    // This pauses the whole target, including timers it already has; passing false does not resume
    // a paused one.
    if (paused) PauseTarget(target);
}

void Scheduler::UnscheduleUpdate(const Object* target) {
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (UpdateEntry& e : *list)
            if (e.target == target) e.removed = m_anyRemoved = true;
    }
    if (!m_inUpdate) Compact();
}

bool Scheduler::IsUpdateScheduled(const Object* target) const {
    for (const auto* list : {&m_updates, &m_pendingUpdates}) {
        for (const UpdateEntry& e : *list)
            if (e.target == target && !e.removed) return true;
    }
    return false;
}

int Scheduler::UpdatePriority(const Object* target) const {
    for (const auto* list : {&m_updates, &m_pendingUpdates}) {
        for (const UpdateEntry& e : *list)
            if (e.target == target && !e.removed) return e.priority;
    }
    // Also the answer for a target that is not scheduled; IsUpdateScheduled tells the two apart.
    return 0;
}

void Scheduler::AddTimer(Object* target, const std::string& key, Callback callback, float interval, unsigned calls,
                         float delay, bool catchUp) {
    // A target and key name one live timer, so the old one goes first, along with its elapsed
    // time.
    Unschedule(target, key);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->remaining = calls;
    timer->catchUp = catchUp;
    if (m_inUpdate)
        m_pendingTimers.push_back(std::move(timer));
    else
        m_timers.push_back(std::move(timer));
}

void Scheduler::Schedule(Object* target, const std::string& key, Callback callback, float interval, unsigned calls,
                         float delay, bool paused) {
    AddTimer(target, key, std::move(callback), interval, calls, delay, true);
    if (paused && target) PauseTarget(target);
}

void Scheduler::Arm(Object* target, const std::string& key, Callback callback, float interval, unsigned calls,
                    float delay) {
    // A live timer only takes the new interval: its callback, remaining calls and elapsed time
    // stay, and the other arguments are ignored.
    if (SetInterval(target, key, interval)) return;
    AddTimer(target, key, std::move(callback), interval, calls, delay, false);
}

bool Scheduler::SetInterval(const Object* target, const std::string& key, float interval) {
    for (auto* list : {&m_timers, &m_pendingTimers}) {
        for (auto& t : *list) {
            if (t->target != target || t->key != key || t->removed) continue;
            t->interval = std::max(0.0f, interval);
            return true;
        }
    }
    return false;
}

void Scheduler::ScheduleOnce(Object* target, const std::string& key, Callback callback, float delay) {
    // With a delay of 0 it fires in the next frame, or in the one after the current if scheduled
    // from a callback.
    Schedule(target, key, std::move(callback), 0.0f, 1, delay);
}

void Scheduler::Unschedule(const Object* target, const std::string& key) {
    for (auto* list : {&m_timers, &m_pendingTimers}) {
        for (auto& t : *list)
            if (t->target == target && t->key == key) t->removed = m_anyRemoved = true;
    }
    if (!m_inUpdate) Compact();
}

bool Scheduler::IsScheduled(const Object* target, const std::string& key) const {
    for (const auto* list : {&m_timers, &m_pendingTimers}) {
        for (const auto& t : *list)
            if (t->target == target && t->key == key && !t->removed) return true;
    }
    return false;
}

void Scheduler::UnscheduleAllForTarget(const Object* target) {
    // Timers may have a null target; this keeps a null argument from removing them all.
    if (!target) return;
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (UpdateEntry& e : *list)
            if (e.target == target) e.removed = m_anyRemoved = true;
    }
    for (auto* list : {&m_timers, &m_pendingTimers}) {
        for (auto& t : *list)
            if (t->target == target) t->removed = m_anyRemoved = true;
    }
    // Otherwise a later object at the same address would start out paused.
    m_paused.erase(target);
    if (!m_inUpdate) Compact();
}

void Scheduler::UnscheduleAll() {
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (UpdateEntry& e : *list) e.removed = m_anyRemoved = true;
    }
    for (auto* list : {&m_timers, &m_pendingTimers}) {
        for (auto& t : *list) t->removed = m_anyRemoved = true;
    }
    m_paused.clear();
    if (!m_inUpdate) Compact();
}

void Scheduler::PauseTarget(const Object* target) {
    if (target) m_paused.insert(target);
}

void Scheduler::ResumeTarget(const Object* target) {
    m_paused.erase(target);
}

bool Scheduler::IsTargetPaused(const Object* target) const {
    return m_paused.count(target) != 0;
}

void Scheduler::Reset() {
    UnscheduleAll();
    m_clock = nullptr;
    m_hasReading = false;
    m_lastReading = 0.0;
}

}  // namespace engine
