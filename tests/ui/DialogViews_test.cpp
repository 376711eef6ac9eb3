// The rules' dialogs on the screen: a model opened through the dialog manager shows
// its view above the running scene's screen, taps reach the top view only, closing
// pops the view and the model together before the callbacks fire, a dialog that
// cannot be shown closes unanswered a frame later, and a scene that clears its stack
// frees the dialogs and their callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestBed.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "platform/engine/AutoreleasePool.h"
#include "support/LogCapture.h"
#include "ui/RotatableScene.h"
#include "ui/TargetCallback.h"

namespace {

using engine::MakeRef;
using engine::RefPtr;
using ui_testbed::Journal;
using ui_testbed::TestView;
using ui_testbed::TextView;

// Writes what it sees when it fires, and counts its end.
class Probe : public Callback {
public:
    // The counter is a plain pointer that the destructor writes through, so it must outlive the
    // probe. The optional extra step lets a test act from inside a firing callback.
    Probe(std::string name, int* deaths, std::function<void(DialogController*)> also = nullptr)
        : m_name(std::move(name)), m_deaths(deaths), m_also(std::move(also)) {}
    // Runs whether or not the probe has fired, so a count without a journal line means a callback
    // was freed unfired.
    ~Probe() override { ++*m_deaths; }
    void fire(DialogController* dialog) override {
        SceneWithSubviews* scene = DialogViews::RunningScene();
        // The line is written before the extra step runs, so it records the stack as the callback
        // found it, not as it left it. The -99 stands for a null dialog and stays distinct from
        // -1, the result of a dialog closed without an answer.
        ui_testbed::TheJournal().push_back(
            m_name + " fired: result " + std::to_string(dialog ? dialog->Result() : -99) + ", views " +
            std::to_string(scene ? scene->SubviewCount() : 0) + ", empty " + (gDialogMgr.IsEmpty() ? "yes" : "no"));
        if (m_also) m_also(dialog);
    }

private:
    std::string m_name;
    int* m_deaths;
    std::function<void(DialogController*)> m_also;
};

// The body is fixed, so a dialog is told apart by its title alone; the log names one titled
// "first" as "Text: first / text".
std::unique_ptr<DialogController> Text(const wchar_t* title) {
    return std::make_unique<DialogController_Text>(title, L"text");
}

// Puts one plain screen at the bottom of a running scene. The screen is subview 0, so the first
// dialog is subview 1 and a count of 2 means one dialog is shown.
class Dialogs : public ui_testbed::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = MakeRef<SceneWithSubviews>();
        RefPtr<TestView> view = MakeRef<TestView>("screen", engine::Size{800, 600});
        view->gatedByDialogs = true;
        RefPtr<engine::Layer> layer = view->ReloadNode();
        scene->PushSubview(layer.Get(), view.Get());
        // The local reference ends with SetUp, so this raw pointer relies on the scene holding the
        // pushed view.
        screen = view.Get();
        Run(scene.Get());
        // Views write journal lines when they enter, so the journal is emptied here and the tests
        // can compare it whole.
        journal().clear();
    }

    std::unique_ptr<Callback> MakeProbe(const std::string& name,
                                        std::function<void(DialogController*)> also = nullptr) {
        return std::make_unique<Probe>(name, &deaths, std::move(also));
    }

    RefPtr<SceneWithSubviews> scene;
    TestView* screen = nullptr;
    // Probes from MakeProbe write here when they die, which makes it the measure of whether
    // callbacks were freed.
    int deaths = 0;
};

TEST_F(Dialogs, AModelOpenedByTheRulesShowsItsViewAboveTheScreen) {
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "the screen alone is no dialog";
    DialogController* model = gDialogMgr.DoModal(Text(L"first"), MakeProbe("first"));
    ASSERT_EQ(scene->SubviewCount(), 2u);
    EXPECT_FALSE(gDialogMgr.IsEmpty());
    auto* view = dynamic_cast<TextView*>(scene->TopController());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(views.ViewOf(*model), view);
    EXPECT_EQ(view->Model(), model);
    // The first dialog sits at z-order 5 and the layer that dims the screen directly below it,
    // under tag 4.
    EXPECT_EQ(scene->Subviews()[1].zOrder, 5);
    EXPECT_NE(scene->ChildByTag(4), nullptr);
    const SubviewEntry& entry = scene->Subviews()[1];
    EXPECT_EQ(entry.layer->GetContentSize(), (engine::Size{800, 600}));
    EXPECT_EQ(entry.layer->GetPosition(), (engine::Point{0, 0}));
    EXPECT_TRUE(ui_testbed::TouchRegistered(entry.layer.Get()));
    // The screen gives up its touches while a dialog covers it; the tests that close their dialogs
    // check that it takes them back.
    EXPECT_TRUE(screen->Layer()->TakesNoTouches());
}

