// The engine's node tree, sprites, frame animations and the actions the scheduler
// steps: who holds which reference, and what an animation shows frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Action.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"
#include "support/LogCapture.h"

namespace {

using engine::Animate;
using engine::Animation;
using engine::MakeRef;
using engine::Node;
using engine::RefPtr;
using engine::RepeatForever;
using engine::Sprite;
using engine::SpriteFrame;

// A node that reports its end.
class Watched : public Node {
public:
    explicit Watched(int* deaths) : m_deaths(deaths) {}
    ~Watched() override { ++*m_deaths; }

private:
    int* m_deaths;
};

std::shared_ptr<SpriteFrame> MakeFrame(float x, float w = 8, float h = 8) {
    auto texture = std::make_shared<engine::Texture2D>("sheet.png", 256, 256);
    return std::make_shared<SpriteFrame>(texture, engine::Rect{{x, 0}, {w, h}}, false, engine::Point{},
                                         engine::Size{w, h});
}

class EngineNodes : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        engine::ActionManager::Instance().Reset();
        engine::Scheduler::Instance().Reset();
        engine::Director::Instance().Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
    }
    static void Frame(float dt) { engine::Scheduler::Instance().Update(dt); }
};

TEST_F(EngineNodes, AParentHoldsItsChildrenInZOrderAndLetsThemGo) {
    int deaths = 0;
    RefPtr<Node> parent = Node::Create();
    auto a = MakeRef<Watched>(&deaths);
    auto b = MakeRef<Watched>(&deaths);
    auto c = MakeRef<Watched>(&deaths);
    parent->AddChild(a.Get(), 2);
    parent->AddChild(b.Get(), -1, 7);
    parent->AddChild(c.Get(), 2);
    EXPECT_EQ(parent->Children(), (std::vector<Node*>{b.Get(), a.Get(), c.Get()}));
    EXPECT_EQ(a->RetainCount(), 2u);
    EXPECT_EQ(b->Parent(), parent.Get());
    EXPECT_EQ(parent->ChildByTag(7), b.Get());
    EXPECT_EQ(parent->ChildByTag(8), nullptr);

    // Once the test lets go, the parent's reference is the last: removing a child ends it.
    a.Reset();
    b.Reset();
    EXPECT_EQ(deaths, 0);
    parent->RemoveChild(parent->Children()[0]);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(parent->ChildrenCount(), 2u);

    // A node that leaves its parent but is held elsewhere lives on, parentless.
    c->RemoveFromParent();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(c->RetainCount(), 1u);

    // The parent's end takes its remaining children with it.
    parent->RemoveChild(nullptr);  // not a child: ignored
    parent.Reset();
    EXPECT_EQ(deaths, 2);
}

TEST_F(EngineNodes, ChildrenThatCannotBeAddedAreRefused) {
    RefPtr<Node> parent = Node::Create();
    RefPtr<Node> other = Node::Create();
    RefPtr<Node> child = Node::Create();
    parent->AddChild(child.Get());
    testing_support::LogCapture log;
    other->AddChild(child.Get());
    parent->AddChild(parent.Get());
    parent->AddChild(nullptr);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN), 3u) << log.Dump();
    EXPECT_EQ(child->Parent(), parent.Get());
    EXPECT_EQ(other->ChildrenCount(), 0u);
    EXPECT_EQ(parent->ChildrenCount(), 1u);
    EXPECT_EQ(child->RetainCount(), 2u);
}

