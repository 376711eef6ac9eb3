// The army room and the split dialog answered by tapping their bundled layouts, and
// the army room opened by the rules: a hero with a full army taking a willing guard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArmyTestBed.h"
#include "objects/MapGuard.h"
#include "ui/ArmyroomDialog.h"
#include "ui/CreatInfoDialog.h"
#include "ui/SplitArmyDialog.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::MakeMenuHandler;

constexpr CREATURE_TYPE P = CREAT_PEASANT;

// Six stacks of six different creatures.
void FillArmy(iHero* hero) {
    // Slot n gets n + 1 creatures of type CREAT_ARCHER + n, so slot 2 holds 3 and slot 5 holds 6.
    // The tests below expect these counts, and no slot is left free for a newcomer.
    iArmy army;
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot)
        army[slot] = iCreatGroup(static_cast<CREATURE_TYPE>(CREAT_ARCHER + slot), static_cast<int32_t>(slot + 1));
    hero->SetArmy(army);
}

// Opens the army room over the test bed's hero and keeps what it closed with, so a test can tap
// the view and then compare the answer.
class Armyroom : public ArmyUiTest {
protected:
    DialogView_Armyroom* Open(const iCreatGroup& newcomer) {
        // The manager takes the controller over; the pointer it returns is kept only to check
        // which dialog is on top.
        model = gDialogMgr.DoModal(std::make_unique<DialogController_Armyroom>(hero, newcomer),
                                   std::make_unique<Callback>([this](DialogController* dialog) {
                                       // The result and value are copied out here because the
                                       // tests look at them once the dialog has closed.
                                       closedWith = {dialog->Result(), dialog->Value()};
                                   }));
        return Shown<DialogView_Armyroom>();
    }
    void TapOk(DialogView_Armyroom* view) { Tap(view->OkButton()); }

    DialogController* model = nullptr;
    // No test expects -2, so a callback that did not run cannot pass for an answer.
    std::pair<int, int> closedWith{-2, -2};
};

TEST_F(Armyroom, ShowsTheArmyAndTheNewcomerWithOkDisabled) {
    FillArmy(hero);
    DialogView_Armyroom* view = Open(iCreatGroup(P, 7));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Army(), nullptr);
    ASSERT_NE(view->NewcomerCell(), nullptr);
    ASSERT_NE(view->OkButton(), nullptr);
    EXPECT_EQ(view->Army()->Owner(), hero);
    // The strip serves for choosing a stack here, so moving stacks about must be off.
    EXPECT_FALSE(view->Army()->MoveAllowed());
    for (int i = 0; i < SingleGarrisonUILayer::kCells; ++i) EXPECT_TRUE(view->Army()->Cell(i)->IsBig()) << i;
    // Slot 5 was filled with 5 + 1 creatures.
    EXPECT_EQ(view->Army()->Cell(5)->QtyLabel()->GetString(), "6");
    EXPECT_EQ(view->NewcomerCell()->Creature(), P);
    EXPECT_EQ(view->NewcomerCell()->QtyLabel()->GetString(), "7");
    EXPECT_TRUE(view->NewcomerCell()->IsBig());
    // The expected text is built from the same text table and format as the dialog's, so a
    // reworded message does not break the test.
    EXPECT_EQ(view->TextLabel()->GetString(),
              iFormat(gTextMgr[L"MAKE_ROOM_MESSAGE"].CStr(), gTextMgr.GetCreatureName(P, 3)).toUTF().Std());
    EXPECT_EQ(view->TitleLabel()->GetString(), gTextMgr[L"ARMYROOM_TITLE"].toUTF().Std()) << "the layout's title";
    EXPECT_FALSE(view->OkButton()->IsEnabled());
    // With neither side selected there is no choice to report, so the tap must leave the dialog
    // open.
    TapOk(view);
    EXPECT_EQ(gDialogMgr.Top(), model) << "a disabled OK answers nothing";
}

