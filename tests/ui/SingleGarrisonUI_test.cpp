// The army strip: the army operations that taps make within one army and across a
// partner's, split mode and the split dialog's answer, the creature information
// screen on a double tap, the casualties, the tavern button and the owner's icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArmyTestBed.h"
#include "core/TextHelpers.h"
#include "game/BattleResultDialog.h"
#include "resources/SpriteFrameMgr.h"
#include "support/LogCapture.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/SplitArmyDialog.h"

namespace {

using army_testbed::ArmyUiTest;
using army_testbed::PlainArmy;
using engine::RefPtr;

// Writes down the selections a strip reports; may ask to split.
class StripJournal : public GarrisonDelegate {
public:
    explicit StripJournal(std::string name) : m_name(std::move(name)) {}
    void onGarrisonCellSelected(SingleGarrisonUILayer*, int index) override {
        // The index goes to both lists: reports serves Last(), while lines also mixes in the
        // tavern, hero and castle calls in the order they came, each with the strip's name in
        // front.
        reports.push_back(index);
        lines.push_back(m_name + " " + std::to_string(index));
    }
    void onGarrisonTavern(SingleGarrisonUILayer*) override { lines.push_back(m_name + " tavern"); }
    void onGarrisonHero(SingleGarrisonUILayer*) override { lines.push_back(m_name + " hero"); }
    void onGarrisonCastle(SingleGarrisonUILayer*) override { lines.push_back(m_name + " castle"); }
    // The strip asks its delegate whether a tap should split. The answer is a plain field, so a
    // fixture can turn split mode on without touching the strip.
    bool isSplittingGarrison(SingleGarrisonUILayer*) override { return splitting; }

    // With no report at all the result is -2, because -1 is a real report meaning that nothing is
    // selected. A test that expects -1 therefore fails if the strip stayed silent.
    int Last() const { return reports.empty() ? -2 : reports.back(); }
    void Clear() {
        reports.clear();
        lines.clear();
    }

    bool splitting = false;
    std::vector<int> reports;
    std::vector<std::string> lines;

private:
    std::string m_name;
};

// The six slots as "type:count" ("-" for an empty one).
std::vector<std::string> Slots(const iArmyOwner& owner) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < iArmy::SLOTS; ++i) {
        const iCreatGroup& g = owner.Army()[i];
        // The count is written exactly, whatever vision level the strip draws with, so these texts
        // check the army itself and not what the cells show.
        out.push_back(g.IsValid() ? std::to_string(g.Type()) + ":" + std::to_string(g.Count()) : "-");
    }
    return out;
}

constexpr CREATURE_TYPE P = CREAT_PEASANT;
constexpr CREATURE_TYPE A = CREAT_ARCHER;
constexpr CREATURE_TYPE K = CREAT_PIKEMAN;

// Builds the same text as Slots() does for a filled slot, so S(P, 10) can stand in an expected
// list. The two formats must change together.
std::string S(CREATURE_TYPE type, int count) {
    return std::to_string(type) + ":" + std::to_string(count);
}

class Strip : public ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        strip = LoadWidget<SingleGarrisonUILayer>(L"widgets/garrison");
        ASSERT_NE(strip, nullptr);
        for (int i = 0; i < SingleGarrisonUILayer::kCells; ++i) ASSERT_NE(strip->Cell(i), nullptr);
        Show(strip.Get());
        // The journal is attached after loading and showing, and the strip is given its address,
        // not a copy. Tests can therefore clear the journal or change its splitting field at any
        // time.
        strip->SetDelegate(&journal);
    }
    // The strip is a parameter because the partner tests tap in either of two strips. The tap goes
    // to the cell's button, so it passes through the strip's own handling instead of calling it
    // directly.
    void TapCell(SingleGarrisonUILayer& on, int index) { Tap(on.Cell(index)->Button()); }

    RefPtr<SingleGarrisonUILayer> strip;
    StripJournal journal{"this"};
};

