// The dialog protocol: dialogs stack, close only from the top, and fire their
// callbacks once each, in queue order, after the pop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/GameState.h"
#include "support/ScriptedDialogs.h"

namespace {

using testing_support::ScriptedDialogs;
using Lines = std::vector<std::string>;

// The tests drive the global dialog manager, mostly through a ScriptedDialogs object that answers
// the top dialog, and compare the lines the callbacks left in fired. The manager outlives each
// test, so the state is reset before and after it.
class DialogProtocol : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    // A callback that records its name, the words of the dialog it fired with and
    // whether the stack was empty at that moment.
    std::unique_ptr<Callback> Recorder(const std::string& name) {
        return std::make_unique<Callback>([this, name](DialogController* dialog) {
            std::string line = name;
            // A callback can be fired with a null dialog, as the sequence test does through Fire,
            // so result and value are read only when there is one. Result 1 with value 4 gives
            // "second 1/4".
            if (dialog)
                line += " " + std::to_string(dialog->Result()) + "/" + std::to_string(dialog->Value());
            else
                line += " no dialog";
            // Read at the moment of firing: the word appears only if the pop has already happened
            // and no other dialog is open, which is how the tests prove that the pop comes first.
            if (gDialogMgr.IsEmpty()) line += " empty";
            fired.push_back(line);
        });
    }
    static std::unique_ptr<DialogController> Text(const wchar_t* title) {
        return std::make_unique<DialogController_Text>(title, L"text");
    }

    // Recorders write here through the captured fixture, so no callback may fire after the fixture
    // is gone; the reset in TearDown runs while it still exists.
    Lines fired;
};

TEST_F(DialogProtocol, OpensOnTopAndClosesOnlyTheTopDialog) {
    ScriptedDialogs dialogs;
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    DialogController* first = gDialogMgr.DoModal(Text(L"first"), Recorder("first"));
    DialogController* second = gDialogMgr.DoModal(Text(L"second"), Recorder("second"));
    EXPECT_FALSE(gDialogMgr.IsEmpty());
    EXPECT_EQ(gDialogMgr.Top(), second);
    EXPECT_EQ(dialogs.Opened(), (Lines{"Text: first / text", "Text: second / text"}));

    // Below the top, not open, or null: nothing closes, nothing fires.
    gDialogMgr.OnDialogFinished(first);
    // This dialog lives in the test's own frame and was not given to the manager, which must
    // therefore neither close nor free it.
    DialogController_Text stray(L"stray", L"");
    gDialogMgr.OnDialogFinished(&stray);
    gDialogMgr.OnDialogFinished(nullptr);
    EXPECT_EQ(gDialogMgr.OpenCount(), 2u);
    EXPECT_TRUE(fired.empty());

    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES, 4));
    EXPECT_EQ(gDialogMgr.Top(), first);
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_NO, 0));
    // RESULT_YES prints as 1 and RESULT_NO as 0. The second dialog's callback runs while the first
    // is still open, so only the last line ends in "empty".
    EXPECT_EQ(fired, (Lines{"second 1/4", "first 0/0 empty"}));
    EXPECT_EQ(dialogs.ClosedCount(), 2u);
    EXPECT_FALSE(dialogs.Answer(1)) << "nothing is open";
}

TEST_F(DialogProtocol, CallbacksFireOnceInQueueOrderAndSeeTheDialogClosed) {
    ScriptedDialogs dialogs;
    DialogController* dialog = gDialogMgr.DoModal(Text(L"one"), Recorder("modal"));
    dialog->AddCallback(Recorder("appended"));
    // One that queues another on its own dialog while the queue runs: it fires in the same run.
    dialog->AddCallback(std::make_unique<Callback>([this](DialogController* d) {
        fired.push_back("queuer");
        // This grows the queue while it is being run, so a run over a count taken beforehand would
        // leave the new callback unfired.
        d->AddCallback(Recorder("late"));
    }));
    EXPECT_EQ(dialog->Result(), DialogController::kNoResult);
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_AUTO, 2));
    // RESULT_AUTO prints as 3. The queuer writes its bare name because it is not a Recorder, and
    // the late one comes last since it was queued behind the others.
    EXPECT_EQ(fired, (Lines{"modal 3/2 empty", "appended 3/2 empty", "queuer", "late 3/2 empty"}));
}

TEST_F(DialogProtocol, ACallbackThatOpensADialogOpensItOnTheStackLeftByThePop) {
    ScriptedDialogs dialogs;
    gDialogMgr.DoModal(Text(L"screen"));
    gDialogMgr.DoModal(Text(L"question"), std::make_unique<Callback>([this](DialogController*) {
                           // The question is popped before its callback runs, so the count is 1,
                           // the screen alone; opening the follow-up then makes it 2.
                           fired.push_back("open count " + std::to_string(gDialogMgr.OpenCount()));
                           gDialogMgr.DoModal(Text(L"follow-up"), Recorder("follow-up"));
                       }));
    ASSERT_TRUE(dialogs.Answer(1));
    EXPECT_EQ(fired, (Lines{"open count 1"}));
    ASSERT_EQ(gDialogMgr.OpenCount(), 2u);
    EXPECT_EQ(dialogs.Opened().back(), "Text: follow-up / text");
    ASSERT_TRUE(dialogs.Answer(1, 7));
    EXPECT_EQ(fired, (Lines{"open count 1", "follow-up 1/7"}));
}

