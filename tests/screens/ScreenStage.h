// What a test of the battle screen's parts stands on: the engine put back to its start,
// its actions and timers on a manual clock, the generated interface (atlases, fonts) on
// the resource path, a 1024 x 768 desktop screen (standard density, so small hexes) and
// the creature animation cache.
#pragma once

#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "resources/DeviceMgr.h"
#include "resources/UnitCache.h"
#include "support/EngineReset.h"
#include "support/FakeDevice.h"

namespace testing_support {

class ScreenStage {
public:
    void Up() {
        ResetEngine();
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
        engine::Director::Instance().SetDesignSize(engine::Size{1024, 768});
        engine::Scheduler::Instance().SetClock(&clock);
        ProbeFakeDevice(1024, 768, 4096);
        UnitCache::init();
    }
    void Down() {
        UnitCache::Reset();
        gDeviceMgr.Reset();
        engine::Scheduler::Instance().SetClock(nullptr);
        ResetEngine();
    }
    // One frame of the engine: the clock moves on and the director steps.
    void Frame(double seconds = 1.0 / 60.0) {
        clock.Advance(seconds);
        engine::Director::Instance().StepFrame();
    }

    platform::ManualClock clock;
};

}  // namespace testing_support
