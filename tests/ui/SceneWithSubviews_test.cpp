// The modal stack of a scene: z-orders and dimming layers, which view takes touches,
// popping, rebuilding views in place, and what the rotation cover looks like.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestBed.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/Layer.h"
#include "support/LogCapture.h"
#include "ui/RotatableScene.h"
#include "ui/SceneWithSubviews.h"

namespace {

using engine::MakeRef;
using engine::RefPtr;
using ui_testbed::Journal;
using ui_testbed::TestView;
using ui_testbed::ViewLayer;

// Runs the scene before any push, so views enter as soon as they are pushed and the journal shows
// those calls in order.
class Subviews : public ui_testbed::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = MakeRef<SceneWithSubviews>();
        Run(scene.Get());
    }

    // The controller builds its layer first, as the scene takes both together; this counts as the
    // view's first reload. The local references end here, so the pointer returned is good only
    // while the scene or the test still holds the view.
    TestView* Push(const std::string& name, engine::Size size = engine::Size{200, 100}) {
        RefPtr<TestView> view = MakeRef<TestView>(name, size);
        RefPtr<engine::Layer> layer = view->ReloadNode();
        scene->PushSubview(layer.Get(), view.Get());
        return view.Get();
    }
    // Every child of the scene as "z:tag:kind".
    std::vector<std::string> Children() const {
        // A dimming layer and the rotation cover are both LayerColor, so the colour tells them
        // apart. The texts give z-order and tag, which shows at once what was added, removed or
        // renumbered.
        std::vector<std::string> out;
        for (engine::Node* child : scene->Children()) {
            const char* kind = "node";
            if (auto* dim = dynamic_cast<engine::LayerColor*>(child))
                kind = dim->GetColor() == SceneWithSubviews::kDimColor ? "dim" : "cover";
            else if (dynamic_cast<ViewLayer*>(child))
                kind = "view";
            out.push_back(std::to_string(child->GetZOrder()) + ":" + std::to_string(child->GetTag()) + ":" + kind);
        }
        return out;
    }

    RefPtr<SceneWithSubviews> scene;
};

TEST_F(Subviews, ViewsSitAtOddZOrdersWithDimmingLayersBetweenAndOnlyTheTopTakesTouches) {
    TestView* screen = Push("screen", engine::Size{800, 600});
    TestView* first = Push("first");
    TestView* second = Push("second");
    // View n, counted from 0, sits at 3 + 2n, with its dimming layer one below it. That layer's
    // tag equals its z-order, so it can be found again by number. The first view has nothing
    // beneath it to dim and gets no such layer.
    EXPECT_EQ(Children(),
              (std::vector<std::string>{"3:-1:view", "4:4:dim", "5:-1:view", "6:6:dim", "7:-1:view", "1000:-1:cover"}));
    ASSERT_EQ(scene->SubviewCount(), 3u);
    EXPECT_EQ(scene->Subviews()[2].zOrder, 7);
    auto* dim = dynamic_cast<engine::LayerColor*>(scene->ChildByTag(6));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->GetContentSize(), (engine::Size{800, 600}));
    EXPECT_EQ(dim->GetPosition(), (engine::Point{0, 0}));
    EXPECT_TRUE(screen->Layer()->TakesNoTouches());
    EXPECT_TRUE(first->Layer()->TakesNoTouches());
    EXPECT_TRUE(second->Layer()->TakesTouches());
    // Covered controllers keep their own registrations.
    EXPECT_TRUE(ui_testbed::TouchRegistered(screen));
    EXPECT_EQ(journal(), (Journal{"screen enter", "first enter", "second enter"}));

    // A pop takes exactly the dimming layer at 6 and the view at 7 and hands touches to
    // the view at 5, which is shown again.
    journal().clear();
    // Hidden by hand so that the check for visibility after the pop proves the scene shows the
    // view again.
    first->Layer()->SetVisible(false);
    scene->PopSubview();
    EXPECT_EQ(Children(), (std::vector<std::string>{"3:-1:view", "4:4:dim", "5:-1:view", "1000:-1:cover"}));
    EXPECT_TRUE(first->Layer()->TakesTouches());
    EXPECT_TRUE(first->Layer()->IsVisible());
    EXPECT_TRUE(screen->Layer()->TakesNoTouches());
    // The popped view exits before it is cleaned up. The view beneath gets no call, because it
    // never left the scene.
    EXPECT_EQ(journal(), (Journal{"second exit", "second cleanup"}));

    scene->PopSubview();
    EXPECT_EQ(Children(), (std::vector<std::string>{"3:-1:view", "1000:-1:cover"}));
    EXPECT_TRUE(screen->Layer()->TakesTouches());
}

