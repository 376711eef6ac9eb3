// The loading queue: n tasks in n + 1 steps, the step and finish hooks, the progress
// total, the completion callback, and the task kinds that preload fonts, sound and music.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/LoadTask.h"
#include "game/LoadTaskExecutor.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/Clock.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scheduler.h"
#include "support/LogCapture.h"

namespace {

using Trace = std::vector<std::string>;

// Writes its run and its end into the trace.
class TracedTask : public LoadTask {
public:
    TracedTask(std::string name, Trace* trace) : m_name(std::move(name)), m_trace(trace) {}
    ~TracedTask() override { m_trace->push_back(m_name + " deleted"); }
    void execute() override { m_trace->push_back(m_name + " run"); }

private:
    std::string m_name;
    Trace* m_trace;
};

// An owner that writes its hooks, with the tasks left and the total, into the trace.
class TracedExecutor : public LoadTaskExecutor {
public:
    explicit TracedExecutor(Trace* trace) : m_trace(trace) {}

protected:
    void onExecutionStep() override {
        m_trace->push_back("step " + std::to_string(TasksLeft()) + "/" + std::to_string(Total()));
    }
    void onExecutionFinished() override { m_trace->push_back("finished"); }

private:
    Trace* m_trace;
};

// A completion target whose callback is a virtual member: the override is the one called.
class Target : public engine::Object {
public:
    explicit Target(Trace* trace) : m_trace(trace) {}
    virtual void done() { m_trace->push_back("done"); }

protected:
    Trace* m_trace;
};
class DerivedTarget : public Target {
public:
    using Target::Target;
    void done() override { m_trace->push_back("derived done"); }
};

class LoadTaskExecutorTest : public ::testing::Test {
protected:
    void Fill(LoadTaskExecutor& executor, int count, const std::string& prefix = "t") {
        for (int i = 1; i <= count; ++i) executor.addTask(new TracedTask(prefix + std::to_string(i), &trace));
    }
    Trace trace;
};

TEST_F(LoadTaskExecutorTest, AQueueOfNTasksTakesNPlusOneStepsAndFinishesOnlyInTheLast) {
    for (int n : {0, 1, 3, 5}) {
        SCOPED_TRACE("tasks: " + std::to_string(n));
        trace.clear();
        Target target(&trace);
        TracedExecutor executor(&trace);
        executor.completionTarget = &target;
        executor.completionFunction = engine::MakeCallFunc(&Target::done);
        Fill(executor, n);
        EXPECT_EQ(executor.Total(), n);
        Trace expected;
        for (int i = 1; i <= n; ++i) {
            executor.stepExecution();
            const std::string name = "t" + std::to_string(i);
            expected.push_back(name + " run");
            expected.push_back(name + " deleted");  // deleted before the hook runs
            expected.push_back("step " + std::to_string(n - i) + "/" + std::to_string(n));
            EXPECT_EQ(trace, expected);
        }
        executor.stepExecution();
        expected.push_back("finished");
        expected.push_back("done");
        EXPECT_EQ(trace, expected);
        EXPECT_EQ(executor.Total(), n);
        EXPECT_EQ(target.RetainCount(), 1u);  // the target is not retained
    }
}

TEST_F(LoadTaskExecutorTest, TheTotalIsTheLongestTheQueueHasBeen) {
    TracedExecutor executor(&trace);
    Fill(executor, 3);
    executor.stepExecution();
    executor.stepExecution();
    EXPECT_EQ(executor.TasksLeft(), 1u);
    struct Case {
        int added;
        size_t left;
        int total;
    };
    // 1 left + 1 stays under 3; 2 + 2 makes 4.
    for (const Case& c : {Case{1, 2u, 3}, Case{2, 4u, 4}}) {
        Fill(executor, c.added, "more");
        EXPECT_EQ(executor.TasksLeft(), c.left);
        EXPECT_EQ(executor.Total(), c.total);
    }
    while (executor.TasksLeft() > 0) executor.stepExecution();
    EXPECT_EQ(executor.Total(), 4);
    EXPECT_EQ(trace.back(), "step 0/4");
}

TEST_F(LoadTaskExecutorTest, AFinishedQueueRunsNewTasksAndFinishesAgain) {
    Target target(&trace);
    TracedExecutor executor(&trace);
    executor.completionTarget = &target;
    executor.completionFunction = engine::MakeCallFunc(&Target::done);
    executor.stepExecution();
    Fill(executor, 1);
    executor.stepExecution();
    executor.stepExecution();
    EXPECT_EQ(trace, (Trace{"finished", "done", "t1 run", "t1 deleted", "step 0/1", "finished", "done"}));
}

TEST_F(LoadTaskExecutorTest, TheCompletionCallbackNeedsBothATargetAndAFunction) {
    DerivedTarget derived(&trace);
    struct Case {
        engine::Object* target;
        engine::CallFunc function;
        Trace expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, {"finished"}},
        {nullptr, engine::MakeCallFunc(&Target::done), {"finished"}},
        {&derived, nullptr, {"finished"}},
        // A virtual member reaches the target's own override.
        {&derived, engine::MakeCallFunc(&Target::done), {"finished", "derived done"}},
    };
    for (const Case& c : cases) {
        trace.clear();
        TracedExecutor executor(&trace);
        executor.completionTarget = c.target;
        executor.completionFunction = c.function;
        executor.stepExecution();
        EXPECT_EQ(trace, c.expected);
    }
}

