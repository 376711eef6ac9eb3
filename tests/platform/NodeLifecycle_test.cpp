// A node's life in the running tree: the enter and exit hooks reach the whole subtree
// in order, a node that leaves pauses its actions and timers, and clean-up stops them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Action.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Sprite.h"

namespace {

using engine::MakeRef;
using engine::Node;
using engine::RefPtr;
using engine::Scheduler;
using Trace = std::vector<std::string>;

// Records the enter and exit hooks of nodes as lines of text and compares them, in order, with
// what adding and removing should cause. TracedNode writes its line after the base call on the way
// in and before it on the way out; the base call is what reaches the children, so they come first
// when entering and last when leaving. Nodes made by the fixture share its one trace, which is
// cleared before the step under test. Time moves only through Frame, which steps the shared
// scheduler.
class TracedNode : public Node {
public:
    TracedNode(std::string name, Trace* trace) : m_name(std::move(name)), m_trace(trace) {}
    void OnEnter() override {
        Node::OnEnter();
        m_trace->push_back(m_name + " enter");
        // Runs while the parent is still going over its children, which lets a test change the
        // tree in the middle of that pass.
        if (onEnter) onEnter();
    }
    void OnEnterTransitionDidFinish() override {
        Node::OnEnterTransitionDidFinish();
        m_trace->push_back(m_name + " entered");
    }
    void OnExitTransitionDidStart() override {
        m_trace->push_back(m_name + " leaving");
        Node::OnExitTransitionDidStart();
    }
    void OnExit() override {
        m_trace->push_back(m_name + " exit");
        Node::OnExit();
    }
    std::function<void()> onEnter;

private:
    std::string m_name;
    // Not owned, and must outlive the node. The fixture's trace does, as the nodes are locals of
    // the test bodies.
    Trace* m_trace;
};

class NodeLifecycle : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    // Both managers are shared by the whole process, so timers, actions and pauses left by one
    // test would otherwise reach the next.
    static void ResetAll() {
        engine::ActionManager::Instance().Reset();
        Scheduler::Instance().Reset();
    }
    RefPtr<TracedNode> Make(const std::string& name) { return MakeRef<TracedNode>(name, &trace); }
    // A running root, as the director makes its running scene.
    RefPtr<TracedNode> RunningRoot() {
        auto root = Make("root");
        root->OnEnter();
        root->OnEnterTransitionDidFinish();
        // Drops the root's own two lines, so a test starts from an empty trace.
        trace.clear();
        return root;
    }
    static void Frame(float dt) { Scheduler::Instance().Update(dt); }

    Trace trace;
};

TEST_F(NodeLifecycle, AddingToARunningNodeEntersTheSubtreeAndRemovingExitsIt) {
    auto root = RunningRoot();
    auto branch = Make("branch");
    auto leaf = Make("leaf");
    branch->AddChild(leaf.Get());
    EXPECT_TRUE(trace.empty());  // not in the running tree yet
    root->AddChild(branch.Get());
    // Children enter before their parent's override body runs, and exit after it.
    EXPECT_EQ(trace, (Trace{"leaf enter", "branch enter", "leaf entered", "branch entered"}));
    EXPECT_TRUE(branch->IsRunning());
    EXPECT_TRUE(leaf->IsRunning());
    trace.clear();
    root->RemoveChild(branch.Get());
    // The leaving hook goes through the whole subtree before the first exit hook runs.
    EXPECT_EQ(trace, (Trace{"branch leaving", "leaf leaving", "branch exit", "leaf exit"}));
    EXPECT_FALSE(leaf->IsRunning());
    // The parent has given back its reference, and the test's own is the one left.
    EXPECT_EQ(branch->RetainCount(), 1u);
}