TEST_F(Subviews, APushedViewIsCentredInTheWindowWhateverItsSize) {
    Push("screen", engine::Size{800, 600});
    TestView* small = Push("small", engine::Size{200, 100});
    // Centred in 800 x 600: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    EXPECT_EQ(small->Layer()->GetPosition(), (engine::Point{300, 250}));
    TestView* large = Push("large", engine::Size{1000, 700});
    // A view larger than the window gets a negative place, (800 - 1000) / 2 = -100 and (600 - 700)
    // / 2 = -50, and so sticks out evenly on all sides instead of being held at 0.
    EXPECT_EQ(large->Layer()->GetPosition(), (engine::Point{-100, -50}));
    EXPECT_EQ(large->Layer()->ScreenRect().origin, (engine::Point{-100, -50}));
}

TEST_F(Subviews, APoppedViewGoesAtTheEndOfTheFrameAndIsOnNoDispatcher) {
    Push("screen", engine::Size{800, 600});
    TestView* dialog = Push("dialog");
    // Our own reference keeps the controller alive past the drain, so its count can still be read.
    RefPtr<TestView> watch(dialog);
    scene->PopSubview();
    EXPECT_EQ(watch->RetainCount(), 2u) << "ours and the autorelease pool's";
    // Stands in for the end of the frame. Until then the pool's reference keeps the controller
    // alive, so a view that pops itself from its own handler can finish the call.
    engine::AutoreleasePool::Instance().Drain();
    EXPECT_EQ(watch->RetainCount(), 1u);
    engine::Director& director = engine::Director::Instance();
    // All four dispatchers are asked, since a registration left on one of them would still send
    // events to a view that is gone.
    EXPECT_FALSE(director.GetTouchDispatcher().hasDelegate(dialog));
    EXPECT_FALSE(director.GetMouseDispatcher().hasDelegate(dialog));
    EXPECT_FALSE(director.GetKeyboardDispatcher().hasDelegate(dialog));
    EXPECT_FALSE(director.GetKeypadDispatcher().hasDelegate(dialog));
}

TEST_F(Subviews, ReloadingAllViewsKeepsEveryZOrderAndTheCoveredViewsStayOffTouches) {
    TestView* screen = Push("screen", engine::Size{800, 600});
    TestView* first = Push("first");
    TestView* second = Push("second", engine::Size{400, 200});
    ViewLayer* old = second->Layer();
    // Moves the layer off its place, so that (200, 200) afterwards can only come from centring
    // again: (800 - 400) / 2 and (600 - 200) / 2.
    second->Layer()->SetPosition(engine::Point{1, 1});
    journal().clear();
    scene->reloadAllViews();
    EXPECT_EQ(Children(),
              (std::vector<std::string>{"3:-1:view", "4:4:dim", "5:-1:view", "6:6:dim", "7:-1:view", "1000:-1:cover"}));
    EXPECT_NE(second->Layer(), old);
    EXPECT_EQ(second->Layer()->GetPosition(), (engine::Point{200, 200})) << "centred again";
    // One build from Push() and one from reloadAllViews(), also for the covered views.
    for (TestView* view : {screen, first, second}) EXPECT_EQ(view->reloads, 2) << view->Name();
    EXPECT_TRUE(journal().empty()) << "no view enters, exits or is cleaned up";
    EXPECT_TRUE(screen->Layer()->TakesNoTouches());
    EXPECT_TRUE(first->Layer()->TakesNoTouches());
    EXPECT_TRUE(second->Layer()->TakesTouches());
}

