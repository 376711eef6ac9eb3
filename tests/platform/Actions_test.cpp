// The timed actions on the scheduler's clock: fades, tints, moves, scales and delays
// go from the node's values at their start to their end in proportion to the time,
// sequences run their parts in turn, spawns together, repeats a number of times, and
// calls fire exactly once however long a frame is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/CompositeActions.h"
#include "platform/engine/InstantActions.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scheduler.h"

namespace {

using engine::ActionInterval;
using engine::CallFunction;
using engine::Color3B;
using engine::MakeRef;
using engine::Node;
using engine::Point;
using engine::RefPtr;
using engine::Scheduler;

// Runs node actions against a manual clock, so time passes only through Frame and the expected
// values are exact. The action manager and the scheduler are singletons shared with other tests,
// hence the reset at both ends.
class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ActionManager::Instance().Reset();
        Scheduler::Instance().Reset();
        // The clock is handed over after the reset and before the first Tick, so that this Tick
        // takes its reading from the manual clock and later frames are measured from it.
        Scheduler::Instance().SetClock(&clock);
        Scheduler::Instance().Tick();  // the first reading
        node = Node::Create();
    }
    void TearDown() override {
        // The singletons outlive the fixture, while the clock and the node are its members, so
        // both are reset before those members are destroyed.
        engine::ActionManager::Instance().Reset();
        Scheduler::Instance().Reset();
    }
    // A frame of the given length on the manual clock.
    void Frame(double seconds) {
        // The clock moves before the tick, so the tick sees the whole length. A length of 0.0
        // still ticks, which starts new actions without using up any of their time.
        clock.Advance(seconds);
        Scheduler::Instance().Tick();
    }
    // The text is captured by value because the action outlives the argument. The order of entries
    // in calls is the order in which the notes fired.
    RefPtr<CallFunction> Note(const std::string& what) {
        return CallFunction::Create([this, what] { calls.push_back(what); });
    }

    platform::ManualClock clock;
    RefPtr<Node> node;
    std::vector<std::string> calls;
};

TEST_F(Actions, PropertiesGoFromTheirStartToTheirEndInProportionToTheTime) {
    node->SetOpacity(200);
    node->SetPosition(Point{10, 10});
    node->SetColor(Color3B{255, 255, 255});
    node->SetScale(1.0f);
    // The four actions run at once on one node, each on a property of its own, so none disturbs
    // another.
    node->RunAction(engine::FadeTo::Create(1.0f, 100).Get());
    node->RunAction(engine::MoveBy::Create(1.0f, Point{100, -10}).Get());
    node->RunAction(engine::TintTo::Create(1.0f, Color3B{255, 55, 0}).Get());
    node->RunAction(engine::ScaleTo::Create(1.0f, 3.0f).Get());
    Frame(0.0);  // the first step shows the start
    Frame(0.25);
    // A quarter of the way: opacity 200 - 100 * 0.25 = 175, x 10 + 25 = 35, y 10 - 2.5 = 7.5,
    // green 255 - 50 = 205, blue 255 - 63.75 = 191.25, shown as 191, and scale 1 + 2 * 0.25 = 1.5.
    EXPECT_EQ(node->GetOpacity(), 175);
    EXPECT_EQ(node->GetPosition(), (Point{35, 7.5f}));
    EXPECT_EQ(node->GetColor(), (Color3B{255, 205, 191}));
    EXPECT_FLOAT_EQ(node->GetScale(), 1.5f);
    // The clock now stands at 5.25 s for actions of 1 s: the values must stop at their ends and
    // not run on past them.
    Frame(5.0);
    EXPECT_EQ(node->GetOpacity(), 100);
    EXPECT_EQ(node->GetPosition(), (Point{110, 0}));
    EXPECT_EQ(node->GetColor(), (Color3B{255, 55, 0}));
    EXPECT_FLOAT_EQ(node->GetScale(), 3.0f);
    EXPECT_EQ(node->NumberOfRunningActions(), 0u) << "done actions are let go";
}

TEST_F(Actions, FadeInAndOutStartFromTransparentAndOpaqueWhateverTheNodeShowed) {
    node->SetOpacity(90);
    node->RunAction(engine::FadeIn::Create(1.0f).Get());
    Frame(0.0);
    EXPECT_EQ(node->GetOpacity(), 0);
    Frame(0.5);
    // Half of 255 is 127.5 and the node shows 128, so the value is rounded and not cut off.
    EXPECT_EQ(node->GetOpacity(), 128);
    Frame(0.5);
    EXPECT_EQ(node->GetOpacity(), 255);
    // The fade-in has finished by now, so the fade-out has the opacity to itself.
    node->RunAction(engine::FadeOut::Create(0.5f).Get());
    Frame(0.0);
    Frame(0.5);
    EXPECT_EQ(node->GetOpacity(), 0);
}

TEST_F(Actions, ASequenceRunsItsPartsInTurnEachFromWhereTheLastLeftOff) {
    auto move = engine::MoveTo::Create(1.0f, Point{100, 0});
    auto back = engine::MoveBy::Create(1.0f, Point{0, 50});
    auto sequence = engine::Sequence::Create({Note("start").Get(), move.Get(), Note("moved").Get(),
                                              engine::DelayTime::Create(0.5f).Get(), back.Get(), Note("end").Get()});
    // 1 + 0.5 + 1: the calls have no length and add nothing.
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.5f);
    node->RunAction(sequence.Get());
    Frame(0.0);
    // A call at the head fires on the very first step, before any time has passed.
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    Frame(0.5);
    EXPECT_EQ(node->GetPosition(), (Point{50, 0}));
    Frame(0.75);  // 1.25 s: the move is over, the delay under way
    EXPECT_EQ(node->GetPosition(), (Point{100, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "moved"}));
    Frame(0.75);  // 2.0 s: halfway up from where the move ended
    EXPECT_EQ(node->GetPosition(), (Point{100, 25}));
    // This frame ends at 3.0 s, past the length of 2.5 s, so the last move is completed and the
    // closing call fires in the same step.
    Frame(1.0);
    EXPECT_EQ(node->GetPosition(), (Point{100, 50}));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "moved", "end"}));
    EXPECT_EQ(node->NumberOfRunningActions(), 0u);
}