TEST_F(Armyroom, OkReportsTheChoiceAndOneSideUnselectsTheOther) {
    struct Case {
        const char* what;
        std::vector<int> taps;  // 0..5 an army cell, 6 the newcomer
        // The value the dialog closes with is the number of the last cell tapped, in the same
        // numbering as taps.
        int value;
    };
    // Neighbouring cases end in different values (6, 2, 4, 6, 3), so an answer left in closedWith
    // by the case before cannot satisfy the next one.
    const std::vector<Case> cases = {
        {"the newcomer", {6}, 6},
        {"an army stack", {2}, 2},
        {"the newcomer, then an army stack", {6, 4}, 4},
        {"an army stack, then the newcomer", {1, 6}, 6},
        {"one army stack, then another", {1, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillArmy(hero);
        DialogView_Armyroom* view = Open(iCreatGroup(P, 7));
        ASSERT_NE(view, nullptr);
        for (int tap : c.taps) Tap(tap == 6 ? view->NewcomerCell()->Button() : view->Army()->Cell(tap)->Button());
        // Exactly one side may hold the selection. After taps 6 and 4 the newcomer is unselected
        // and the army's index is 4; after 1 and 6 the army's index is back to -1.
        const bool newcomer = c.value == 6;
        EXPECT_EQ(view->NewcomerCell()->selected(), newcomer);
        EXPECT_EQ(view->Army()->SelectedIndex(), newcomer ? -1 : c.value);
        EXPECT_TRUE(view->OkButton()->IsEnabled());
        TapOk(view);
        EXPECT_TRUE(gDialogMgr.IsEmpty());
        // 1 is the result of OK, paired with the cell that was chosen.
        EXPECT_EQ(closedWith, std::make_pair(1, c.value));
    }
}

TEST_F(Armyroom, UnselectingTheNewcomerDisablesOkAgain) {
    FillArmy(hero);
    DialogView_Armyroom* view = Open(iCreatGroup(P, 7));
    ASSERT_NE(view, nullptr);
    // A tap toggles the cell: the first selects it and enables OK, the second takes both back.
    Tap(view->NewcomerCell()->Button());
    EXPECT_TRUE(view->OkButton()->IsEnabled());
    Tap(view->NewcomerCell()->Button());
    EXPECT_FALSE(view->NewcomerCell()->selected());
    EXPECT_FALSE(view->OkButton()->IsEnabled());
}

TEST_F(Armyroom, ADoubleTapShowsTheNewcomerAloneWithNothingToDo) {
    FillArmy(hero);
    DialogView_Armyroom* view = Open(iCreatGroup(P, 7));
    ASSERT_NE(view, nullptr);
    DoubleTap(view->NewcomerCell()->Button());
    // The cast fails with null if the double tap left the army room on top, and the assertion
    // below then stops the test before info is used.
    auto* info = dynamic_cast<DialogController_CreatInfo*>(gDialogMgr.Top());
    ASSERT_NE(info, nullptr);
    // The newcomer is in no army yet, so its screen has neither an owner nor a slot, and
    // dismissing or splitting has nothing to act on.
    EXPECT_EQ(info->Owner(), nullptr);
    EXPECT_EQ(info->Slot(), -1);
    EXPECT_FALSE(info->DismissAllowed());
    EXPECT_EQ(info->Group(), iCreatGroup(P, 7));
    auto* screen = Shown<CreatInfoScreenUIController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->DismissButton()->IsEnabled());
    EXPECT_FALSE(screen->SplitButton()->IsEnabled());
    EXPECT_EQ(screen->Panel()->Creature(), P);
    EXPECT_EQ(screen->Panel()->Count(), 7);

    // An army stack's screen from the strip: full army, nothing to dismiss or split.
    gDialogMgr.OnDialogFinished(info);
    // The creature screen has been finished by now, which puts the army room back on top. Its view
    // is still the one opened at the start, while info must not be used any more.
    DoubleTap(view->Army()->Cell(3)->Button());
    screen = Shown<CreatInfoScreenUIController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->DismissButton()->IsEnabled());
    EXPECT_FALSE(screen->SplitButton()->IsEnabled());
}

