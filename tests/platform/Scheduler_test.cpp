/*
 * Drives the engine's Scheduler with chosen frame lengths or a hand-moved clock and compares the
 * calls it makes with the expected order, number and elapsed time. Probe objects take the
 * per-frame updates and write to the trace that gTrace points at, while timers are lambdas that
 * count or log on their own. The Scheduler is one instance shared by the process, so the fixture
 * resets it before and after each test. The last two tests leave it aside and check the clocks
 * themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scheduler.h"

namespace {

using engine::Scheduler;

// Points at the running test's trace and is null outside the fixture, so a Probe updated then
// records nothing.
std::vector<std::string>* gTrace = nullptr;

class Probe : public engine::Object {
public:
    explicit Probe(std::string name) : m_name(std::move(name)) {}
    void Update(float dt) override {
        // Written before the release below, because m_name goes with the object. Adding 0.5 before
        // the cast rounds to the nearest millisecond; plain truncation could turn a float just
        // under 16 into 15.
        if (gTrace) gTrace->push_back(m_name + " " + std::to_string(static_cast<int>(dt * 1000.0f + 0.5f)));
        if (releaseSelf) {
            Release();  // deletes this: nothing may touch it afterwards
            return;
        }
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
    bool releaseSelf = false;

private:
    std::string m_name;
};

class SchedulerTest : public testing::Test {
protected:
    void SetUp() override {
        Scheduler::Instance().Reset();
        gTrace = &trace;
    }
    void TearDown() override {
        Scheduler::Instance().Reset();
        // The trace is a member of the fixture and is destroyed with it, so the pointer must not
        // outlive this test.
        gTrace = nullptr;
    }
    Scheduler& s = Scheduler::Instance();
    std::vector<std::string> trace;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderWithTheElapsedTime) {
    Probe a("a"), b("b"), c("c"), d("d");
    s.ScheduleUpdate(&a, 0, false);
    s.ScheduleUpdate(&b, -5, false);
    s.ScheduleUpdate(&c, 0, false);
    s.ScheduleUpdate(&d, 3, false);
    s.Update(0.016f);
    // Lower numbers run first: b at -5, then a and c at 0 in the order they were scheduled, then d
    // at 3.
    EXPECT_EQ(trace, (std::vector<std::string>{"b 16", "a 16", "c 16", "d 16"}));
    EXPECT_TRUE(s.IsUpdateScheduled(&a));
    EXPECT_EQ(s.UpdatePriority(&b), -5);

    // Scheduling again moves the object to its new priority.
    trace.clear();
    s.ScheduleUpdate(&a, 10, false);
    s.UnscheduleUpdate(&c);
    s.Update(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"b 20", "d 20", "a 20"}));
    EXPECT_FALSE(s.IsUpdateScheduled(&c));
}

TEST_F(SchedulerTest, TickTakesTheTimeFromTheClock) {
    platform::ManualClock clock;
    s.SetClock(&clock);
    Probe a("a");
    s.ScheduleUpdate(&a, 0, false);
    // These 5 seconds must not show up in the trace: with no earlier reading to subtract, the
    // first Tick() has no elapsed time to give.
    clock.Advance(5.0);
    s.Tick();  // first reading: a frame of 0
    clock.AdvanceMilliseconds(16);
    s.Tick();
    clock.AdvanceMilliseconds(250);
    s.Tick();
    s.Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"a 0", "a 16", "a 250", "a 0"}));
}

TEST_F(SchedulerTest, PausedTargetsWaitAndTheirTimersDoNotAge) {
    Probe a("a");
    int fired = 0;
    s.ScheduleUpdate(&a, 0, true);
    s.Schedule(
        &a, "t", [&](float) { ++fired; }, 0.1f);
    // Five intervals' worth of time passes here, but the target is paused and none of it counts.
    // After the resume it takes two frames of 0.05 to make up the first 0.1.
    s.Update(0.5f);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(s.IsTargetPaused(&a));
    s.ResumeTarget(&a);
    s.Update(0.05f);
    EXPECT_EQ(trace, std::vector<std::string>{"a 50"});
    EXPECT_EQ(fired, 0);
    s.Update(0.05f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, TimersFireEveryIntervalCatchingUpAndEndAfterTheirCalls) {
    std::vector<float> calls;
    s.Schedule(
        nullptr, "step", [&](float dt) { calls.push_back(dt); }, 0.1f, 4);
    s.Update(0.05f);
    EXPECT_TRUE(calls.empty());
    s.Update(0.05f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0], 0.1f);
    // Makes two calls and carries 0.05 over. The next frame would have time for ten, but the limit
    // of 4 calls in total leaves room for one.
    s.Update(0.25f);  // two intervals and a half
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(s.IsScheduled(nullptr, "step"));
    s.Update(1.0f);  // only one call left
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_FALSE(s.IsScheduled(nullptr, "step"));
    s.Update(1.0f);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SchedulerTest, DelayedAndEveryFrameTimers) {
    std::vector<std::string> log;
    Probe owner("o");
    s.Schedule(
        &owner, "late", [&](float dt) { log.push_back("late " + std::to_string(int(dt * 1000 + 0.5f))); }, 0.5f,
        Scheduler::kRepeatForever, 0.2f);
    s.Schedule(
        &owner, "frame", [&](float dt) { log.push_back("frame " + std::to_string(int(dt * 1000 + 0.5f))); }, 0.0f);
    s.ScheduleOnce(
        &owner, "once", [&](float) { log.push_back("once"); }, 0.3f);
    s.Update(0.2f);
    s.Update(0.2f);
    s.Update(0.5f);
    // The first call of "late" comes after its delay and is given 0.2, the later one its interval
    // of 0.5. An interval of 0 means one call a frame with that frame's length. "once" is due at
    // 0.3 and so fires in the second frame, after "frame", which was scheduled before it.
    EXPECT_EQ(log, (std::vector<std::string>{"late 200", "frame 200", "frame 200", "once", "late 500", "frame 500"}));
    EXPECT_FALSE(s.IsScheduled(&owner, "once"));
}

TEST_F(SchedulerTest, ChangesDuringAFrameTakeEffectSafely) {
    Probe a("a"), b("b"), c("c");
    s.ScheduleUpdate(&a, 0, false);
    s.ScheduleUpdate(&b, 1, false);
    // a removes b before b runs and adds c, which starts next frame.
    a.onUpdate = [&] {
        s.UnscheduleUpdate(&b);
        s.ScheduleUpdate(&c, -1, false);
        // Limits the changes to one frame. It destroys the closure that is running, so it has to
        // stay the last statement.
        a.onUpdate = nullptr;
    };
    int selfRemoving = 0;
    s.Schedule(
        nullptr, "self",
        [&](float) {
            ++selfRemoving;
            // Removes the timer from inside its own callback; the count must still be 1 after the
            // second frame.
            s.Unschedule(nullptr, "self");
        },
        0.0f);
    s.Update(0.01f);
    EXPECT_EQ(trace, std::vector<std::string>{"a 10"});
    EXPECT_TRUE(s.IsUpdateScheduled(&c));
    trace.clear();
    s.Update(0.01f);
    EXPECT_EQ(trace, (std::vector<std::string>{"c 10", "a 10"}));
    EXPECT_EQ(selfRemoving, 1);
}

TEST_F(SchedulerTest, ADestroyedObjectLeavesTheScheduler) {
    int fired = 0;
    {
        // Leaves the block while still scheduled, so its destruction alone has to end both the
        // update and the timer.
        Probe gone("gone");
        s.ScheduleUpdate(&gone, 0, false);
        s.Schedule(
            &gone, "t", [&](float) { ++fired; }, 0.0f);
    }
    s.Update(0.1f);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(fired, 0);

    // A heap object released from its own update is not called again.
    auto* self = new Probe("self");
    s.ScheduleUpdate(self, 0, false);
    s.Schedule(
        self, "t", [&](float) { ++fired; }, 0.0f);
    self->releaseSelf = true;
    s.Update(0.1f);
    s.Update(0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"self 100"});
    // The timer was due in every frame, so a count of 0 also shows that updates run before timers:
    // the object was gone before its timer's turn came.
    EXPECT_EQ(fired, 0);
}

// A timer is known by its target and key together, so the second "k" of a replaces the first,
// while b's "k" is a separate timer.
TEST_F(SchedulerTest, SameKeyReplacesAndUnscheduleAllForTargetKeepsOthers) {
    Probe a("a"), b("b");
    std::vector<std::string> log;
    s.Schedule(
        &a, "k", [&](float) { log.push_back("a1"); }, 0.0f);
    s.Schedule(
        &a, "k", [&](float) { log.push_back("a2"); }, 0.0f);
    s.Schedule(
        &b, "k", [&](float) { log.push_back("b"); }, 0.0f);
    s.ScheduleUpdate(&a, 0, false);
    s.Update(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b"}));
    s.UnscheduleAllForTarget(&a);
    log.clear();
    trace.clear();
    s.Update(0.01f);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    EXPECT_TRUE(trace.empty());
}

TEST_F(SchedulerTest, AnArmedTimerCallsAtMostOnceAFrameAndReArmingKeepsItRunning) {
    Probe owner("o");
    std::vector<std::string> log;
    int second = 0;
    // Interval 0.1, three calls in all, the first after 0.2.
    s.Arm(
        &owner, "step", [&](float dt) { log.push_back(std::to_string(static_cast<int>(dt * 1000.0f + 0.5f))); }, 0.1f,
        3, 0.2f);
    s.Update(0.1f);
    EXPECT_TRUE(log.empty());
    s.Update(0.1f);  // the first delay
    EXPECT_EQ(log, std::vector<std::string>{"200"});

    // Armed again while it runs: only the interval changes; the calls left and the
    // first callback stay.
    s.Arm(
        &owner, "step", [&](float) { ++second; }, 0.05f, 10, 1.0f);
    s.Update(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"200", "50"}));

    // A long frame gives one call, and the next comes one interval later.
    s.Update(2.0f);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(s.IsScheduled(&owner, "step"));  // its three calls are made
    EXPECT_EQ(second, 0);

    // Once it has ended, arming makes a new timer.
    s.Arm(
        &owner, "step", [&](float) { ++second; }, 0.1f, 2, 0.1f);
    // Long enough for both calls, yet only one is made, and the time left over is dropped: the
    // second needs a full 0.1 after this frame.
    s.Update(5.0f);
    s.Update(0.05f);
    EXPECT_EQ(second, 1);
    s.Update(0.05f);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(s.IsScheduled(&owner, "step"));

    // The timer has ended, so there is nothing under this key to change.
    EXPECT_FALSE(s.SetInterval(&owner, "step", 1.0f));
}

TEST_F(SchedulerTest, FramesThatAddUpToTheIntervalOnlyInDecimalStillReachIt) {
    int calls = 0;
    s.Schedule(
        nullptr, "t", [&](float) { ++calls; }, 0.1f);
    // The comparison with the interval has to allow for this rounding, or the call would slip to a
    // sixth frame.
    for (int i = 0; i < 5; ++i) s.Update(0.02f);  // 5 x 0.02f falls short of 0.1f in binary
    EXPECT_EQ(calls, 1);
}

TEST(ManualClock, MovesTimeOfDayAndMonotonicTogether) {
    platform::ManualClock clock;
    clock.SetLocalTime(2026, 12, 21, 0, 14, 59);
    const std::tm t = clock.LocalTime();
    // tm_year counts from 1900 and tm_mon from 0. Adding 1.5 seconds to 14:59 gives 15:00.5, and
    // going back 2 seconds gives 14:58.5.
    EXPECT_EQ(t.tm_year, 126);
    EXPECT_EQ(t.tm_mon, 11);
    EXPECT_EQ(t.tm_mday, 21);
    EXPECT_EQ(t.tm_min, 14);
    clock.AdvanceMilliseconds(1500);
    EXPECT_EQ(clock.LocalTime().tm_min, 15);
    EXPECT_EQ(clock.Now().microseconds, 500000);
    EXPECT_DOUBLE_EQ(clock.Monotonic(), 1.5);
    clock.AdvanceMilliseconds(-2000);  // the wall clock may go back, the monotonic one not
    EXPECT_EQ(clock.LocalTime().tm_min, 14);
    EXPECT_DOUBLE_EQ(clock.Monotonic(), 1.5);
}

TEST(ClockAccess, InstalledClockReplacesTheSystemOne) {
    platform::ManualClock clock(platform::TimeOfDay{1234, 5});
    platform::SetClock(&clock);
    EXPECT_EQ(platform::CurrentClock().Now().seconds, 1234);
    // Passing null brings the system clock back, which must happen before the local clock goes out
    // of scope.
    platform::SetClock(nullptr);
    EXPECT_GT(platform::CurrentClock().Now().seconds, 1600000000);
}

}  // namespace