TEST_F(Strip, TheCellsShowTheOwnersSlotsAtItsVisionLevel) {
    // The gap in slot 1 matters: cell 1 must hide and the archers must stay in cell 2, as slots
    // map to cells by index and are not packed together.
    PlainArmy army{iCreatGroup(P, 12), iCreatGroup(), iCreatGroup(A, 3)};
    strip->SetOwner(&army);
    EXPECT_TRUE(strip->Cell(0)->IsVisible());
    EXPECT_EQ(strip->Cell(0)->Creature(), P);
    EXPECT_EQ(strip->Cell(0)->QtyLabel()->GetString(), "12");
    EXPECT_FALSE(strip->Cell(1)->IsVisible());
    EXPECT_EQ(strip->Cell(2)->QtyLabel()->GetString(), "3");
    EXPECT_EQ(journal.Last(), -1) << "a redraw reports its selection";

    // The new level is followed by UpdateCells() before the text is read. The second expectation
    // below makes sure that level 1 gives something other than the plain number; otherwise the
    // first could pass with the level ignored.
    strip->SetVisionLevel(1);
    strip->UpdateCells();
    EXPECT_EQ(strip->Cell(0)->QuantityText(), CreatQuant2Text(12, 1));
    EXPECT_NE(strip->Cell(0)->QuantityText(), iWideString(L"12"));

    // No owner is a valid state: every cell hides, including cells 0 and 2, which were showing
    // stacks a moment ago.
    strip->SetOwner(nullptr);
    for (int i = 0; i < SingleGarrisonUILayer::kCells; ++i) EXPECT_FALSE(strip->Cell(i)->IsVisible()) << i;
}

