// Puts the engine back to its start-up state between tests: no scenes, no input
// delegates, no timers or actions, and nothing waiting in the autorelease pool.
#pragma once

#include "platform/engine/ActionManager.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"

namespace testing_support {

inline void ResetEngine() {
    engine::Director::Instance().Reset();
    engine::AutoreleasePool::Instance().Drain();
    engine::ActionManager::Instance().Reset();
    engine::Scheduler::Instance().Reset();
}

}  // namespace testing_support