// The loading dialog closes itself in its finish hook, and that may end it; the
// completion callback must still come, read before the hook.
class SelfEndingExecutor : public engine::Object, public LoadTaskExecutor {
public:
    explicit SelfEndingExecutor(Trace* trace) : m_trace(trace) {}
    ~SelfEndingExecutor() override { m_trace->push_back("executor gone"); }

protected:
    void onExecutionFinished() override {
        m_trace->push_back("closing");
        Release();  // the last reference: this is gone now
    }

private:
    Trace* m_trace;
};

TEST_F(LoadTaskExecutorTest, AnOwnerThatEndsInItsFinishHookStillGetsItsCompletionCallbackOnce) {
    Target target(&trace);
    auto* executor = new SelfEndingExecutor(&trace);
    executor->completionTarget = &target;
    executor->completionFunction = engine::MakeCallFunc(&Target::done);
    Fill(*executor, 1);
    executor->stepExecution();
    executor->stepExecution();
    EXPECT_EQ(trace, (Trace{"t1 run", "t1 deleted", "closing", "executor gone", "done"}));
}

TEST_F(LoadTaskExecutorTest, TasksLeftUnrunGoWithTheExecutorAndNullTasksAreRefused) {
    {
        TracedExecutor executor(&trace);
        testing_support::LogCapture log;
        executor.addTask(nullptr);
        ASSERT_EQ(log.Records().size(), 1u);
        EXPECT_EQ(log.Records()[0].message, "a null loading task is not queued");
        EXPECT_EQ(log.Records()[0].level, logkit::LEVEL_WARN);
        EXPECT_EQ(executor.TasksLeft(), 0u);
        EXPECT_EQ(executor.Total(), 0);
        Fill(executor, 2);
    }
    EXPECT_EQ(trace, (Trace{"t1 deleted", "t2 deleted"}));
}

bool FailingReader(const iWideString&) {
    return false;
}

// The start-up kinds that need nothing but the audio service and the font cache, with a
// font that is not there and a reader that fails in the middle: every task still runs,
// in order, and the queue finishes.
TEST_F(LoadTaskExecutorTest, TheStartUpKindsRunInOrderAndAFailingReaderDoesNotStopTheQueue) {
    engine::BitmapFontCache::Instance().RemoveAllFonts();
    platform::ScopedAudioRecorder audio;
    TracedExecutor executor(&trace);
    executor.addTask(new LoadTask_Font(L"fonts/scumm-8", 1, 0));
    executor.addTask(new LoadTask_XML(L"xml/spells.xml", &FailingReader));
    executor.addTask(new LoadTask_Sound(L"sounds/keyboard1.wav"));
    executor.addTask(new LoadTask_Music(L"music/menu.mp3"));
    testing_support::LogCapture log;
    for (int step = 0; step < 5; ++step) executor.stepExecution();
    std::vector<std::string> lines;
    for (const auto& r : log.Find(logkit::LEVEL_INFO, "vd")) lines.push_back(r.message);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Loading font: fonts/scumm-8", "Loading xml file: xml/spells.xml",
                                        "Loading sound: sounds/keyboard1.wav", "Loading music: music/menu.mp3"}));
    EXPECT_EQ(log.Records().size(), 5u) << log.Dump();
    EXPECT_TRUE(log.Logged(logkit::LEVEL_ERROR, "engine_core", "bitmap font fonts/scumm-8 not found"));
    EXPECT_EQ(audio->Calls(), (std::vector<std::string>{"PreloadEffect sounds/keyboard1.wav",
                                                        "PreloadBackgroundMusic music/menu.mp3"}));
    EXPECT_EQ(trace, (Trace{"step 3/4", "step 2/4", "step 1/4", "step 0/4", "finished"}));

    const LoadTask_Font font(L"fonts/font-14", 1, 0);
    EXPECT_EQ(font.Name().ToStd(), L"fonts/font-14");
    EXPECT_EQ(font.Flag1(), 1);
    EXPECT_EQ(font.Flag2(), 0);
}