TEST_F(NodeLifecycle, ALeavingNodePausesItsActionsAndTimersAndCleanUpStopsThem) {
    auto root = RunningRoot();
    auto f0 =
        std::make_shared<engine::SpriteFrame>(std::make_shared<engine::Texture2D>("s.png", 64, 64),
                                              engine::Rect{{0, 0}, {8, 8}}, false, engine::Point{}, engine::Size{8, 8});
    auto f1 =
        std::make_shared<engine::SpriteFrame>(std::make_shared<engine::Texture2D>("s.png", 64, 64),
                                              engine::Rect{{8, 0}, {8, 8}}, false, engine::Point{}, engine::Size{8, 8});
    struct Case {
        bool cleanup;
        int ticksAfterReAdding;
        size_t actionsAfterRemoval;
    };
    // Without clean-up the action stays registered and the timer goes from 1 tick to 2 after
    // re-adding. With clean-up both are gone, so the count stays at 1 although the sprite is
    // running again.
    for (const Case& c : {Case{false, 2, 1u}, Case{true, 1, 0u}}) {
        SCOPED_TRACE(c.cleanup ? "with clean-up" : "without clean-up");
        auto sprite = engine::Sprite::Create();
        root->AddChild(sprite.Get());
        int ticks = 0;
        // The callback holds ticks by reference, so it must not fire once this pass of the loop
        // has ended.
        Scheduler::Instance().Schedule(
            sprite.Get(), "tick", [&](float) { ++ticks; }, 0.1f);
        auto animate = engine::Animate::Create(engine::Animation::Create({f0.get(), f1.get()}, 0.1f).Get());
        sprite->RunAction(engine::RepeatForever::Create(animate.Get()).Get());
        Frame(0.1f);
        EXPECT_EQ(ticks, 1);
        // Taken after the first step, so that later counts show whether the animation moved on
        // from here.
        const unsigned shown = animate->FramesShown();

        root->RemoveChild(sprite.Get(), c.cleanup);
        // Two steps of 0.1 would give two more ticks and further animation frames if the sprite
        // were not paused.
        Frame(0.1f);
        Frame(0.1f);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(animate->FramesShown(), shown);
        EXPECT_EQ(sprite->NumberOfRunningActions(), c.actionsAfterRemoval);

        // Back in the running tree: what was only paused goes on where it stopped.
        root->AddChild(sprite.Get());
        Frame(0.1f);
        EXPECT_EQ(ticks, c.ticksAfterReAdding);
        EXPECT_EQ(animate->FramesShown() > shown, !c.cleanup);
        // Leaves the root without children for the next case.
        root->RemoveChild(sprite.Get());
    }
}

TEST_F(NodeLifecycle, AHookThatRemovesASiblingDoesNotDisturbThePassOverTheChildren) {
    auto branch = Make("branch");
    auto first = Make("first");
    auto second = Make("second");
    auto third = Make("third");
    branch->AddChild(first.Get());
    branch->AddChild(second.Get());
    branch->AddChild(third.Get());
    // The hook needs the plain pointer, because the test's own reference is emptied before the
    // hook runs.
    Node* secondNode = second.Get();
    first->onEnter = [&] { branch->RemoveChild(secondNode); };
    second.Reset();  // the branch's reference is the last: removing it ends it
    auto root = RunningRoot();
    root->AddChild(branch.Get());
    // The second node appears nowhere: it is destroyed before its turn, and as it never entered,
    // it gets no exit hooks either. The third must still be reached although the list of children
    // shrank during the pass.
    EXPECT_EQ(trace, (Trace{"first enter", "third enter", "branch enter", "first entered", "third entered",
                            "branch entered"}));
    EXPECT_EQ(branch->ChildrenCount(), 2u);
}

TEST_F(NodeLifecycle, RemovingAllChildrenExitsEachAndADestroyedNodeLeavesNoPauseBehind) {
    auto root = RunningRoot();
    auto a = Make("a");
    auto b = Make("b");
    root->AddChild(a.Get(), 1);
    root->AddChild(b.Get(), 0);
    trace.clear();
    root->RemoveAllChildren();
    // Children go in z order, b at 0 before a at 1, and one finishes both hooks before the next
    // begins.
    EXPECT_EQ(trace, (Trace{"b leaving", "b exit", "a leaving", "a exit"}));
    EXPECT_TRUE(Scheduler::Instance().IsTargetPaused(a.Get()));
    // Kept purely as a key to look up after the node is destroyed. A later node may get the same
    // address, and a pause left under it would freeze that node from the start.
    const Node* gone = a.Get();
    a.Reset();
    EXPECT_FALSE(Scheduler::Instance().IsTargetPaused(gone));
    EXPECT_FALSE(engine::ActionManager::Instance().IsTargetPaused(gone));
}

}  // namespace