TEST_F(DialogProtocol, ADialogWithoutCallbackClosesNormally) {
    ScriptedDialogs dialogs;
    gDialogMgr.DoModal(Text(L"plain"));
    // A Callback built without a function is accepted as well, and closing its dialog must not try
    // to call through it.
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(L"target-less", L""), std::make_unique<Callback>());
    EXPECT_TRUE(dialogs.Answer(1));
    EXPECT_TRUE(dialogs.Answer(1));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    // Opening a null dialog returns null, leaves the stack as it was and does not fire the
    // recorder passed with it.
    EXPECT_EQ(gDialogMgr.DoModal(nullptr, Recorder("never")), nullptr);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_TRUE(fired.empty());
}

TEST_F(DialogProtocol, ASequenceFiresItsTwoCallbacksOnceEachInOrder) {
    ScriptedDialogs dialogs;
    // DoModal receives the sequence as one callback, yet both parts see the same dialog and so
    // record the same 1/3.
    gDialogMgr.DoModal(Text(L"seq"), gCallbackMgr.CallbackSequence(Recorder("a"), Recorder("b")));
    ASSERT_TRUE(dialogs.Answer(1, 3));
    EXPECT_EQ(fired, (Lines{"a 1/3 empty", "b 1/3 empty"}));

    // Without a dialog, as when an operation completes at once.
    fired.clear();
    // Sequences can be nested, and a null second part just ends the chain: x fires, then the inner
    // sequence fires y and nothing follows.
    Fire(gCallbackMgr.CallbackSequence(Recorder("x"), gCallbackMgr.CallbackSequence(Recorder("y"), nullptr)), nullptr);
    EXPECT_EQ(fired, (Lines{"x no dialog empty", "y no dialog empty"}));
}

TEST_F(DialogProtocol, ADialogThatEndsItselfClosesUnderTheDialogsAboveIt) {
    ScriptedDialogs dialogs;
    DialogController* first = gDialogMgr.DoModal(Text(L"first"), Recorder("first"));
    DialogController* middle = gDialogMgr.DoModal(Text(L"middle"), Recorder("middle"));
    DialogController* top = gDialogMgr.DoModal(Text(L"top"), Recorder("top"));
    gDialogMgr.CloseDialog(middle);
    // Nobody answered this dialog, so it carries result -1 and value 0; two others are still open,
    // hence no "empty".
    EXPECT_EQ(fired, Lines{"middle -1/0"});
    EXPECT_EQ(dialogs.ClosedCount(), 1u);
    ASSERT_EQ(gDialogMgr.OpenCount(), 2u);
    EXPECT_EQ(gDialogMgr.Top(), top);
    // A dialog not open (any more), or none: nothing.
    gDialogMgr.CloseDialog(middle);
    gDialogMgr.CloseDialog(nullptr);
    EXPECT_EQ(gDialogMgr.OpenCount(), 2u);
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES, 1));
    EXPECT_EQ(gDialogMgr.Top(), first);
}

TEST_F(DialogProtocol, ClosingEverythingFiresNothingAndTellsThePresenter) {
    ScriptedDialogs dialogs;
    gDialogMgr.DoModal(Text(L"a"), Recorder("a"));
    gDialogMgr.DoModal(Text(L"b"), Recorder("b"));
    gDialogMgr.CloseAll();
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(dialogs.ClosedCount(), 2u);
    // CloseDialog fires the callbacks of the dialog it closes, but CloseAll drops them unfired,
    // although the presenter still hears of both closings.
    EXPECT_TRUE(fired.empty());
    // The game state reset closes dialogs left open too (LeakSanitizer checks the frees).
    gDialogMgr.DoModal(Text(L"left open"), Recorder("left"));
    ResetGameState();
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_TRUE(fired.empty());
}

TEST_F(DialogProtocol, KindsAreToldApartByTheirExactType) {
    ScriptedDialogs dialogs;
    gDialogMgr.DoModal(std::make_unique<DialogController_YesNo>(L"Take it?", L"A chest", L"icons/chest.png"));
    ASSERT_NE(dialogs.TopAs<DialogController_YesNo>(), nullptr);
    EXPECT_EQ(dialogs.TopAs<DialogController>(), nullptr) << "the base is not the exact type";
    EXPECT_EQ(dialogs.TopAs<DialogController_Text>(), nullptr);
    EXPECT_EQ(dialogs.TopAs<DialogController_YesNo>()->Icon(), L"icons/chest.png");
    gDialogMgr.DoModal(std::make_unique<DialogController_Chest>(1500, 1200));
    gDialogMgr.DoModal(std::make_unique<DialogController_Pursue>(iCreatGroup(CREAT_PEASANT, 12)));
    // The descriptions carry the constructor arguments: 1500 and 1200 for the chest, and 12 of
    // CREAT_PEASANT, which prints as creature 0.
    EXPECT_EQ(dialogs.Opened(),
              (Lines{"YesNo: Take it? / A chest", "Chest: 1500 gold or 1200 experience", "Pursue: 12 of creature 0"}));
}

}  // namespace