// An owner paced as the loading scene is: the first step at once, then a timer 0.1 s
// later and every 0.1 s, armed again after each task, as many more firings as tasks left.
class PacedExecutor : public engine::Object, public LoadTaskExecutor {
public:
    explicit PacedExecutor(Trace* trace) : m_trace(trace) {}
    void Start() { stepExecution(); }

protected:
    void onExecutionStep() override {
        m_trace->push_back("step at " + Now());
        engine::Scheduler::Instance().Arm(
            this, "afterSmallPause", [this](float) { stepExecution(); }, 0.1f, static_cast<unsigned>(TasksLeft()) + 1,
            0.1f);
    }
    void onExecutionFinished() override { m_trace->push_back("finished at " + Now()); }

private:
    static std::string Now() {
        const double t = engine::Scheduler::Instance().ClockInUse().Monotonic();
        return std::to_string(static_cast<int>(t * 1000.0 + 0.5));
    }
    Trace* m_trace;
};

TEST_F(LoadTaskExecutorTest, PacedByItsOwnerEveryStepFollowsThePreviousByATenthOfASecond) {
    platform::ManualClock clock;
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    scheduler.Reset();
    engine::Director::Instance().Reset();
    scheduler.SetClock(&clock);
    PacedExecutor owner(&trace);
    Fill(owner, 3);
    Target target(&trace);
    owner.completionTarget = &target;
    owner.completionFunction = engine::MakeCallFunc(&Target::done);
    trace.clear();
    engine::Director::Instance().StepFrame();
    owner.Start();
    for (int frame = 0; frame < 60; ++frame) {
        clock.AdvanceMilliseconds(20);
        engine::Director::Instance().StepFrame();
    }
    EXPECT_EQ(trace, (Trace{"t1 run", "t1 deleted", "step at 0", "t2 run", "t2 deleted", "step at 100", "t3 run",
                            "t3 deleted", "step at 200", "finished at 300", "done"}));
    EXPECT_FALSE(scheduler.IsScheduled(&owner, "afterSmallPause"));
    scheduler.Reset();
    engine::Director::Instance().Reset();
}

}  // namespace

namespace {

// A task of the game being loaded, or of the run, that writes into the trace.
class TracedGameTask : public TracedTask {
public:
    TracedGameTask(std::string name, Trace* trace, bool partOfGame)
        : TracedTask(std::move(name), trace), m_partOfGame(partOfGame) {}
    bool PartOfGame() const override { return m_partOfGame; }

private:
    bool m_partOfGame;
};

// Sees every task right after it ran, while it still exists, and the queue it ran in.
class WatchingExecutor : public LoadTaskExecutor {
public:
    explicit WatchingExecutor(Trace* trace) : m_trace(trace) {}

protected:
    void onTaskExecuted(const LoadTask& task) override {
        m_trace->push_back(std::string("seen ") + (task.PartOfGame() ? "game" : "run") +
                           (task.Executor() ? " in a queue" : ""));
    }

private:
    Trace* m_trace;
};

// Drops the game's tasks from the queue it runs in, as a failed map load does.
class DroppingTask : public LoadTask {
public:
    explicit DroppingTask(Trace* trace) : m_trace(trace) {}
    void execute() override {
        m_trace->push_back("dropped " + std::to_string(Executor() ? Executor()->dropGameTasks() : 0));
    }

private:
    Trace* m_trace;
};

TEST(LoadTaskExecutorWatch, EachTaskIsSeenAfterItRanAndBeforeItIsDeleted) {
    Trace trace;
    WatchingExecutor queue(&trace);
    queue.addTask(new TracedGameTask("a", &trace, false));
    queue.addTask(new TracedGameTask("b", &trace, true));
    queue.stepExecution();
    queue.stepExecution();
    EXPECT_EQ(trace, (Trace{"a run", "seen run", "a deleted", "b run", "seen game", "b deleted"}))
        << "the queue is the task's only while it runs";
}

TEST(LoadTaskExecutorWatch, DroppingTheGamesTasksKeepsTheRestAndTheTotal) {
    Trace trace;
    TracedExecutor queue(&trace);
    queue.addTask(new DroppingTask(&trace));
    queue.addTask(new TracedGameTask("render", &trace, true));
    queue.addTask(new TracedGameTask("check", &trace, false));
    queue.addTask(new TracedGameTask("puzzle", &trace, true));
    queue.stepExecution();
    EXPECT_EQ(trace, (Trace{"render deleted", "puzzle deleted", "dropped 2", "step 1/4"}));
    trace.clear();
    queue.stepExecution();
    queue.stepExecution();
    EXPECT_EQ(trace, (Trace{"check run", "check deleted", "step 0/4", "finished"}));
    EXPECT_EQ(queue.dropGameTasks(), 0u) << "an empty queue drops nothing";
}

}  // namespace