TEST_F(Strip, TapsMoveMergeAndSwapStacksWithinTheArmy) {
    struct Case {
        const char* what;
        std::vector<int> taps;
        std::vector<std::string> after;
        int reported;
        int selected;
    };
    const std::vector<Case> cases = {
        {"one tap selects", {0}, {S(P, 10), S(A, 5), S(P, 3), "-", "-", "-"}, 0, 0},
        {"a second cell of the same creature takes the selected stack in",
         {0, 2},
         {"-", S(A, 5), S(P, 13), "-", "-", "-"},
         -1,
         -1},
        {"a different creature swaps", {0, 1}, {S(A, 5), S(P, 10), S(P, 3), "-", "-", "-"}, -1, -1},
        {"an empty cell receives", {1, 4}, {S(P, 10), "-", S(P, 3), "-", S(A, 5), "-"}, -1, -1},
        {"a tap on an empty cell with nothing selected selects nothing",
         {5},
         {S(P, 10), S(A, 5), S(P, 3), "-", "-", "-"},
         -1,
         -1},
        {"a second tap on the selected cell unselects it", {1, 1}, {S(P, 10), S(A, 5), S(P, 3), "-", "-", "-"}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainArmy army{iCreatGroup(P, 10), iCreatGroup(A, 5), iCreatGroup(P, 3)};
        // SetOwner() must also drop the selection left by the case before. The first case ends
        // with cell 0 selected, and the second begins with a tap on cell 0: were it still
        // selected, that tap would unselect it and no merge would follow.
        strip->SetOwner(&army);
        // Cleared after SetOwner(), since that call reports -1 by itself. Otherwise a case that
        // expects -1 would pass even if its taps reported nothing.
        journal.Clear();
        for (int tap : c.taps) TapCell(*strip, tap);
        EXPECT_EQ(Slots(army), c.after);
        EXPECT_EQ(journal.Last(), c.reported);
        EXPECT_EQ(strip->SelectedIndex(), c.selected);
    }
}

TEST_F(Strip, WithoutMovesATapOnlyMovesTheSelection) {
    PlainArmy army{iCreatGroup(P, 10), iCreatGroup(A, 5)};
    strip->SetOwner(&army);
    // With moves off, the second tap would otherwise swap the two stacks. Here it must leave both
    // slots alone and carry the selection from cell 0 to cell 1.
    strip->SetMoveAllowed(false);
    TapCell(*strip, 0);
    TapCell(*strip, 1);
    EXPECT_EQ(Slots(army), (std::vector<std::string>{S(P, 10), S(A, 5), "-", "-", "-", "-"}));
    EXPECT_EQ(strip->SelectedIndex(), 1);
    EXPECT_FALSE(strip->Cell(0)->selected());
    EXPECT_EQ(journal.Last(), 1);
    // This differs from the mode with moves, where a second tap on the selected cell clears the
    // selection and reports -1.
    TapCell(*strip, 1);
    EXPECT_EQ(strip->SelectedIndex(), 1) << "tapped again, the cell stays the one selected";
}

class Partners : public Strip {
protected:
    void SetUp() override {
        Strip::SetUp();
        other = LoadWidget<SingleGarrisonUILayer>(L"widgets/garrison");
        ASSERT_NE(other, nullptr);
        Show(other.Get());
        other->SetDelegate(&otherJournal);
        // The link is set on both sides, one call for each strip. A tap in one strip has to find
        // the other's selection, and each strip keeps its own journal so that the reports can be
        // told apart.
        strip->SetPartner(other.Get());
        other->SetPartner(strip.Get());
    }
    RefPtr<SingleGarrisonUILayer> other;
    StripJournal otherJournal{"other"};
};

TEST_F(Partners, ATapInOneStripTakesThePartnersSelectionAcrossAndBothHearNone) {
    struct Case {
        const char* what;
        int partnerSlot;
        int tapped;
        std::vector<std::string> here;
        std::vector<std::string> there;
    };
    // The partner's slot is the source and the tapped cell the target. In the merge, 6 archers
    // join the 2 in slot 1 to make 8 and the source empties; in the swap, the 2 pikemen come to
    // slot 0 and the 4 peasants go back to the partner's slot 1.
    const std::vector<Case> cases = {
        {"merge", 0, 1, {S(P, 4), S(A, 8), "-", "-", "-", "-"}, {"-", S(K, 2), "-", "-", "-", "-"}},
        {"swap", 1, 0, {S(K, 2), S(A, 2), "-", "-", "-", "-"}, {S(A, 6), S(P, 4), "-", "-", "-", "-"}},
        {"move into an empty cell",
         0,
         3,
         {S(P, 4), S(A, 2), "-", S(A, 6), "-", "-"},
         {"-", S(K, 2), "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainArmy here{iCreatGroup(P, 4), iCreatGroup(A, 2)};
        PlainArmy there{iCreatGroup(A, 6), iCreatGroup(K, 2)};
        strip->SetOwner(&here);
        other->SetOwner(&there);
        TapCell(*other, c.partnerSlot);
        ASSERT_EQ(other->SelectedIndex(), c.partnerSlot);
        // Both journals are emptied after the selecting tap, so the -1 expected from each must
        // come from the second tap. A strip that was not told would give -2.
        journal.Clear();
        otherJournal.Clear();
        TapCell(*strip, c.tapped);
        EXPECT_EQ(Slots(here), c.here);
        EXPECT_EQ(Slots(there), c.there);
        EXPECT_EQ(journal.Last(), -1);
        EXPECT_EQ(otherJournal.Last(), -1);
        EXPECT_EQ(strip->SelectedIndex(), -1);
        EXPECT_EQ(other->SelectedIndex(), -1);
        EXPECT_EQ(strip->Cell(c.tapped)->Creature(), here.Army()[static_cast<uint32_t>(c.tapped)].Type())
            << "both strips are redrawn";
        // The source cell is compared with its own army too: a transfer changes two armies, and
        // redrawing just the tapped strip would leave the old creature in the partner.
        EXPECT_EQ(other->Cell(c.partnerSlot)->Creature(), there.Army()[static_cast<uint32_t>(c.partnerSlot)].Type());
    }
}

TEST_F(Partners, AHerosLastStackNeverLeavesItsArmy) {
    // The hero has a single stack, so a merge or a move would leave the army empty. The strip must
    // refuse both, though it would carry them out for a plain army such as those in the test
    // above.
    SetArmy(hero, {iCreatGroup(A, 6)});
    PlainArmy garrison{iCreatGroup(A, 4)};
    strip->SetOwner(&garrison);
    other->SetOwner(hero);
    // A merge into the garrison's archers, then a move into its empty cell.
    for (int tapped : {0, 3}) {
        SCOPED_TRACE(tapped);
        TapCell(*other, 0);
        ASSERT_EQ(other->SelectedIndex(), 0);
        TapCell(*strip, tapped);
        EXPECT_EQ(Slots(*hero)[0], S(A, 6)) << "neither merged nor moved away";
        EXPECT_EQ(Slots(garrison), (std::vector<std::string>{S(A, 4), "-", "-", "-", "-", "-"}));
        // A refusal still ends the selection and reports it. The next round relies on this: its
        // first tap on the hero's cell must select the stack again, not unselect it.
        EXPECT_EQ(otherJournal.Last(), -1);
        EXPECT_EQ(other->SelectedIndex(), -1);
    }
    // A swap leaves the hero an army: it goes ahead.
    SetArmy(&garrison, {iCreatGroup(K, 4)});
    // The garrison was changed directly through its army, so the strip is redrawn by hand before
    // the taps.
    strip->UpdateCells();
    TapCell(*other, 0);
    TapCell(*strip, 0);
    EXPECT_EQ(Slots(*hero)[0], S(K, 4));
    EXPECT_EQ(Slots(garrison)[0], S(A, 6));
}

class Splitting : public Strip {
protected:
    void SetUp() override {
        Strip::SetUp();
        // Set after the base SetUp, this puts the strip into split mode for every test of the
        // fixture: a second tap may open the dialog instead of moving the stack at once.
        journal.splitting = true;
    }
    DialogView_Splitarmy* SplitView() { return Shown<DialogView_Splitarmy>(); }
    void Answer(int amount) {
        DialogView_Splitarmy* view = SplitView();
        ASSERT_NE(view, nullptr);
        // The slider is set by code and the dialog is then told by hand, as a finger on the slider
        // would have done. After that the OK item is found by its handler and tapped, so the
        // answer takes the same way as a player's.
        view->Slider()->SetValue(amount);
        view->sliderDidChanged(view->Slider());
        Tap(ui_testbed::ItemWithHandler(view->Panel(), engine::MakeMenuHandler(&DialogView_Splitarmy::onOk)));
    }
};

TEST_F(Splitting, ATapOnAnEmptyCellOrOneOfTheSameCreatureOpensTheSplitWithTheTotal) {
    struct Case {
        const char* what;
        int target;
        int total;
        int start;
    };
    // The total is the source plus whatever the target already holds, and the start is the
    // target's share. For the empty cell that is 10 + 0 with start 0; for the other peasants it is
    // 10 + 3 = 13 with start 3, so the dialog's cells show 10 and 3.
    const std::vector<Case> cases = {{"an empty cell", 3, 10, 0}, {"the same creature", 2, 13, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainArmy army{iCreatGroup(P, 10), iCreatGroup(A, 5), iCreatGroup(P, 3)};
        strip->SetOwner(&army);
        TapCell(*strip, 0);
        TapCell(*strip, c.target);
        auto* model = dynamic_cast<DialogController_Splitarmy*>(gDialogMgr.Top());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->Creature(), P);
        EXPECT_EQ(model->Total(), c.total);
        EXPECT_EQ(model->Amount(), c.start);
        DialogView_Splitarmy* view = SplitView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Slider()->Max(), c.total);
        EXPECT_EQ(view->Slider()->Value(), c.start);
        EXPECT_EQ(view->FirstCell()->QuantityText().toUTF().Std(), std::to_string(c.total - c.start));
        EXPECT_EQ(view->SecondCell()->QuantityText().toUTF().Std(), std::to_string(c.start));
        // Closed unanswered, so the next case finds its own dialog on top and not this one.
        gDialogMgr.CloseAll();
    }
}

TEST_F(Splitting, ATapOnAnotherCreatureJustMovesTheSelection) {
    PlainArmy army{iCreatGroup(P, 10), iCreatGroup(A, 5)};
    strip->SetOwner(&army);
    TapCell(*strip, 0);
    TapCell(*strip, 1);
    // Two different creatures cannot share a stack, so there is nothing to split. In this mode the
    // strip does not swap them either, and the selection goes to cell 1.
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(strip->SelectedIndex(), 1);
    EXPECT_EQ(journal.Last(), 1);
    EXPECT_EQ(Slots(army)[0], S(P, 10));
}

TEST_F(Splitting, TheAnswerRewritesBothSlots) {
    struct Case {
        const char* what;
        int target;
        int amount;
        std::vector<std::string> after;
    };
    // The amount is what the target ends up with, and the source keeps the total less that amount.
    // With 4 of 10 the source keeps 6; with 13 of 13 it keeps none and its slot becomes empty;
    // with 0 of 13 the target's slot is the one that empties.
    const std::vector<Case> cases = {
        {"part into an empty cell", 3, 4, {S(P, 6), S(A, 5), S(P, 3), S(P, 4), "-", "-"}},
        {"the whole total empties the source", 2, 13, {"-", S(A, 5), S(P, 13), "-", "-", "-"}},
        {"none into the same creature gives the source all", 2, 0, {S(P, 13), S(A, 5), "-", "-", "-", "-"}},
        {"OK untouched changes nothing", 2, 3, {S(P, 10), S(A, 5), S(P, 3), "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainArmy army{iCreatGroup(P, 10), iCreatGroup(A, 5), iCreatGroup(P, 3)};
        strip->SetOwner(&army);
        TapCell(*strip, 0);
        TapCell(*strip, c.target);
        Answer(c.amount);
        EXPECT_TRUE(gDialogMgr.IsEmpty());
        EXPECT_EQ(Slots(army), c.after);
        EXPECT_EQ(strip->Cell(c.target)->QuantityText(), CreatQuant2Text(army.Army()[uint32_t(c.target)].Count(), 2))
            << "the strip is redrawn";
        EXPECT_EQ(strip->SelectedIndex(), -1);
    }
}

TEST_F(Splitting, AClosedUnansweredOrStaleSplitMovesNothing) {
    PlainArmy army{iCreatGroup(P, 10), iCreatGroup(A, 5)};
    strip->SetOwner(&army);
    TapCell(*strip, 0);
    TapCell(*strip, 3);
    ASSERT_NE(SplitView(), nullptr);
    // The slider is moved to 7 first, so the dialog closes with a changed but unconfirmed amount.
    // If that amount were applied, slot 3 would receive 7 peasants.
    SplitView()->Slider()->SetValue(7);
    SplitView()->sliderDidChanged(SplitView()->Slider());
    // Closed without OK: the value word still holds the start.
    gDialogMgr.OnDialogFinished(gDialogMgr.Top());
    EXPECT_EQ(Slots(army)[0], S(P, 10));
    EXPECT_EQ(Slots(army)[3], "-");
    // An answer for slots that no longer hold what was split.
    testing_support::LogCapture log;
    // The answer is handed over directly, without a dialog. Slots 0 and 1 hold peasants and
    // archers, which no split could have joined, so the strip must leave both and log one warning.
    strip->onFinishedSplit(4, 1, 0);
    EXPECT_EQ(Slots(army)[0], S(P, 10));
    EXPECT_EQ(Slots(army)[1], S(A, 5));
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u);
}

TEST_F(Strip, ADoubleTapOpensTheCreatureScreenAndItsClosingRedrawsTheStrip) {
    SetArmy(hero, {iCreatGroup(P, 10), iCreatGroup(A, 5)});
    strip->SetOwner(hero);
    strip->SetDismissAllowed(true);
    DoubleTap(strip->Cell(1)->Button());
    auto* model = dynamic_cast<DialogController_CreatInfo*>(gDialogMgr.Top());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Owner(), hero);
    EXPECT_EQ(model->Slot(), 1);
    EXPECT_TRUE(model->DismissAllowed());
    // The army changes while the screen is open, then it closes.
    hero->ResetArmyGroup(1);
    // The test does not call UpdateCells() after emptying slot 1. The cell can hide only if the
    // strip hears of the closing and redraws itself.
    gDialogMgr.OnDialogFinished(model);
    EXPECT_FALSE(strip->Cell(1)->IsVisible());

    strip->SetInfoAllowed(false);
    DoubleTap(strip->Cell(0)->Button());
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "without the info flag nothing opens";
    // The flag is turned on again so that the next refusal has a single cause: slot 1, emptied
    // above, has no creature to show.
    strip->SetInfoAllowed(true);
    DoubleTap(strip->Cell(1)->Button());
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "nor for an empty slot";
}

TEST_F(Strip, CasualtiesShowTheFirstSixMarked) {
    iCasualtList losses;
    // Each creature gets its own count, from 1 to 8, so a cell that shows the wrong entry is
    // noticed. The last two entries find no cell and are left out.
    for (int c = 0; c < 8; ++c) losses.Add(static_cast<CREATURE_TYPE>(c), c + 1);
    strip->UpdateCellsWithCasualties(losses);
    for (int i = 0; i < SingleGarrisonUILayer::kCells; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strip->Cell(i)->Creature(), static_cast<CREATURE_TYPE>(i));
        EXPECT_EQ(strip->Cell(i)->QuantityText().toUTF().Std(), std::to_string(i + 1));
        EXPECT_TRUE(strip->Cell(i)->RipSign()->IsVisible());
    }
    iCasualtList few;
    few.Add(A, 7);
    // A shorter list on the same strip: the cells still filled by the six losses before must hide,
    // not keep their old creatures.
    strip->UpdateCellsWithCasualties(few);
    EXPECT_TRUE(strip->Cell(0)->IsVisible());
    EXPECT_FALSE(strip->Cell(1)->IsVisible());
}

TEST_F(Strip, TheTavernButtonFollowsTheRecruitState) {
    struct Case {
        SingleGarrisonUILayer::RecruitButtonState state;
        bool visible, enabled, toggle, on;
    };
    const std::vector<Case> cases = {
        {SingleGarrisonUILayer::RBS_HIDDEN, false, true, false, false},
        {SingleGarrisonUILayer::RBS_DISABLED, true, false, false, false},
        {SingleGarrisonUILayer::RBS_TOGGLE, true, true, true, false},
        {SingleGarrisonUILayer::RBS_TOGGLE_ON, true, true, true, true},
    };
    engine::MenuItem* tavern = strip->TavernButton();
    ASSERT_NE(tavern, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Both properties are cleared so that the values checked below come from this state and
        // not from the one before. The hidden and disabled states are expected to leave them off.
        tavern->SetToggle(false);
        tavern->SetOn(false);
        strip->SetRecruitButtonState(c.state);
        EXPECT_EQ(tavern->IsVisible(), c.visible);
        EXPECT_EQ(tavern->IsEnabled(), c.enabled);
        EXPECT_EQ(tavern->IsToggle(), c.toggle);
        EXPECT_EQ(tavern->IsOn(), c.on);
        // Every redraw applies it again.
        tavern->SetVisible(!c.visible);
        strip->UpdateCells();
        EXPECT_EQ(tavern->IsVisible(), c.visible);
    }
    // The loop ends in another state, so a visible and enabled one is chosen here for the tap to
    // reach the button.
    strip->SetRecruitButtonState(SingleGarrisonUILayer::RBS_TOGGLE);
    journal.Clear();
    Tap(tavern);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"this tavern"}));
}