TEST_F(Actions, OneLongFrameFinishesEveryPartAndFiresEachCallOnce) {
    node->RunAction(engine::Sequence::Create({engine::MoveTo::Create(1.0f, Point{10, 0}).Get(), Note("a").Get(),
                                              engine::MoveTo::Create(1.0f, Point{10, 20}).Get(), Note("b").Get()})
                        .Get());
    Frame(0.0);
    // Both moves and both calls fall inside this one frame. The second move can reach y = 20 only
    // if it is still started and finished although its whole time was skipped.
    Frame(10.0);
    // One more frame after the end would reveal a call fired a second time.
    Frame(1.0);
    EXPECT_EQ(node->GetPosition(), (Point{10, 20}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Actions, ASpawnRunsItsPartsTogetherForTheLongestOfThem) {
    node->SetOpacity(0);
    auto spawn = engine::Spawn::Create(
        {engine::MoveTo::Create(2.0f, Point{20, 0}).Get(), engine::FadeTo::Create(1.0f, 200).Get(), Note("now").Get()});
    // The longest part counts: the larger of 2, 1 and 0.
    EXPECT_FLOAT_EQ(spawn->Duration(), 2.0f);
    node->RunAction(spawn.Get());
    Frame(0.0);
    EXPECT_EQ(calls.size(), 1u) << "a part without length happens at once";
    // At 1.0 s the fade is complete, while the move is at half of its 2 s: x = 20 * 0.5 = 10.
    Frame(1.0);
    EXPECT_EQ(node->GetOpacity(), 200);
    EXPECT_EQ(node->GetPosition(), (Point{10, 0}));
    Frame(1.0);
    EXPECT_EQ(node->GetPosition(), (Point{20, 0}));
    // The call fired on the first step and must not fire again when the longest part ends.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Actions, ARepeatRunsItsPartTheGivenNumberOfTimesFromWhereEachRoundEnds) {
    auto step = engine::Sequence::Create({engine::MoveBy::Create(1.0f, Point{10, 0}).Get(), Note("round").Get()});
    auto repeat = engine::Repeat::Create(step.Get(), 3);
    EXPECT_FLOAT_EQ(repeat->Duration(), 3.0f);
    node->RunAction(repeat.Get());
    Frame(0.0);
    // One full round gives 10 and half of the second gives 5, so x is 15 and only the first round
    // has noted its end.
    Frame(1.5);
    EXPECT_EQ(node->GetPosition(), (Point{15, 0}));
    EXPECT_EQ(calls.size(), 1u);
    // The clock passes 6.5 s, beyond the 3 s of the repeat: the two rounds still open are
    // completed, each with its note, and no fourth one starts.
    Frame(5.0);
    EXPECT_EQ(node->GetPosition(), (Point{30, 0}));
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(repeat->Rounds(), 3u);
}

// The first call removes the node's actions while their sequence is being stepped. Neither part
// has a length, so the second would fire in the same step unless the sequence notices that it was
// stopped.
TEST_F(Actions, ACallThatStopsItsOwnSequenceEndsItThere) {
    node->RunAction(
        engine::Sequence::Create({CallFunction::Create([this] { node->StopAllActions(); }).Get(), Note("after").Get()})
            .Get());
    Frame(0.0);
    Frame(1.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(node->NumberOfRunningActions(), 0u);
}

TEST_F(Actions, AnEndlessRepeatOfASequenceGoesRoundOnTheClock) {
    // One round lasts 1 s, hiding the node at 0.5 s and showing it at 1.0 s. The frames below end
    // at 0.6 s (hidden), 1.1 s (shown, a new round begun) and 1.6 s (hidden again).
    auto blink = engine::Sequence::Create({engine::DelayTime::Create(0.5f).Get(), engine::Hide::Create().Get(),
                                           engine::DelayTime::Create(0.5f).Get(), engine::Show::Create().Get()});
    node->RunAction(engine::RepeatForever::Create(blink.Get()).Get());
    Frame(0.0);
    Frame(0.6);
    EXPECT_FALSE(node->IsVisible());
    Frame(0.5);
    EXPECT_TRUE(node->IsVisible());
    Frame(0.5);
    EXPECT_FALSE(node->IsVisible());
}

TEST_F(Actions, ACallOnAnObjectHoldsItUntilTheActionGoes) {
    // The counter lies outside the object, so the hits can be read without going through the
    // target.
    struct Target : engine::Object {
        int* count;
        explicit Target(int* c) : count(c) {}
        void Hit() { ++*count; }
    };
    int hits = 0;
    RefPtr<Target> target = MakeRef<Target>(&hits);
    node->RunAction(CallFunction::Create(target.Get(), engine::MakeCallFunc(&Target::Hit)).Get());
    // One reference is held by the test's own pointer and one by the action, which keeps the
    // target alive until the call has been made.
    EXPECT_EQ(target->RetainCount(), 2u);
    // A call has no length, so a frame of no time is enough to fire it and to finish the action.
    Frame(0.0);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(target->RetainCount(), 1u) << "the finished call let its target go";
}

}  // namespace
