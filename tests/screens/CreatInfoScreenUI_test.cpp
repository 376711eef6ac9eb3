// The creature information screen on its bundled layout: which of its buttons work for
// which army, dismissing after the question, splitting into a free slot (never losing
// a creature), and closing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/ArmyTestBed.h"
#include "screens/CreatInfoScreenUI.h"
#include "support/LogCapture.h"
#include "ui/SplitArmyDialog.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::MakeMenuHandler;

// Opens the creature information screen on one army slot and checks what its buttons do to that
// army. The fixture opens the dialog through the manager, keeps a plain pointer to its model and
// counts how often the opener's callback runs. Tests then tap real buttons, answer the question or
// the split dialog that appears on top, and compare the army slots, the dialog stack and the
// callback count. A second fixture adds the steps that answer a split.
constexpr CREATURE_TYPE P = CREAT_PEASANT;
constexpr CREATURE_TYPE A = CREAT_ARCHER;

class CreatureScreen : public ArmyUiTest {
protected:
    CreatInfoScreenUIController* Open(iArmyOwner* owner, int slot, bool dismiss) {
        // The manager takes ownership of the dialog, and model is a plain pointer kept for
        // comparing with gDialogMgr.Top(). It must not be followed once the dialog has closed.
        model = gDialogMgr.DoModal(std::make_unique<DialogController_CreatInfo>(owner, slot, dismiss),
                                   std::make_unique<Callback>([this](DialogController*) { ++closed; }));
        return Shown<CreatInfoScreenUIController>();
    }
    engine::MenuItem* Button(CreatInfoScreenUIController* screen,
                             void (CreatInfoScreenUIController::*handler)(engine::Object*)) {
        // Looks in the screen's panel for the item that calls this handler, so the tests need no
        // layout names.
        return ui_testbed::ItemWithHandler(screen->Panel(), MakeMenuHandler(handler));
    }

    DialogController* model = nullptr;
    // Runs on across all dialogs opened in one test, so a test that opens several has to reset it
    // before it compares the number.
    int closed = 0;
};

TEST_F(CreatureScreen, ShowsTheStackInItsPanelWithTheOwnersHero) {
    SetArmy(hero, {iCreatGroup(P, 10), iCreatGroup(A, 5)});
    CreatInfoScreenUIController* screen = Open(hero, 1, true);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Panel(), nullptr);
    // Slot 1 was opened, so the panel must show the five archers and not the ten peasants of slot
    // 0.
    EXPECT_EQ(screen->Panel()->Creature(), A);
    EXPECT_EQ(screen->Panel()->Count(), 5);
    EXPECT_EQ(screen->Panel()->Hero(), hero);
    EXPECT_EQ(screen->Panel()->Comparison(), CREAT_UNKNOWN);
    EXPECT_EQ(screen->Panel()->TitleLabel()->GetString(), gTextMgr.GetCreatureName(A, 2).toUTF().Std());
    EXPECT_EQ(screen->Panel()->Cell()->QtyLabel()->GetString(), "5");
    EXPECT_EQ(scene->TopController(), static_cast<ViewController*>(screen));

    Tap(Button(screen, &CreatInfoScreenUIController::onExitPressed));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(closed, 1) << "the opener hears it close";
}

TEST_F(CreatureScreen, DismissWorksOnlyWhenAllowedAndTheArmyKeepsAnotherStack) {
    iCastle* castle = PlaceCastle({6, 6});
    // The allowed field is the flag the opener passes in, and enabled is what the button must then
    // show. They differ for a lone stack, which may not be dismissed even when the opener allows
    // it.
    struct Case {
        const char* what;
        bool castleOwner;
        std::vector<iCreatGroup> army;
        bool allowed;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"a hero's only stack", false, {iCreatGroup(P, 10)}, true, false},
        {"a castle's only stack", true, {iCreatGroup(P, 10)}, true, false},
        {"one of two", false, {iCreatGroup(P, 10), iCreatGroup(A, 5)}, true, true},
        {"a castle's one of two", true, {iCreatGroup(P, 10), iCreatGroup(A, 5)}, true, true},
        {"not allowed by the opener", false, {iCreatGroup(P, 10), iCreatGroup(A, 5)}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same checks run for a hero and for a castle, so both are handled through their
        // common base.
        iArmyOwner* owner = c.castleOwner ? static_cast<iArmyOwner*>(castle) : hero;
        // A fresh army for each row, so stacks of the row before do not linger in the slots this
        // row leaves out.
        iArmy army;
        for (size_t i = 0; i < c.army.size(); ++i) army[static_cast<uint32_t>(i)] = c.army[i];
        owner->SetArmy(army);
        CreatInfoScreenUIController* screen = Open(owner, 0, c.allowed);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->DismissButton(), nullptr);
        EXPECT_EQ(screen->DismissButton()->IsEnabled(), c.enabled);
        // The panel has a hero to show when a hero owns the army; for a castle it must be null.
        EXPECT_EQ(screen->Panel()->Hero(), c.castleOwner ? nullptr : hero);
        gDialogMgr.CloseAll();
    }
}

