// The director's scene stack and frame step on a manual clock: which hooks fire when,
// who holds the scenes, transitions, pausing and the end of a run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "support/LogCapture.h"

namespace {

using engine::Director;
using engine::MakeRef;
using engine::RefPtr;
using engine::Scheduler;

using Trace = std::vector<std::string>;

// A scene that writes its hooks into a trace and counts its end.
class TracedScene : public engine::Scene {
public:
    TracedScene(std::string name, Trace* trace, int* deaths = nullptr)
        : m_name(std::move(name)), m_trace(trace), m_deaths(deaths) {}
    ~TracedScene() override {
        if (m_deaths) ++*m_deaths;
    }
    void OnEnter() override {
        Scene::OnEnter();
        m_trace->push_back(m_name + " enter");
    }
    void OnEnterTransitionDidFinish() override {
        Scene::OnEnterTransitionDidFinish();
        m_trace->push_back(m_name + " entered");
        if (onEntered) onEntered();
    }
    void OnExitTransitionDidStart() override {
        m_trace->push_back(m_name + " leaving");
        Scene::OnExitTransitionDidStart();
    }
    void OnExit() override {
        m_trace->push_back(m_name + " exit");
        Scene::OnExit();
    }
    void OnScreenChanged() override {
        m_trace->push_back(m_name + " screen " + std::to_string(static_cast<int>(GetContentSize().width)));
    }
    std::function<void()> onEntered;

private:
    std::string m_name;
    Trace* m_trace;
    int* m_deaths;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        Scheduler::Instance().SetClock(&clock);
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        Director::Instance().Reset();
        Scheduler::Instance().Reset();
        engine::ActionManager::Instance().Reset();
        engine::AutoreleasePool::Instance().Drain();
        engine::Application::Instance().Reset();
    }
    RefPtr<TracedScene> Make(const std::string& name, int* deaths = nullptr) {
        return MakeRef<TracedScene>(name, &trace, deaths);
    }
    // One frame of the given length in milliseconds.
    void Frame(int ms = 0) {
        clock.AdvanceMilliseconds(ms);
        director.StepFrame();
    }
    // Counts the calls of a repeating timer on the scene, which runs only while the
    // scene is running and stops for good when it is cleaned up.
    void Tick(engine::Scene* scene, int* calls) {
        Scheduler::Instance().Schedule(
            scene, "tick", [calls](float) { ++*calls; }, 0.0f);
    }

    platform::ManualClock clock;
    Director& director = Director::Instance();
    Trace trace;
    int deaths = 0;  // of the scenes made with it; a member, as scenes may outlive a test body
};