TEST_F(Dialogs, ATapOnTheEmptyAreaReachesOnlyTheTopView) {
    gDialogMgr.DoModal(Text(L"first"));
    gDialogMgr.DoModal(Text(L"second"));
    // The middle of the 800 by 600 area, well away from the buttons along the dialog's bottom
    // edge.
    Tap(400, 300);
    EXPECT_EQ(journal(), (Journal{"second empty space"}));

    // The left mouse button does the same.
    journal().clear();
    // A click takes both a press and a release at the same point. Mouse positions are measured
    // from the opposite vertical edge to taps, but 300 is half of 600, so the point is the same
    // either way.
    engine::MouseEvent click;
    click.locationInView = engine::Point{400, 300};
    engine::MouseDispatcher& mouse = engine::Director::Instance().GetMouseDispatcher();
    mouse.mouseEventMouseDown(click);
    mouse.mouseEventMouseUp(click);
    EXPECT_EQ(journal(), (Journal{"second empty space"}));
}

TEST_F(Dialogs, ATapOnAButtonClosesViewAndModelBeforeTheCallbacksFireInQueueOrder) {
    // The callback given to DoModal is queued first and the one from AddCallback after it, which
    // is the order the journal must show.
    DialogController* model = gDialogMgr.DoModal(Text(L"first"), MakeProbe("opener"));
    model->AddCallback(MakeProbe("owner"));
    // This reference keeps the view alive after the scene pops it, so that the view's state can
    // still be examined once the dialog is gone.
    RefPtr<DialogViewController> view(views.ViewOf(*model));
    Tap(50, 580);  // on the OK button at the dialog's bottom left
    // Result 1 is the OK answer. One view and an empty manager in both lines prove that view and
    // model were already off their stacks when the first callback ran.
    EXPECT_EQ(journal(),
              (Journal{"opener fired: result 1, views 1, empty yes", "owner fired: result 1, views 1, empty yes"}))
        << "no empty-space tap either";
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(view->Model(), nullptr) << "the view forgets its freed model";
    EXPECT_TRUE(screen->Layer()->TakesTouches());

    // A handler that runs again for a closed dialog does nothing.
    view->onOk(nullptr);
    EXPECT_EQ(journal().size(), 2u);
}

TEST_F(Dialogs, ADialogOpenedByAClosingDialogsCallbackSitsDirectlyAboveTheScreen) {
    // The callback opens "second" while "first" is closing. As "first" is popped before its
    // callbacks fire, the new view must take the place just freed, not one above it.
    gDialogMgr.DoModal(Text(L"first"), MakeProbe("first", [&](DialogController*) {
                           gDialogMgr.DoModal(Text(L"second"), MakeProbe("second"));
                       }));
    gDialogMgr.DoModal(Text(L"cover"));
    gDialogMgr.OnDialogFinished(gDialogMgr.Top());
    // Closing "cover" leaves the screen and "first". The next finish pops "first" and its callback
    // pushes "second", so the count is 2 again, with a different dialog on top.
    ASSERT_EQ(scene->SubviewCount(), 2u);
    gDialogMgr.OnDialogFinished(gDialogMgr.Top());
    ASSERT_EQ(scene->SubviewCount(), 2u);
    EXPECT_EQ(scene->Subviews()[1].zOrder, 5);
    auto* dim = dynamic_cast<engine::LayerColor*>(scene->ChildByTag(4));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->GetZOrder(), 4);
    // Two dialogs were open at one time, so this also checks that no higher dimming layer is left
    // behind once a single dialog remains.
    EXPECT_EQ(scene->ChildByTag(6), nullptr);
    auto* top = dynamic_cast<TextView*>(scene->TopController());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(static_cast<DialogController_Text*>(top->Model())->Title().toUTF().Std(), "second");
}

TEST_F(Dialogs, ADialogBelowTheTopCannotBeFinished) {
    DialogController* first = gDialogMgr.DoModal(Text(L"first"), MakeProbe("first"));
    gDialogMgr.DoModal(Text(L"second"));
    // Finish is called on the lower view directly, past the touch handling that would normally
    // keep input from it. The request must be dropped: three subviews remain, the screen and two
    // dialogs, and no callback fires.
    static_cast<DialogViewController*>(views.ViewOf(*first))->Finish();
    EXPECT_EQ(scene->SubviewCount(), 3u);
    EXPECT_TRUE(journal().empty());
}