TEST_F(CreatureScreen, SplitWorksForAStackOfMoreThanOneWithAFreeSlot) {
    // The count is the size of the stack in slot 0, the one opened, and stacks is how many slots
    // are filled in all.
    struct Case {
        const char* what;
        int count;
        int stacks;
        bool enabled;
    };
    // The rows sit on both sides of each limit: a stack of one cannot be split but two can, and
    // six stacks leave no free slot where five leave one.
    const std::vector<Case> cases = {
        {"a stack of one", 1, 2, false},
        {"a full army", 10, 6, false},
        {"five stacks", 10, 5, true},
        {"alone", 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iArmy army;
        army[0] = iCreatGroup(P, c.count);
        // Starts at 1 because slot 0 already holds the stack under test. With stacks at 5 this
        // fills slots 1 to 4 and leaves the last one free.
        for (int i = 1; i < c.stacks; ++i) army[static_cast<uint32_t>(i)] = iCreatGroup(A, 1);
        hero->SetArmy(army);
        CreatInfoScreenUIController* screen = Open(hero, 0, true);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->SplitButton(), nullptr);
        EXPECT_EQ(screen->SplitButton()->IsEnabled(), c.enabled);
        gDialogMgr.CloseAll();
    }
}

TEST_F(CreatureScreen, DismissAsksFirstAndOnlyAYesEmptiesTheSlot) {
    SetArmy(hero, {iCreatGroup(P, 10), iCreatGroup(A, 5)});
    CreatInfoScreenUIController* screen = Open(hero, 1, true);
    ASSERT_NE(screen, nullptr);
    Tap(screen->DismissButton());
    // The question is a dialog of its own above the screen, so the manager's top is now the
    // question and no longer model.
    auto* question = dynamic_cast<DialogController_YesNo*>(gDialogMgr.Top());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Title(), gTextMgr[L"CREAT_DISMISS"]);
    EXPECT_EQ(question->Text(), gTextMgr[L"MSG_QDISMISS"]);
    EXPECT_EQ(question->Text2(), iWideString(L"5"));
    auto* shown = Shown<DialogView_YesNo>();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->IconSprite()->IsVisible()) << "the creature's picture";
    // The expected frame is looked up in the same way for the archer standing still at the current
    // scale, so the test holds no fixed sprite number.
    const int32_t id = UnitCache::cache()->getSpriteId(A, CFT_STAY, gResolutionMgr.CurrentScale(), 0);
    EXPECT_EQ(shown->IconSprite()->GetSpriteFrame(), gSpriteMgr.getFrame(static_cast<uint32_t>(id)));

    Tap(ui_testbed::ItemWithHandler(shown->Panel(), MakeMenuHandler(&DialogView_YesNo::onNo)));
    EXPECT_EQ(gDialogMgr.Top(), model) << "no keeps the screen";
    // After a no the slot must still hold all five archers, and the callback must not have run.
    EXPECT_EQ(hero->Army().At(1), iCreatGroup(A, 5));
    EXPECT_EQ(closed, 0);

    Tap(screen->DismissButton());
    // The first question's view went away with its answer, so the pointer is fetched again for the
    // second one.
    shown = Shown<DialogView_YesNo>();
    ASSERT_NE(shown, nullptr);
    Tap(ui_testbed::ItemWithHandler(shown->Panel(), MakeMenuHandler(&DialogView_YesNo::onYes)));
    // A yes closes the question and also the screen beneath it, since the stack it showed is gone.
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    // The slot becomes empty, while the peasants in slot 0 stay where they were.
    EXPECT_FALSE(hero->Army().At(1).IsValid());
    EXPECT_EQ(hero->Army().At(0), iCreatGroup(P, 10));
    EXPECT_EQ(closed, 1);
}

