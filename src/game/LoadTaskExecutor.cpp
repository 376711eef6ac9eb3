#include "game/LoadTaskExecutor.h"

#include <algorithm>

#include "core/Log.h"

LoadTaskExecutor::~LoadTaskExecutor() = default;

void LoadTaskExecutor::addTask(LoadTask* task) {
    if (!task) {
        LOG_WARN("vd", "a null loading task is not queued");
        return;
    }
    m_queue.emplace_back(task);
    m_total = std::max(m_total, static_cast<int>(m_queue.size()));
}

size_t LoadTaskExecutor::dropGameTasks() {
    const size_t before = m_queue.size();
    std::erase_if(m_queue, [](const std::unique_ptr<LoadTask>& task) { return task->PartOfGame(); });
    return before - m_queue.size();
}

std::vector<const LoadTask*> LoadTaskExecutor::QueuedTasks() const {
    std::vector<const LoadTask*> tasks;
    tasks.reserve(m_queue.size());
    for (const std::unique_ptr<LoadTask>& task : m_queue) tasks.push_back(task.get());
    return tasks;
}

void LoadTaskExecutor::stepExecution() {
    if (!m_queue.empty()) {
        // Off the queue before it runs, so a task that steps this executor again
        // runs the next one instead of deleting itself.
        std::unique_ptr<LoadTask> task = std::move(m_queue.front());
        m_queue.pop_front();
        task->SetExecutor(this);
        task->execute();
        task->SetExecutor(nullptr);
        onTaskExecuted(*task);
        task.reset();
        onExecutionStep();
        return;
    }
    // Read first: the finish hook may end the owner, and with it this executor.
    engine::Object* target = completionTarget;
    const engine::CallFunc function = completionFunction;
    onExecutionFinished();
    if (target && function) (target->*function)();
}