TEST_F(Subviews, AViewCleanedUpAndReloadedComesBackAtItsZOrderUnderTheSameDimmingLayer) {
    Push("screen", engine::Size{800, 600});
    TestView* first = Push("first");
    TestView* second = Push("second");
    // The dimming layer under the middle view. Comparing this pointer later shows that it was kept
    // and not replaced by an equal one.
    engine::Node* dim = scene->ChildByTag(4);
    // Only the layer goes. The entry stays on the stack with a null layer, so code that walks
    // Subviews() has to expect null, and z-order 5 stays free for the view's return.
    scene->onViewCleanup(first);
    EXPECT_EQ(scene->Subviews()[1].layer, nullptr);
    EXPECT_EQ(Children(), (std::vector<std::string>{"3:-1:view", "4:4:dim", "6:6:dim", "7:-1:view", "1000:-1:cover"}));
    EXPECT_EQ(first->cleanups, 1);

    first->ReloadNode();  // a stray build: the stack asks for its own
    scene->onViewReloaded(first);
    EXPECT_EQ(Children(),
              (std::vector<std::string>{"3:-1:view", "4:4:dim", "5:-1:view", "6:6:dim", "7:-1:view", "1000:-1:cover"}));
    EXPECT_EQ(scene->ChildByTag(4), dim);
    // The first cleanup is the one asked for above; the second takes away the stray layer before
    // the stack builds its own, so no unowned layer is left.
    EXPECT_EQ(first->cleanups, 2);
    EXPECT_EQ(first->Layer()->GetPosition(), (engine::Point{0, 0})) << "placed by its controller, not centred";
    EXPECT_TRUE(first->Layer()->TakesNoTouches()) << "still covered";

    // The top view rebuilt in place takes touches.
    scene->onViewReloaded(second);
    EXPECT_TRUE(second->Layer()->TakesTouches());

    // A controller that is not on the stack changes nothing.
    RefPtr<TestView> stranger = MakeRef<TestView>("stranger");
    scene->onViewCleanup(stranger.Get());
    scene->onViewReloaded(stranger.Get());
    EXPECT_EQ(stranger->reloads, 0);
    EXPECT_EQ(scene->SubviewCount(), 3u);
}

TEST_F(Subviews, ACoveredViewStaysOffTouchesWhenItsSceneEntersAgain) {
    TestView* screen = Push("screen", engine::Size{800, 600});
    TestView* dialog = Push("dialog");
    RefPtr<SceneWithSubviews> other = MakeRef<SceneWithSubviews>();
    // Running another scene makes the first one exit, which takes its layers off the touch
    // dispatcher.
    Run(other.Get());
    EXPECT_FALSE(ui_testbed::TouchRegistered(dialog->Layer()));
    // Entering again could register every layer anew. The scene has to leave the covered view out
    // and give touches back to the top one only.
    Run(scene.Get());
    EXPECT_TRUE(screen->Layer()->TakesNoTouches());
    EXPECT_TRUE(dialog->Layer()->TakesTouches());
}

TEST_F(Subviews, WrongRequestsAreRefusedWithAnError) {
    // Set up before the wrong calls, so that their errors are caught and counted.
    testing_support::LogCapture log;
    // Three refusals with one error each: a pop from an empty stack, a push without a layer and a
    // push without a controller. None may leave a half-filled entry behind.
    scene->PopSubview();
    RefPtr<TestView> view = MakeRef<TestView>("view");
    scene->PushSubview(nullptr, view.Get());
    RefPtr<engine::Layer> layer = view->ReloadNode();
    scene->PushSubview(layer.Get(), nullptr);
    EXPECT_EQ(scene->SubviewCount(), 0u);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 3u) << log.Dump();
}

TEST_F(Subviews, TheSceneCarriesAnInvisibleBlackCoverAndHearsScreenChanges) {
    // Counts the calls of the hook that a scene overrides to react to a turn of the screen.
    struct Turning : RotatableScene {
        int turns = 0;
        void OnRotationChanged() override { ++turns; }
    };
    RefPtr<Turning> turning = MakeRef<Turning>();
    // Looked at before the scene runs, so the cover has to exist from construction and not from
    // the first entry.
    engine::LayerColor* cover = turning->RotationCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->Parent(), turning.Get());
    EXPECT_EQ(cover->GetZOrder(), RotatableScene::kCoverZOrder);
    // Larger than the 800 x 600 window on both axes, so one size covers either orientation without
    // being changed on a turn.
    EXPECT_EQ(cover->GetContentSize(), (engine::Size{2048, 2048}));
    EXPECT_EQ(cover->GetPosition(), (engine::Point{0, 0}));
    // The alpha of 0 is what makes it invisible; the layer itself is in the tree all the time,
    // above the views.
    EXPECT_EQ(cover->GetColor(), (engine::Color4B{0, 0, 0, 0}));
    Run(turning.Get());
    engine::Director::Instance().NotifyScreenChanged();
    EXPECT_EQ(turning->turns, 1);
}

}  // namespace