class ScreenSplit : public CreatureScreen {
protected:
    // Opens the split from the screen and answers it with the amount.
    void Split(CreatInfoScreenUIController* screen, int amount) {
        Tap(screen->SplitButton());
        auto* split = Shown<DialogView_Splitarmy>();
        // A failure here returns from this helper alone; the caller goes on to its own checks.
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->Slider()->Value(), 0) << "it starts at none";
        split->Slider()->SetValue(amount);
        // The test reports the change to the dialog itself before OK is tapped, so the result does
        // not rest on SetValue sending the report.
        split->sliderDidChanged(split->Slider());
        Tap(ui_testbed::ItemWithHandler(split->Panel(), MakeMenuHandler(&DialogView_Splitarmy::onOk)));
    }
};

TEST_F(ScreenSplit, TheAmountGoesIntoTheFirstFreeSlot) {
    // The fields slot1 and slot2 are what those slots hold after the answer; slot 0 keeps its
    // three archers in every row.
    struct Case {
        const char* what;
        int amount;
        iCreatGroup slot1, slot2;
        bool closes;
    };
    // Slot 1 starts with 10 peasants and slot 2 is the first free one. An amount of 4 leaves 6 and
    // 4, an amount of 10 empties slot 1 and puts all 10 in slot 2, and 0 moves nothing and leaves
    // the screen open.
    const std::vector<Case> cases = {
        {"a part", 4, iCreatGroup(P, 6), iCreatGroup(P, 4), true},
        {"the whole stack moves", 10, iCreatGroup(), iCreatGroup(P, 10), true},
        {"none changes nothing", 0, iCreatGroup(P, 10), iCreatGroup(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetArmy(hero, {iCreatGroup(A, 3), iCreatGroup(P, 10)});
        // CloseAll at the end of a row comes after that row's count was checked, so the count is
        // set back to zero for the next dialog.
        closed = 0;
        CreatInfoScreenUIController* screen = Open(hero, 1, true);
        ASSERT_NE(screen, nullptr);
        Split(screen, c.amount);
        EXPECT_EQ(hero->Army().At(0), iCreatGroup(A, 3));
        EXPECT_EQ(hero->Army().At(1), c.slot1);
        EXPECT_EQ(hero->Army().At(2), c.slot2);
        EXPECT_EQ(gDialogMgr.IsEmpty(), c.closes);
        EXPECT_EQ(closed, c.closes ? 1 : 0);
        gDialogMgr.CloseAll();
    }
}

TEST_F(ScreenSplit, ASplitWithNoFreeSlotLeftLosesNoCreature) {
    SetArmy(hero, {iCreatGroup(P, 10), iCreatGroup(A, 1)});
    CreatInfoScreenUIController* screen = Open(hero, 0, true);
    ASSERT_NE(screen, nullptr);
    // The steps are written out instead of calling Split, because the army has to change between
    // opening the dialog and answering it.
    Tap(screen->SplitButton());
    auto* split = Shown<DialogView_Splitarmy>();
    ASSERT_NE(split, nullptr);
    // The army fills up before the answer comes.
    for (uint32_t slot = 2; slot < iArmy::SLOTS; ++slot)
        hero->SetArmyGroup(static_cast<int32_t>(slot), iCreatGroup(A, 1));
    split->Slider()->SetValue(4);
    split->sliderDidChanged(split->Slider());
    // The capture starts just before OK, so the single message counted below comes from the answer
    // and not from opening the dialogs.
    testing_support::LogCapture log;
    Tap(ui_testbed::ItemWithHandler(split->Panel(), MakeMenuHandler(&DialogView_Splitarmy::onOk)));
    EXPECT_EQ(hero->Army().At(0), iCreatGroup(P, 10)) << "the stack stays whole";
    // Counts the peasants over the whole army, which would reveal both lost creatures and a second
    // copy in another slot.
    EXPECT_EQ(hero->Army().CreatureCount(P), 10);
    EXPECT_EQ(log.CountContaining("no free army slot"), 1u) << log.Dump();
    // The split dialog is gone and the information screen is on top again, still open for another
    // try.
    EXPECT_EQ(gDialogMgr.Top(), model) << "the screen stays";
}

}  // namespace