TEST_F(Dialogs, ADialogWithoutAViewClosesUnansweredOneFrameLater) {
    testing_support::LogCapture log;
    // The test bed's presenter has no view for this dialog type. The model is still accepted, so
    // the rules get their callback through the usual path, though with no answer.
    gDialogMgr.DoModal(std::make_unique<DialogController_YesNo>(L"title", L"question"), MakeProbe("yes/no"));
    EXPECT_EQ(log.CountExact(logkit::LEVEL_ERROR, "vd",
                             "no view for the dialog \"YesNo: title / question\": it closes unanswered"),
              1u)
        << log.Dump();
    EXPECT_EQ(scene->SubviewCount(), 1u);
    // The model stays open until the frame step, so the caller of DoModal gets control back before
    // its callback fires.
    EXPECT_FALSE(gDialogMgr.IsEmpty());
    EXPECT_TRUE(journal().empty());
    Frame();
    EXPECT_EQ(journal(), (Journal{"yes/no fired: result -1, views 1, empty yes"}));
    // The presenter must also forget the dialog once it has closed, or it would try to close it
    // again in a later frame.
    EXPECT_EQ(views.UnshownCount(), 0u);
}

TEST_F(Dialogs, AnUnshownDialogWaitsUntilTheDialogsAboveItHaveClosed) {
    testing_support::LogCapture log;
    // The chest dialog has no view either, so it sits in the manager's stack without adding a
    // subview.
    gDialogMgr.DoModal(std::make_unique<DialogController_Chest>(10, 20), MakeProbe("chest"));
    gDialogMgr.DoModal(Text(L"above"), MakeProbe("above"));
    // The frame would close the chest if it were on top, but "above" covers it and dialogs finish
    // from the top down, so nothing happens yet.
    Frame();
    EXPECT_TRUE(journal().empty());
    gDialogMgr.OnDialogFinished(gDialogMgr.Top());
    // The manager is not empty here because the chest is still open below; the single view is the
    // screen.
    EXPECT_EQ(journal(), (Journal{"above fired: result -1, views 1, empty no"}));
    Frame();
    EXPECT_EQ(journal(),
              (Journal{"above fired: result -1, views 1, empty no", "chest fired: result -1, views 1, empty yes"}));

    // One opened by such a dialog's callback waits for the next frame.
    journal().clear();
    // The callback opens another dialog without a view while the frame's closing pass is under
    // way. Leaving that one for the next frame keeps a chain of such dialogs from running through
    // in a single step.
    gDialogMgr.DoModal(std::make_unique<DialogController_Chest>(1, 2), MakeProbe("again", [&](DialogController*) {
                           gDialogMgr.DoModal(std::make_unique<DialogController_Chest>(3, 4), MakeProbe("next"));
                       }));
    Frame();
    EXPECT_EQ(journal(), (Journal{"again fired: result -1, views 1, empty yes"}));
    Frame();
    EXPECT_EQ(journal().size(), 2u);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

TEST_F(Dialogs, ASceneWithoutAModalStackShowsNoDialogAndIsEmpty) {
    testing_support::LogCapture log;
    // This scene type has no stack of subviews, so RunningScene gives null and the probe below
    // writes 0 views.
    RefPtr<RotatableScene> loading = MakeRef<RotatableScene>();
    Run(loading.Get());
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(DialogViews::RunningScene(), nullptr);
    gDialogMgr.DoModal(Text(L"early"), MakeProbe("early"));
    EXPECT_EQ(log.CountContaining("the running scene cannot show the dialog \"Text: early / text\""), 1u) << log.Dump();
    Frame();
    EXPECT_EQ(journal(), (Journal{"early fired: result -1, views 0, empty yes"}));
    // The scene operations have nothing to act on.
    DialogViews::OnTopDialogClicked();
    DialogViews::ReloadAllViews();
    DialogViews::CleanupView(screen);
    DialogViews::ReloadView(screen);
    // The one reload is SetUp's own ReloadNode call. The calls above must not reach the screen,
    // since its scene is no longer the running one.
    EXPECT_EQ(screen->reloads, 1);
    EXPECT_EQ(screen->cleanups, 0);
}

TEST_F(Dialogs, ClearingTheStackFreesTheDialogsAndTheirCallbacksUnfired) {
    // A view pushed on its own, with no dialog behind it, below two dialogs.
    RefPtr<TestView> loose = MakeRef<TestView>("loose");
    RefPtr<engine::Layer> layer = loose->ReloadNode();
    scene->PushSubview(layer.Get(), loose.Get());
    gDialogMgr.DoModal(Text(L"first"), MakeProbe("first"));
    gDialogMgr.DoModal(Text(L"second"), MakeProbe("second"));
    // The screen, the loose view and the two dialogs.
    ASSERT_EQ(scene->SubviewCount(), 4u);

    testing_support::LogCapture log;
    // Takes down everything above the screen. The dialogs' models have to go with their views, and
    // their callbacks are freed without firing because nobody answered.
    scene->CloseModalViews();
    EXPECT_EQ(scene->SubviewCount(), 1u);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(deaths, 2) << "both callbacks freed";
    EXPECT_EQ(journal(), (Journal{"loose enter", "loose exit", "loose cleanup"})) << "no callback fired";
    EXPECT_TRUE(screen->Layer()->TakesTouches());
    EXPECT_EQ(scene->Children().size(), 2u) << "the screen and the cover";
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();

    // With only the screen left there is nothing to close, and dialogs elsewhere stay.
    RefPtr<SceneWithSubviews> other = MakeRef<SceneWithSubviews>();
    Run(other.Get());
    gDialogMgr.DoModal(std::make_unique<DialogController_Chest>(1, 2));
    // This scene has left the screen and the chest was opened while the other one ran, so clearing
    // here must not touch the manager's dialogs.
    scene->CloseModalViews();
    EXPECT_FALSE(gDialogMgr.IsEmpty());
}

TEST_F(Dialogs, ADialogClosedUnderAViewOfItsOwnIsReported) {
    gDialogMgr.DoModal(Text(L"first"));
    RefPtr<TestView> loose = MakeRef<TestView>("loose");
    RefPtr<engine::Layer> layer = loose->ReloadNode();
    scene->PushSubview(layer.Get(), loose.Get());
    testing_support::LogCapture log;
    // The loose view is on top, so popping would remove the wrong view. The model is closed, the
    // mismatch is logged, and all three subviews stay: the screen, the dialog's view and the loose
    // one.
    gDialogMgr.CloseAll();
    EXPECT_EQ(log.CountContaining("the dialog \"Text: first / text\" closed while its view was not on top"), 1u)
        << log.Dump();
    EXPECT_EQ(scene->SubviewCount(), 3u);
}

TEST_F(Dialogs, TheSceneOperationsActOnTheRunningScene) {
    DialogController* model = gDialogMgr.DoModal(Text(L"first"));
    DialogViewController* view = views.ViewOf(*model);
    engine::Layer* before = scene->Subviews()[1].layer.Get();
    DialogViews::CleanupView(view);
    // Cleaning up drops the layer but keeps the subview's entry, so a reload can put a new layer
    // in the same place.
    EXPECT_EQ(scene->Subviews()[1].layer, nullptr);
    DialogViews::ReloadView(view);
    ASSERT_NE(scene->Subviews()[1].layer, nullptr);
    EXPECT_NE(scene->Subviews()[1].layer.Get(), before);
    DialogViews::ReloadAllViews();
    // One reload comes from SetUp and one from ReloadAllViews; reloading the dialog's view on its
    // own left the screen alone.
    EXPECT_EQ(screen->reloads, 2);

    // A top view that is no dialog's hears no empty-space tap.
    RefPtr<TestView> plain = MakeRef<TestView>("plain");
    RefPtr<engine::Layer> layer = plain->ReloadNode();
    scene->PushSubview(layer.Get(), plain.Get());
    journal().clear();
    DialogViews::OnTopDialogClicked();
    EXPECT_TRUE(journal().empty());
    // With the plain view gone the dialog is on top again, and the same call that was ignored
    // before now reaches it.
    scene->PopSubview();
    DialogViews::OnTopDialogClicked();
    EXPECT_EQ(journal(), (Journal{"plain exit", "plain cleanup", "first empty space"}));
}

TEST_F(Dialogs, UninstallingClosesTheShownDialogsAndRestoresThePreviousPresenter) {
    // A second presenter installed over the fixture's one. It needs its own registration for text
    // dialogs, as the views known to the outer presenter are not consulted.
    DialogViews inner;
    inner.AddView<DialogController_Text, TextView>();
    inner.Install();
    EXPECT_EQ(gDialogMgr.Presenter(), &inner);
    gDialogMgr.DoModal(Text(L"first"), MakeProbe("first"));
    ASSERT_EQ(scene->SubviewCount(), 2u);
    // Dialogs shown by this presenter must close before it steps down, since their views belong to
    // it. Their callbacks are freed, not fired: one death and an empty journal.
    inner.Uninstall();
    EXPECT_EQ(gDialogMgr.Presenter(), &views);
    EXPECT_EQ(scene->SubviewCount(), 1u);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(journal().empty());
}

// An engine object that answers dialogs.
class Answerer : public engine::Object {
public:
    explicit Answerer(int* deaths) : m_deaths(deaths) {}
    ~Answerer() override { ++*m_deaths; }
    // Reads the result while the callback is firing, when the dialog still exists; just the number
    // is kept.
    void OnAnswer(DialogController* dialog) { answers.push_back(dialog->Result()); }
    std::vector<int> answers;

private:
    int* m_deaths;
};

TEST_F(Dialogs, ACallbackOnATargetHoldsItUntilItFiresOrIsFreed) {
    int gone = 0;
    RefPtr<Answerer> target = MakeRef<Answerer>(&gone);
    DialogController* model = DoModal(Text(L"first"), target.Get(), &Answerer::OnAnswer);
    model->SetResult(0);
    Answerer* raw = target.Get();
    // From here on the callback holds the last reference, so the target lives exactly as long as
    // the callback keeps it.
    target.Reset();
    EXPECT_EQ(gone, 0);
    gDialogMgr.OnDialogFinished(model);
    EXPECT_EQ(gone, 1) << "let go when it fired";

    // Freed unfired, it lets its target go too.
    RefPtr<Answerer> other = MakeRef<Answerer>(&gone);
    DoModal(Text(L"second"), other.Get(), &Answerer::OnAnswer);
    // One reference is the test's own and the other is the callback's; closing unfired must bring
    // the count back to 1.
    EXPECT_EQ(other->RetainCount(), 2u);
    gDialogMgr.CloseAll();
    EXPECT_EQ(other->RetainCount(), 1u);
    EXPECT_TRUE(other->answers.empty());
    (void)raw;

    // A null target makes a callback that does nothing.
    DialogController* plain = DoModal<Answerer>(Text(L"third"), nullptr, &Answerer::OnAnswer);
    gDialogMgr.OnDialogFinished(plain);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

}  // namespace

// A battle's clean-up pops the battle scene and then opens the hero's level-up: the
// pop takes effect at the next frame step, so the dialog must go on the scene below.
TEST_F(Dialogs, ADialogOpenedWhileASceneChangeIsPendingGoesOnTheSceneAboutToRun) {
    RefPtr<SceneWithSubviews> battle = MakeRef<SceneWithSubviews>();
    RefPtr<TestView> field = MakeRef<TestView>("battle", engine::Size{800, 600});
    RefPtr<engine::Layer> layer = field->ReloadNode();
    battle->PushSubview(layer.Get(), field.Get());
    engine::Director::Instance().PushScene(battle.Get());
    // A pushed scene starts running at the frame step, so the step is needed before the battle
    // counts as the running scene.
    Frame();
    ASSERT_EQ(engine::Director::Instance().RunningScene(), battle.Get());

    // The pop is only requested here. Until the next frame the battle is still the running scene,
    // and a dialog placed on it would vanish with it.
    engine::Director::Instance().PopScene();
    journal().clear();
    DialogController* model = gDialogMgr.DoModal(Text(L"level up"), MakeProbe("level up"));
    EXPECT_EQ(battle->SubviewCount(), 1u) << "not on the leaving scene";
    ASSERT_EQ(scene->SubviewCount(), 2u);
    EXPECT_EQ(views.ViewOf(*model), scene->TopController());

    // The map screen runs again and the dialog is still open on it, answering taps.
    Frame();
    ASSERT_EQ(engine::Director::Instance().RunningScene(), scene.Get());
    EXPECT_EQ(gDialogMgr.Top(), model);
    EXPECT_EQ(scene->SubviewCount(), 2u);
    Tap(400, 300);
    EXPECT_EQ(journal(), (Journal{"level up empty space"}));

    // With no change pending, the running scene takes it as before.
    gDialogMgr.DoModal(Text(L"second"));
    EXPECT_EQ(scene->SubviewCount(), 3u);
}