TEST_F(EngineNodes, ASpriteTakesItsFrameSizeInPointsAndKeepsTheFrameAlive) {
    engine::Director::Instance().SetContentScaleFactor(2.0f);
    engine::SpriteFrameCache::Instance().AddSpriteFrame(MakeFrame(0, 40, 30), "a.png");
    SpriteFrame* cached = engine::SpriteFrameCache::Instance().SpriteFrameByName("a.png");
    RefPtr<Sprite> sprite = Sprite::CreateWithSpriteFrame(cached);
    EXPECT_EQ(sprite->GetSpriteFrame(), cached);
    EXPECT_EQ(sprite->GetContentSize(), (engine::Size{20, 15}));
    EXPECT_EQ(sprite->FrameChanges(), 0u);

    // The cache forgets the frame; the sprite still shows it.
    engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
    ASSERT_EQ(sprite->GetSpriteFrame(), cached);
    EXPECT_EQ(sprite->GetSpriteFrame()->RectInPixels().size.width, 40.0f);

    // No frame: an empty sprite; emptying keeps the size.
    RefPtr<Sprite> empty = Sprite::CreateWithSpriteFrame(nullptr);
    EXPECT_EQ(empty->GetSpriteFrame(), nullptr);
    EXPECT_EQ(empty->GetContentSize(), (engine::Size{0, 0}));
    sprite->SetSpriteFrame(nullptr);
    EXPECT_EQ(sprite->GetSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->GetContentSize(), (engine::Size{20, 15}));
}

TEST_F(EngineNodes, AnAnimateShowsEachFrameForItsDelayAndEnds) {
    auto f0 = MakeFrame(0), f1 = MakeFrame(8), f2 = MakeFrame(16);
    RefPtr<Animation> animation = Animation::Create({f0.get(), nullptr, f1.get(), f2.get()}, 0.25f);
    ASSERT_EQ(animation->FrameCount(), 3u);  // the null frame is left out
    EXPECT_FLOAT_EQ(animation->Duration(), 0.75f);

    RefPtr<Sprite> sprite = Sprite::Create();
    RefPtr<Animate> animate = Animate::Create(animation.Get());
    EXPECT_FLOAT_EQ(animate->Duration(), 0.75f);
    sprite->RunAction(animate.Get());
    EXPECT_EQ(sprite->NumberOfRunningActions(), 1u);
    EXPECT_EQ(animate->CurrentFrameIndex(), -1);

    // The first frame after the start shows the beginning, whatever its length.
    std::vector<SpriteFrame*> shown;
    for (int i = 0; i < 4; ++i) {
        Frame(i == 0 ? 0.6f : 0.25f);
        shown.push_back(sprite->GetSpriteFrame());
    }
    EXPECT_EQ(shown, (std::vector<SpriteFrame*>{f0.get(), f1.get(), f2.get(), f2.get()}));
    EXPECT_EQ(animate->FramesShown(), 3u);
    // Done after its duration, then let go by the manager.
    EXPECT_TRUE(animate->IsDone());
    EXPECT_EQ(sprite->NumberOfRunningActions(), 0u);
    EXPECT_EQ(animate->Target(), nullptr);
    EXPECT_EQ(animate->RetainCount(), 1u);
}

