/*
 * Keeps one list of running actions and steps it once a frame. Adding an action retains it,
 * appends an entry, starts it and makes sure the scheduler calls the update. Ending or removing
 * one marks its entry and stops the action; Compact then erases marked entries and gives back
 * their references. While the update walks the list, that compaction waits until the walk is over,
 * so entries keep their places.
 */
#include "platform/engine/ActionManager.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/engine/Action.h"
#include "platform/engine/Scheduler.h"

namespace engine {

ActionManager& ActionManager::Instance() {
    // Never destroyed, like the scheduler: nodes may go at exit and still find it.
    static ActionManager* instance = new ActionManager();
    return *instance;
}

void ActionManager::EnsureScheduled() {
    // A scheduler reset (tests) drops every update; the next action brings it back.
    Scheduler& scheduler = Scheduler::Instance();
    if (!scheduler.IsUpdateScheduled(this)) scheduler.ScheduleUpdate(this, kUpdatePriority, false);
}

void ActionManager::AddAction(Action* action, Node* target) {
    if (!action) return;
    if (!target) {
        ENGINE_LOG(logkit::LEVEL_WARN, "action manager: an action needs a node to run on");
        return;
    }
    // Entries already marked removed do not count, so an action stopped earlier in the same frame
    // can be started again.
    for (const Entry& e : m_entries) {
        if (e.action == action && !e.removed) {
            ENGINE_LOG(logkit::LEVEL_WARN, "action manager: the action is already running");
            return;
        }
    }
    // This reference is paid back in Compact, once the entry has been erased.
    action->Retain();
    m_entries.push_back(Entry{action, target, false});
    action->StartWithTarget(target);
    EnsureScheduled();
}

void ActionManager::RemoveAction(Action* action) {
    for (Entry& e : m_entries) {
        if (e.action != action || e.removed) continue;
        // Marked before the stop, so whatever the stop sets off sees the action as no longer
        // running.
        e.removed = true;
        action->Stop();
    }
    if (!m_inUpdate) Compact();
}

void ActionManager::RemoveAllActionsFromTarget(const Node* target) {
    bool any = false;
    for (Entry& e : m_entries) {
        if (e.target != target || e.removed) continue;
        e.removed = true;
        e.action->Stop();
        any = true;
    }
    // A target with no running actions skips the compaction.
    if (any && !m_inUpdate) Compact();
}

void ActionManager::RemoveAllActions() {
    for (Entry& e : m_entries) {
        if (e.removed) continue;
        e.removed = true;
        e.action->Stop();
    }
    if (!m_inUpdate) Compact();
}

void ActionManager::PauseTarget(const Node* target) {
    if (target) m_paused.insert(target);
}

void ActionManager::ResumeTarget(const Node* target) {
    m_paused.erase(target);
}

bool ActionManager::IsTargetPaused(const Node* target) const {
    return m_paused.count(target) != 0;
}

// Entries marked removed can still be in the list during an update, so the counts leave them out.
size_t ActionManager::NumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [&](const Entry& e) { return e.target == target && !e.removed; }));
}

size_t ActionManager::NumberOfRunningActions() const {
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::Update(float dt) {
    if (m_inUpdate) return;
    m_inUpdate = true;
    // Actions started during this frame begin with the next one.
    const size_t count = m_entries.size();
    // Walked by index, since a step may add actions and the list may then move in memory. With 3
    // entries at the start and one more added by the second, the loop still ends after the third.
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || IsTargetPaused(m_entries[i].target)) continue;
        Action* action = m_entries[i].action;
        action->Step(dt);
        // The step may have removed it, or ended it.
        if (!m_entries[i].removed && action->IsDone()) {
            m_entries[i].removed = true;
            action->Stop();
        }
    }
    m_inUpdate = false;
    Compact();
}

void ActionManager::Compact() {
    // Released after the list is settled: a release may destroy a node, whose
    // destructor comes back here.
    std::vector<Action*> gone;
    for (const Entry& e : m_entries)
        if (e.removed) gone.push_back(e.action);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
                    m_entries.end());
    for (Action* action : gone) action->Release();
}

}  // namespace engine