TEST_F(DirectorTest, TheFirstSceneEntersAtTheFirstFrameStep) {
    auto a = Make("a");
    director.RunWithScene(a.Get());
    EXPECT_EQ(director.RunningScene(), nullptr);
    EXPECT_EQ(director.SceneCount(), 1u);
    EXPECT_TRUE(trace.empty());
    Frame();
    EXPECT_EQ(trace, (Trace{"a enter", "a entered"}));
    EXPECT_EQ(director.RunningScene(), a.Get());
    EXPECT_TRUE(a->IsRunning());
    EXPECT_EQ(a->RetainCount(), 3u);  // ours, the stack's, the running scene's
    Frame(16);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(DirectorTest, ReplacePushAndPopFireTheHooksAndCleanUpOnlyScenesThatLeaveTheStack) {
    int aTicks = 0, bTicks = 0;
    {
        auto a = Make("a", &deaths);
        director.RunWithScene(a.Get());
    }
    Frame();
    engine::Scene* a = director.RunningScene();
    Tick(a, &aTicks);

    // Push: a waits on the stack, paused but not cleaned up.
    {
        auto b = Make("b", &deaths);
        director.PushScene(b.Get());
        Tick(b.Get(), &bTicks);
    }
    trace.clear();
    Frame(10);
    EXPECT_EQ(trace, (Trace{"a leaving", "a exit", "b enter", "b entered"}));
    EXPECT_EQ(aTicks, 1);  // the frame's update came before the switch
    EXPECT_EQ(director.SceneCount(), 2u);
    Frame(10);
    Frame(10);
    EXPECT_EQ(aTicks, 1);
    EXPECT_EQ(bTicks, 3);  // b's timer was not paused: it ran before b entered too

    // Pop: b leaves the stack, is cleaned up and goes; a comes back with its timer.
    director.PopScene();
    trace.clear();
    Frame(10);
    EXPECT_EQ(trace, (Trace{"b leaving", "b exit", "a enter", "a entered"}));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(bTicks, 4);
    Frame(10);
    EXPECT_EQ(aTicks, 2);

    // Replace: a leaves the stack, cleaned up: its timer is gone with it.
    {
        auto c = Make("c", &deaths);
        director.ReplaceScene(c.Get());
    }
    trace.clear();
    Frame(10);
    EXPECT_EQ(trace, (Trace{"a leaving", "a exit", "c enter", "c entered"}));
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(director.SceneCount(), 1u);

    // A scene held elsewhere (a singleton screen) survives its replacement cleaned up.
    auto held = Make("held");
    director.ReplaceScene(held.Get());
    Frame(10);
    int heldTicks = 0;
    Tick(held.Get(), &heldTicks);
    director.ReplaceScene(Make("d").Get());
    Frame(10);
    EXPECT_EQ(heldTicks, 1);
    EXPECT_FALSE(Scheduler::Instance().IsScheduled(held.Get(), "tick"));
    EXPECT_FALSE(held->IsRunning());
    EXPECT_EQ(held->RetainCount(), 1u);
}

TEST_F(DirectorTest, ChangesAskedForDuringAFrameTakeEffectAfterItsUpdateAndTheLastRequestWins) {
    auto a = Make("a");
    director.RunWithScene(a.Get());
    Frame();
    trace.clear();
    Scheduler::Instance().ScheduleOnce(
        nullptr, "swap",
        [&](float) {
            director.ReplaceScene(Make("never", &deaths).Get());
            director.ReplaceScene(Make("b").Get());
            trace.push_back("asked");
        },
        0.05f);
    Frame(50);
    EXPECT_EQ(trace, (Trace{"asked", "a leaving", "a exit", "b enter", "b entered"}));
    EXPECT_EQ(deaths, 1);  // replaced on the stack before it ever ran

    // A hook that asks for a change gets it at the next step, not inside its own.
    auto c = Make("c");
    c->onEntered = [&] { director.ReplaceScene(Make("d").Get()); };
    director.ReplaceScene(c.Get());
    trace.clear();
    Frame(10);
    EXPECT_EQ(trace, (Trace{"b leaving", "b exit", "c enter", "c entered"}));
    EXPECT_EQ(director.RunningScene(), c.Get());
    trace.clear();
    Frame(10);
    EXPECT_EQ(trace, (Trace{"c leaving", "c exit", "d enter", "d entered"}));
}

TEST_F(DirectorTest, ATransitionEntersTheNewSceneAtOnceAndFinishesAfterItsLength) {
    auto a = Make("a");
    auto b = Make("b");
    director.RunWithScene(a.Get());
    Frame();
    director.ReplaceScene(b.Get(), 0.3f);
    trace.clear();
    Frame(20);
    EXPECT_EQ(trace, (Trace{"a leaving", "b enter"}));
    EXPECT_EQ(director.RunningScene(), b.Get());
    EXPECT_EQ(director.OutgoingScene(), a.Get());
    EXPECT_FLOAT_EQ(director.TransitionProgress(), 0.0f);
    Frame(100);
    Frame(100);
    EXPECT_NEAR(director.TransitionProgress(), 2.0f / 3.0f, 1e-6);
    EXPECT_EQ(trace.size(), 2u);
    Frame(100);
    EXPECT_EQ(trace, (Trace{"a leaving", "b enter", "a exit", "b entered"}));
    EXPECT_EQ(director.OutgoingScene(), nullptr);
    EXPECT_FLOAT_EQ(director.TransitionProgress(), 1.0f);
    EXPECT_EQ(a->RetainCount(), 1u);

    // A change asked for during a transition finishes it first.
    auto c = Make("c");
    director.PushScene(c.Get(), 1.0f);
    Frame(10);
    director.PopScene();
    trace.clear();
    Frame(10);
    EXPECT_EQ(trace, (Trace{"b exit", "c entered", "c leaving", "c exit", "b enter", "b entered"}));
    EXPECT_EQ(director.RunningScene(), b.Get());
}

TEST_F(DirectorTest, PopingTheLastSceneOrEndingExitsEverySceneAndAsksTheApplicationToQuit) {
    director.RunWithScene(Make("a", &deaths).Get());
    Frame();
    director.PushScene(Make("b", &deaths).Get());
    Frame(10);
    director.End();
    EXPECT_FALSE(engine::Application::Instance().QuitRequested());
    trace.clear();
    Frame(10);
    EXPECT_EQ(trace, (Trace{"b leaving", "b exit"}));  // a had exited when b was pushed
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(director.HasEnded());
    EXPECT_EQ(director.RunningScene(), nullptr);
    EXPECT_EQ(director.SceneCount(), 0u);
    EXPECT_TRUE(engine::Application::Instance().QuitRequested());

    ResetAll();
    Scheduler::Instance().SetClock(&clock);
    director.RunWithScene(Make("c", &deaths).Get());
    Frame();
    director.PopScene();
    trace.clear();
    Frame(10);
    EXPECT_EQ(trace, (Trace{"c leaving", "c exit"}));
    EXPECT_TRUE(director.HasEnded());
    EXPECT_TRUE(engine::Application::Instance().QuitRequested());
}

TEST_F(DirectorTest, TheFrameStepTakesItsTimeFromTheSchedulersClockAndPausingStopsTheScheduler) {
    std::vector<int> calls;
    Scheduler::Instance().Schedule(
        nullptr, "t", [&](float dt) { calls.push_back(static_cast<int>(dt * 1000.0f + 0.5f)); }, 0.0f);
    Frame(500);  // the first step has length 0
    Frame(16);
    EXPECT_EQ(calls, (std::vector<int>{0, 16}));
    EXPECT_NEAR(director.LastDelta(), 0.016, 1e-9);

    // Paused: no updates, but scene changes still happen; the time away is not a frame.
    director.Pause();
    director.RunWithScene(Make("a").Get());
    Frame(16);
    Frame(5000);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(trace, (Trace{"a enter", "a entered"}));
    director.Resume();
    Frame(3000);
    Frame(20);
    EXPECT_EQ(calls, (std::vector<int>{0, 16, 0, 20}));
    EXPECT_EQ(director.FrameCount(), 6u);
}

TEST_F(DirectorTest, TheFrameStepDrainsTheAutoreleasePoolAfterTheSceneChange) {
    // Handed over autoreleased and run: the director's hold keeps it past the drain.
    auto* a = engine::MakeAutoreleased<TracedScene>("a", &trace, &deaths);
    director.RunWithScene(a);
    auto* loose = engine::MakeAutoreleased<TracedScene>("loose", &trace, &deaths);
    (void)loose;
    Frame();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(director.RunningScene(), a);
    EXPECT_EQ(a->RetainCount(), 2u);
    EXPECT_EQ(engine::AutoreleasePool::Instance().PendingCount(), 0u);
}

TEST_F(DirectorTest, AScreenChangeResizesAndTellsEveryStackedSceneBottomFirst) {
    director.SetDesignSize({800, 480});
    director.RunWithScene(Make("a").Get());
    Frame();
    director.PushScene(Make("b").Get());
    Frame(10);
    EXPECT_EQ(director.RunningScene()->GetContentSize().width, 800.0f);
    trace.clear();
    director.SetDesignSize({1024, 768});
    director.NotifyScreenChanged();
    EXPECT_EQ(trace, (Trace{"a screen 1024", "b screen 1024"}));
    EXPECT_EQ(director.SceneAt(0)->GetContentSize().height, 768.0f);
    EXPECT_EQ(director.SceneAt(2), nullptr);
}

TEST_F(DirectorTest, RequestsThatCannotBeMetAreRefusedWithAWarning) {
    testing_support::LogCapture log;
    director.RunWithScene(nullptr);
    director.PopScene();
    director.RunWithScene(Make("a").Get());
    director.RunWithScene(Make("b").Get());
    director.PushScene(nullptr);
    director.ReplaceScene(nullptr);
    director.SetAnimationInterval(0.0);
    std::vector<std::string> messages;
    for (const auto& r : log.Find(logkit::LEVEL_WARN, std::string(logkit::kEngineGroup))) messages.push_back(r.message);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "director: no scene to run",
                            "director: no scene to pop",
                            "director: a scene runs already; replace it instead",
                            "director: no scene to push",
                            "director: no scene to replace the running one with",
                            "animation interval 0.000000 refused, keeping 0.016667",
                        }));
    Frame();
    EXPECT_EQ(trace, (Trace{"a enter", "a entered"}));
    EXPECT_DOUBLE_EQ(director.AnimationInterval(), 1.0 / 60.0);
    director.SetAnimationInterval(0.5);
    EXPECT_DOUBLE_EQ(director.AnimationInterval(), 0.5);
}

// What the loading scene does: when its entry transition has finished it runs a first
// step at once and arms a timer for the rest, 0.1 s later and then every 0.1 s.
TEST_F(DirectorTest, AnEntryTransitionThatFinishesStartsPacedWorkOnTheFrameClock) {
    auto loading = Make("loading");
    std::vector<int> stepFrames;
    int steps = 0;
    auto step = [&] {
        ++steps;
        stepFrames.push_back(static_cast<int>(director.FrameCount()));
    };
    loading->onEntered = [&] {
        step();
        Scheduler::Instance().Arm(
            loading.Get(), "afterSmallPause", [&](float) { step(); }, 0.1f, 3, 0.1f);
    };
    director.RunWithScene(loading.Get());
    for (int frame = 0; frame < 30; ++frame) Frame(20);  // 50 frames a second
    // Frame numbers count the steps before: the first step of all is frame 0.
    EXPECT_EQ(stepFrames, (std::vector<int>{0, 5, 10, 15}));
    EXPECT_EQ(steps, 4);
}

}  // namespace
