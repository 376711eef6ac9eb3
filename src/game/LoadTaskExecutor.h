// The queue of loading tasks. Its owner (the loading scene's controller at start-up,
// the loading dialog later) calls stepExecution once per step and shows the progress;
// the executor never schedules itself. Each step runs and deletes the first task, then
// calls onExecutionStep; the step that finds the queue empty calls onExecutionFinished
// and then the completion callback. A queue of n tasks so takes n + 1 steps, and an
// executor that has finished runs and finishes again when more tasks come.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "game/LoadTask.h"
#include "platform/engine/Object.h"

class LoadTaskExecutor {
public:
    LoadTaskExecutor() = default;
    // Tasks still queued are deleted unrun.
    virtual ~LoadTaskExecutor();
    LoadTaskExecutor(const LoadTaskExecutor&) = delete;
    LoadTaskExecutor& operator=(const LoadTaskExecutor&) = delete;

    // Queues the task at the back and takes it over. A null task is refused with a
    // warning.
    void addTask(LoadTask* task);
    void stepExecution();

    // Drops the queued tasks of the game being loaded (those whose PartOfGame is true),
    // unrun: a load that failed leaves nothing for them to do. Answers how many went.
    // Total stays, so a progress display jumps ahead.
    size_t dropGameTasks();

    // The tasks queued, front first (reports and tests).
    std::vector<const LoadTask*> QueuedTasks() const;
    // The tasks left; after a step that ran a task, the number still to run.
    size_t TasksLeft() const { return m_queue.size(); }
    // The longest the queue has been since construction: the progress display's
    // number of steps. It never goes down.
    int Total() const { return m_total; }

    // The completion callback, written by whoever fills the queue: the function is
    // called on the target by the step that finds the queue empty, after
    // onExecutionFinished; nothing is called while either is null. The target is not
    // retained. (engine::MakeCallFunc turns a member of the target's class into one.)
    engine::Object* completionTarget = nullptr;
    engine::CallFunc completionFunction = nullptr;

protected:
    // Right after a task has run, before it is deleted: an owner may look at what it
    // did (a report counts the files that failed).
    virtual void onTaskExecuted(const LoadTask& task) { (void)task; }
    // After every step that ran a task; TasksLeft() is then the tasks still to run.
    virtual void onExecutionStep() {}
    // In the step that finds the queue empty, before the completion callback. An
    // owner may end itself here: the executor touches nothing of itself afterwards.
    virtual void onExecutionFinished() {}

private:
    std::deque<std::unique_ptr<LoadTask>> m_queue;
    int m_total = 0;
};