TEST_F(Strip, TheOwnerShowsItsHeroPortraitOrCastleIcon) {
    strip->SetOwner(hero);
    ASSERT_NE(strip->HeroIcon(), nullptr);
    EXPECT_TRUE(strip->HeroIcon()->IsVisible());
    EXPECT_FALSE(strip->CastleIcon()->IsVisible());
    auto* portrait = dynamic_cast<engine::Sprite*>(strip->HeroIcon()->NormalImage());
    ASSERT_NE(portrait, nullptr);
    // The frame is compared with the one the manager gives for this portrait, so the test checks
    // which picture is shown, not just that there is one.
    EXPECT_EQ(portrait->GetSpriteFrame(), gSpriteFrameMgr.getHeroIcon(L"portraits/barbarian_brakka.png"));
    journal.Clear();
    Tap(strip->HeroIcon());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"this hero"}));

    iCastle* castle = PlaceCastle({6, 6});
    strip->SetOwner(castle);
    EXPECT_FALSE(strip->HeroIcon()->IsVisible());
    EXPECT_TRUE(strip->CastleIcon()->IsVisible());
    auto* icon = dynamic_cast<engine::Sprite*>(strip->CastleIcon()->NormalImage());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetSpriteFrame(), gSpriteFrameMgr.getCastleIcon(static_cast<CTL_TYPE>(castle->CastleType())));

    // An owner that is neither hero nor castle has no icon. Coming after the castle, it also shows
    // that the castle's icon is taken away again.
    PlainArmy nobody;
    strip->SetOwner(&nobody);
    EXPECT_FALSE(strip->HeroIcon()->IsVisible());
    EXPECT_FALSE(strip->CastleIcon()->IsVisible());
}

}  // namespace