// The rules open the army room when a willing guard meets a hero with no free slot;
// the tap decides which stack stays behind.
TEST_F(Armyroom, AHeroTakingAWillingGuardWithAFullArmyKeepsWhatTheTapChose) {
    // One pass of the whole chain for each choice: the guard offers to join, the offer is
    // accepted, the army room opens and its answer changes the hero's army.
    struct Case {
        const char* what;
        int tap;
        // What slot 2 holds at the end. Tapping cell 2 replaces its three creatures with the
        // guard's two peasants; tapping 6 leaves FillArmy's stack of 2 + 1 there.
        iCreatGroup slot2;
    };
    const std::vector<Case> cases = {
        {"an army stack gives way", 2, iCreatGroup(P, 2)},
        {"the newcomers are turned away", 6, iCreatGroup(static_cast<CREATURE_TYPE>(CREAT_ARCHER + 2), 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillArmy(hero);
        // A copy taken before the guard acts, to compare the untouched slots with.
        const iArmy before = hero->Army();
        // Each case needs a guard of its own. Its two peasants are the newcomers that the expected
        // slot counts on.
        iMapGuard* guard =
            game.World().AddMapGuard(std::make_unique<iMapGuard>(iPoint{4, 4}, P, 2, 0, GDISP_COMPLIANT, false, false));
        // Far stronger than the guard: it offers to join.
        testing_support::SetCreature(P, {.power = 1});
        // The creature row has to be set before this call, since the guard's reaction depends on
        // how the hero's strength compares with its own.
        guard->Activate(hero, true, true);
        auto* offer = Shown<DialogView_YesNo>();
        ASSERT_NE(offer, nullptr) << "the guard offers to join";
        Tap(ui_testbed::ItemWithHandler(offer->Panel(), MakeMenuHandler(&DialogView_YesNo::onYes)));
        auto* room = Shown<DialogView_Armyroom>();
        ASSERT_NE(room, nullptr) << "no room: the army room opens";
        EXPECT_EQ(room->NewcomerCell()->Creature(), P);
        // The choice must come before OK, which stays disabled until a cell is selected.
        Tap(c.tap == 6 ? room->NewcomerCell()->Button() : room->Army()->Cell(c.tap)->Button());
        Tap(room->OkButton());
        EXPECT_TRUE(gDialogMgr.IsEmpty());
        EXPECT_EQ(hero->Army().At(2), c.slot2);
        // Whichever way the tap went, only slot 2 may differ from the army before the meeting.
        for (uint32_t slot : {0u, 1u, 3u, 4u, 5u}) EXPECT_EQ(hero->Army().At(slot), before.At(slot)) << slot;
    }
}

// The split dialog's counterpart of the fixture above. It keeps the controller by its own type,
// and the closing value is the amount that goes to the second cell.
class SplitDialog : public ArmyUiTest {
protected:
    DialogView_Splitarmy* Open(CREATURE_TYPE type, int total, int start) {
        // The downcast holds because the controller handed over on the next line is of this very
        // type.
        model = static_cast<DialogController_Splitarmy*>(
            gDialogMgr.DoModal(std::make_unique<DialogController_Splitarmy>(type, total, start),
                               std::make_unique<Callback>([this](DialogController* dialog) {
                                   closedWith = {dialog->Result(), dialog->Value()};
                               })));
        return Shown<DialogView_Splitarmy>();
    }
    DialogController_Splitarmy* model = nullptr;
    std::pair<int, int> closedWith{-2, -2};
};

TEST_F(SplitDialog, TheCellsShowWhatEachWouldHoldAsTheSliderMoves) {
    // Ten peasants with none split off yet, so the first cell starts at 10 and the second at 0.
    DialogView_Splitarmy* view = Open(P, 10, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleLabel()->GetString(),
              iFormat(L"%s %s", gTextMgr[L"SPLIT"], gTextMgr.GetCreatureName(P, 3)).toUTF().Std());
    for (GarrisonCellUILayer* cell : {view->FirstCell(), view->SecondCell()}) {
        EXPECT_EQ(cell->Creature(), P);
        EXPECT_EQ(cell->GetDisplayStyle(), GarrisonCellUILayer::DS_UNIT);
        EXPECT_FLOAT_EQ(cell->CellScale(), 0.5f) << "no retina screen";
    }
    EXPECT_EQ(view->FirstCell()->QtyLabel()->GetString(), "10");
    EXPECT_EQ(view->SecondCell()->QtyLabel()->GetString(), "0");
    // The slider's value is the second cell's count and the first shows the rest: two presses give
    // 2 and 10 - 2 = 8.
    Tap(view->Slider()->UpButton());
    Tap(view->Slider()->UpButton());
    EXPECT_EQ(view->FirstCell()->QtyLabel()->GetString(), "8");
    EXPECT_EQ(view->SecondCell()->QtyLabel()->GetString(), "2");
    Tap(ui_testbed::ItemWithHandler(view->Panel(), MakeMenuHandler(&DialogView_Splitarmy::onOk)));
    // OK reports the slider's 2, not the 8 that stay behind.
    EXPECT_EQ(closedWith, std::make_pair(1, 2));
}

TEST_F(SplitDialog, AStackOfOneOffersNoneOrOne) {
    DialogView_Splitarmy* view = Open(P, 1, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Slider()->Min(), 0);
    EXPECT_EQ(view->Slider()->Max(), 1);
    // Three presses on a range of 0 to 1 show that the slider stops at its maximum: the cells end
    // at 1 and 0, never at 3 and -2.
    for (int press = 0; press < 3; ++press) Tap(view->Slider()->UpButton());
    EXPECT_EQ(view->SecondCell()->QtyLabel()->GetString(), "1");
    EXPECT_EQ(view->FirstCell()->QtyLabel()->GetString(), "0");
    Tap(ui_testbed::ItemWithHandler(view->Panel(), MakeMenuHandler(&DialogView_Splitarmy::onOk)));
    EXPECT_EQ(closedWith, std::make_pair(1, 1));
}

TEST_F(SplitDialog, ARebuiltViewKeepsTheAmount) {
    DialogView_Splitarmy* view = Open(P, 9, 4);
    ASSERT_NE(view, nullptr);
    // Moves the amount from its start of 4 to 5, so a rebuilt view that fell back to the start
    // value would be noticed.
    Tap(view->Slider()->UpButton());
    DialogViews::ReloadAllViews();
    // The reload replaces the views, so the old pointer is dropped and the new view looked up. The
    // amount survives because it lives in the controller: 5 in the second cell and 9 - 5 = 4 in
    // the first.
    view = Shown<DialogView_Splitarmy>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Slider()->Value(), 5);
    EXPECT_EQ(view->SecondCell()->QtyLabel()->GetString(), "5");
    EXPECT_EQ(view->FirstCell()->QtyLabel()->GetString(), "4");
    // A tap outside does nothing.
    DialogViews::OnTopDialogClicked();
    // The controller is still on top, so neither the reload nor the tap outside closed the dialog.
    EXPECT_EQ(gDialogMgr.Top(), model);
}

}  // namespace