TEST_F(EngineNodes, RepeatForeverStartsItsActionAgainWithTheTimeLeftOver) {
    auto f0 = MakeFrame(0), f1 = MakeFrame(8), f2 = MakeFrame(16);
    RefPtr<Sprite> sprite = Sprite::Create();
    RefPtr<Animate> animate = Animate::Create(Animation::Create({f0.get(), f1.get(), f2.get()}, 0.125f).Get());
    RefPtr<RepeatForever> repeat = RepeatForever::Create(animate.Get());
    sprite->RunAction(repeat.Get());

    std::vector<int> indexes;
    Frame(0.0f);
    indexes.push_back(animate->CurrentFrameIndex());
    for (int i = 0; i < 7; ++i) {
        Frame(0.125f);
        indexes.push_back(animate->CurrentFrameIndex());
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(repeat->Loops(), 2u);
    // A long frame runs past the end: the rest carries into the next round.
    Frame(0.5f);  // 0.125 into this round + 0.5 = one full round and 0.25 more
    EXPECT_EQ(animate->CurrentFrameIndex(), 2);
    EXPECT_EQ(repeat->Loops(), 3u);
    EXPECT_FALSE(repeat->IsDone());
    EXPECT_EQ(sprite->NumberOfRunningActions(), 1u);
}

TEST_F(EngineNodes, ANodeThatGoesTakesItsRunningActionsWithIt) {
    auto f0 = MakeFrame(0), f1 = MakeFrame(8);
    RefPtr<Animate> animate = Animate::Create(Animation::Create({f0.get(), f1.get()}, 0.1f).Get());
    RefPtr<RepeatForever> repeat = RepeatForever::Create(animate.Get());
    {
        RefPtr<Sprite> sprite = Sprite::Create();
        sprite->RunAction(repeat.Get());
        EXPECT_EQ(engine::ActionManager::Instance().NumberOfRunningActions(), 1u);
        EXPECT_EQ(repeat->RetainCount(), 2u);
    }
    EXPECT_EQ(engine::ActionManager::Instance().NumberOfRunningActions(), 0u);
    EXPECT_EQ(repeat->Target(), nullptr);
    EXPECT_EQ(repeat->RetainCount(), 1u);
    Frame(0.1f);  // nothing left to step on a node that is gone
}

TEST_F(EngineNodes, StoppedActionsStopAndActionsFindTheirWayBackAfterASchedulerReset) {
    auto f0 = MakeFrame(0), f1 = MakeFrame(8);
    RefPtr<Sprite> sprite = Sprite::Create();
    RefPtr<Animate> first = Animate::Create(Animation::Create({f0.get(), f1.get()}, 0.1f).Get());
    sprite->RunAction(first.Get());
    sprite->StopAction(first.Get());
    EXPECT_EQ(sprite->NumberOfRunningActions(), 0u);
    Frame(0.1f);
    EXPECT_EQ(sprite->GetSpriteFrame(), nullptr);

    // An action already running is not started twice.
    RefPtr<Animate> again = Animate::Create(Animation::Create({f0.get(), f1.get()}, 0.1f).Get());
    sprite->RunAction(again.Get());
    {
        testing_support::LogCapture log;
        sprite->RunAction(again.Get());
        EXPECT_EQ(log.CountContaining("already running"), 1u);
    }
    EXPECT_EQ(sprite->NumberOfRunningActions(), 1u);

    // A scheduler reset drops the manager's update; the next action brings it back.
    engine::Scheduler::Instance().Reset();
    RefPtr<Sprite> other = Sprite::Create();
    other->RunAction(Animate::Create(Animation::Create({f1.get()}, 0.1f).Get()).Get());
    Frame(0.0f);
    EXPECT_EQ(other->GetSpriteFrame(), f1.get());
    EXPECT_EQ(sprite->GetSpriteFrame(), f0.get());
    sprite->StopAllActions();
    EXPECT_EQ(engine::ActionManager::Instance().NumberOfRunningActions(), 1u);
}

TEST_F(EngineNodes, AnAnimateOnANodeThatIsNoSpriteShowsNothing) {
    auto f0 = MakeFrame(0);
    RefPtr<Node> node = Node::Create();
    RefPtr<Animate> animate = Animate::Create(Animation::Create({f0.get()}, 0.1f).Get());
    testing_support::LogCapture log;
    node->RunAction(animate.Get());
    EXPECT_EQ(log.CountContaining("not a sprite"), 1u);
    Frame(0.0f);
    EXPECT_EQ(animate->FramesShown(), 0u);
    // An empty animation lasts nothing and ends at once.
    RefPtr<Sprite> sprite = Sprite::Create();
    RefPtr<Animate> empty = Animate::Create(Animation::Create({}, 0.1f).Get());
    sprite->RunAction(empty.Get());
    Frame(0.0f);
    EXPECT_TRUE(empty->IsDone());
    EXPECT_EQ(sprite->NumberOfRunningActions(), 0u);
}

}  // namespace
