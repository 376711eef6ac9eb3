// Runs the actions of every node. It steps each running action once a frame, through
// the scheduler (before any other per-frame update), except those of paused nodes, and
// lets an action go when it is done or removed. It holds a reference on each action
// but none on the nodes: a node that goes removes its own actions.
#pragma once

#include <climits>
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Object {
public:
    static constexpr int kUpdatePriority = INT_MIN;

    // The engine's action manager; it lives until exit.
    static ActionManager& Instance();

    // Starts the action on the node. An action already running is refused with a
    // warning, as is a null node.
    void AddAction(Action* action, Node* target);
    void RemoveAction(Action* action);
    void RemoveAllActionsFromTarget(const Node* target);
    void RemoveAllActions();

    // A paused node's actions stand still (a node off the running scene); actions
    // started on it meanwhile wait too.
    void PauseTarget(const Node* target);
    void ResumeTarget(const Node* target);
    bool IsTargetPaused(const Node* target) const;

    size_t NumberOfRunningActionsInTarget(const Node* target) const;
    size_t NumberOfRunningActions() const;

    void Update(float dt) override;

    // Every action let go and every node resumed (tests).
    void Reset() {
        RemoveAllActions();
        m_paused.clear();
    }

private:
    ActionManager() = default;

    struct Entry {
        Action* action;
        Node* target;
        bool removed;
    };

    void EnsureScheduled();
    void Compact();

    std::vector<Entry> m_entries;
    // A set: a view of thousands of nodes pauses and cleans up each one.
    std::unordered_set<const Node*> m_paused;
    bool m_inUpdate = false;
};

}  // namespace engine
