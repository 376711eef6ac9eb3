// The recruit screen on its bundled layout: how many the owner can pay for, what a
// purchase adds, charges and leaves on offer, an army without room, and a map dwelling
// that opens the screen and keeps what was not bought.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/ArmyTestBed.h"
#include "catalogue/CnstProtos.h"
#include "objects/VisCnstKinds.h"
#include "screens/RecruitScreenUI.h"
#include "ui/MessageDialogs.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::MakeMenuHandler;

// Drives the recruit screen as a player would, by tapping its buttons, and after each step
// compares the widgets with the hero's army, the owner's treasury and the model's remaining offer.
// The fixture fixes the price of an archer, opens the dialog through the dialog manager and
// records what its closing callback receives. Most tests go through that path; the last one enters
// from a dwelling on the map, so the leftover count must find its way back to the object. A
// treasury has to be set before the screen opens, since the slider's limit is checked straight
// afterwards.
constexpr CREATURE_TYPE A = CREAT_ARCHER;

iMineralSet Minerals(int gold, int mercury = 0) {
    iMineralSet set;
    set[MINERAL_GOLD] = gold;
    set[MINERAL_MERCURY] = mercury;
    return set;
}

class RecruitScreen : public ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        // Written after the base set-up so that this price is the one in force: every limit and
        // charge below follows from 100 gold and 2 mercury each.
        CREAT_DESC[A].buycost = Minerals(100, 2);
    }
    // Ownership of the model passes to the dialog manager; the fixture keeps a plain pointer to
    // look inside it while the dialog is open. The callback copies the result and the remaining
    // count, with -99 standing for a dialog of another type.
    RecruitScreenUIController* Open(int available) {
        model = static_cast<DialogController_Recruit*>(gDialogMgr.DoModal(
            std::make_unique<DialogController_Recruit>(L"Archers' Tower", hero, iCreatGroup(A, available)),
            std::make_unique<Callback>([this](DialogController* dialog) {
                const auto* recruit = DynamicCast<DialogController_Recruit>(dialog);
                closedWith = {dialog->Result(), recruit ? recruit->Offer().Count() : -99};
            })));
        return Shown<RecruitScreenUIController>();
    }
    // Finds the button by the handler it is bound to, not by its position, so a changed layout
    // does not break the tests.
    void TapHandler(RecruitScreenUIController* screen, void (RecruitScreenUIController::*handler)(engine::Object*)) {
        Tap(ui_testbed::ItemWithHandler(screen->Panel(), MakeMenuHandler(handler)));
    }
    // A missing label yields a text that no expectation uses, so the comparison fails with a
    // readable message instead of dereferencing null.
    static std::string Text(const engine::LabelBMFont* label) { return label ? label->GetString() : "<none>"; }

    DialogController_Recruit* model = nullptr;
    // The starting pair matches no expected outcome, so a callback that never ran is noticed.
    std::pair<int, int> closedWith{-2, -2};
};

TEST_F(RecruitScreen, ShowsTheOfferTheCostOfOneAndTheHero) {
    red->SetMinerals(Minerals(250, 7));
    RecruitScreenUIController* screen = Open(10);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Text(screen->TitleLabel()), "Archers' Tower");
    EXPECT_EQ(Text(screen->TextLabel()),
              iFormat(L"%s %s", gTextMgr[L"CREAT_RECRUIT"], gTextMgr.GetCreatureName(A, 3)).toUTF().Std());
    EXPECT_EQ(Text(screen->HeroNameLabel()), hero->Name().toUTF().Std());
    EXPECT_EQ(Text(screen->PlayerResources()->Label(MINERAL_GOLD)), "250");
    EXPECT_TRUE(screen->PlayerResources()->Label(MINERAL_ORE)->IsVisible()) << "the treasury shows zero amounts";
    EXPECT_EQ(screen->SingleCost()->Shown(), 2) << "the cost shows only what it asks";
    EXPECT_EQ(Text(screen->SingleCost()->Label(MINERAL_GOLD)), "100");
    EXPECT_EQ(Text(screen->SingleCost()->Label(MINERAL_MERCURY)), "2");
    // Nothing is chosen yet, so the total is zero in every mineral and this panel, unlike the
    // treasury, shows no amounts.
    EXPECT_EQ(screen->TotalCost()->Shown(), 0);
    for (GarrisonCellUILayer* cell : {screen->AvailableCell(), screen->ChosenCell()}) {
        EXPECT_EQ(cell->Creature(), A);
        EXPECT_EQ(cell->GetDisplayStyle(), GarrisonCellUILayer::DS_UNIT);
    }
    EXPECT_EQ(Text(screen->AvailableCell()->QtyLabel()), "10");
    EXPECT_EQ(Text(screen->ChosenCell()->QtyLabel()), "0");
    EXPECT_EQ(Text(screen->AvailableLabel()), "10");
    EXPECT_EQ(screen->CreatureInfo()->Creature(), A);
    EXPECT_EQ(screen->CreatureInfo()->Hero(), hero);
    EXPECT_EQ(screen->Army()->Owner(), hero);
    EXPECT_FALSE(screen->Army()->MoveAllowed());
}

TEST_F(RecruitScreen, TheSliderStopsAtWhatTheOwnerCanPayAndWhatIsOffered) {
    struct Case {
        int gold, mercury, available, max;
    };
    const Case cases[] = {
        {300, 10, 10, 3},   // gold for exactly three
        {10000, 9, 10, 4},  // mercury for four
        {99, 50, 10, 0},    // short of one in gold
        {5000, 1, 10, 0},   // short of one in mercury
        {5000, 100, 6, 6},  // all that is offered
        {5000, 100, 0, 0},  // nothing left
    };
    // The limit is the smallest of gold / 100, mercury / 2 and the offer, each rounded down. For
    // 10000 gold, 9 mercury and 10 on offer that is min(100, 4, 10) = 4.
    for (const Case& c : cases) {
        red->SetMinerals(Minerals(c.gold, c.mercury));
        RecruitScreenUIController* screen = Open(c.available);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->Slider()->Min(), 0);
        EXPECT_EQ(screen->Slider()->Max(), c.max) << c.gold << " gold, " << c.mercury << " mercury";
        TapHandler(screen, &RecruitScreenUIController::onMax);
        EXPECT_EQ(screen->Slider()->Value(), c.max);
        EXPECT_EQ(Text(screen->ChosenCell()->QtyLabel()), std::to_string(c.max));
        EXPECT_EQ(Text(screen->ChosenLabel()), std::to_string(c.max));
        // Closes this case's dialog before the next one opens with another treasury; the screen
        // and model pointers must not be used after this.
        gDialogMgr.CloseAll();
    }
}

TEST_F(RecruitScreen, APurchasePaysForTheCountAndLeavesTheRestOnOffer) {
    SetArmy(hero, {iCreatGroup(CREAT_PEASANT, 4), iCreatGroup(A, 2)});
    red->SetMinerals(Minerals(320, 10));
    RecruitScreenUIController* screen = Open(10);
    ASSERT_NE(screen, nullptr);
    // 320 gold pays for 3 and 10 mercury for 5, so the maximum is 3 of the 10 offered, at 300 gold
    // and 6 mercury.
    TapHandler(screen, &RecruitScreenUIController::onMax);
    EXPECT_EQ(Text(screen->TotalCost()->Label(MINERAL_GOLD)), "300");
    EXPECT_EQ(Text(screen->TotalCost()->Label(MINERAL_MERCURY)), "6");
    EXPECT_EQ(screen->CreatureInfo()->Count(), 3);
    TapHandler(screen, &RecruitScreenUIController::onBuy);
    EXPECT_EQ(hero->Army().At(1), iCreatGroup(A, 5)) << "joins the stack of its kind";
    EXPECT_EQ(red->Minerals(), Minerals(20, 4));
    EXPECT_EQ(model->Offer().Count(), 7);
    EXPECT_EQ(model->Result(), DialogController::RESULT_YES);
    // The purchase resets the choice and works the limit out again from what is left: 20 gold pays
    // for none, although 4 mercury would do for two.
    EXPECT_EQ(screen->Slider()->Value(), 0);
    EXPECT_EQ(screen->Slider()->Max(), 0) << "nothing more is payable";
    EXPECT_EQ(Text(screen->AvailableCell()->QtyLabel()), "7");
    EXPECT_EQ(Text(screen->PlayerResources()->Label(MINERAL_GOLD)), "20");
    EXPECT_EQ(Text(screen->Army()->Cell(1)->QtyLabel()), "5") << "the strip redraws";
    TapHandler(screen, &RecruitScreenUIController::onOk);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    // Read from the copy taken by the callback, because the dialog has left the manager by now.
    EXPECT_EQ(closedWith, std::make_pair(1, 7));
}

TEST_F(RecruitScreen, BuyingAllLeavesNothingAndBuyingNoneChangesNothing) {
    red->SetMinerals(Minerals(1000, 100));
    RecruitScreenUIController* screen = Open(4);
    ASSERT_NE(screen, nullptr);
    // The slider still stands at 0 here. Buying then must not set a result, or the opener would
    // take it for a purchase.
    TapHandler(screen, &RecruitScreenUIController::onBuy);
    EXPECT_EQ(model->Result(), DialogController::kNoResult) << "nothing was bought";
    EXPECT_EQ(red->Minerals(), Minerals(1000, 100));
    EXPECT_EQ(hero->Army().CreatureCount(A), 0);
    EXPECT_EQ(model->Offer().Count(), 4);

    TapHandler(screen, &RecruitScreenUIController::onMax);
    TapHandler(screen, &RecruitScreenUIController::onBuy);
    EXPECT_EQ(model->Offer().Count(), 0);
    // The money would pay for 6 more; it is the empty offer that holds the limit at 0.
    EXPECT_EQ(screen->Slider()->Max(), 0);
    EXPECT_EQ(red->Minerals(), Minerals(600, 92));
    EXPECT_EQ(hero->Army().CreatureCount(A), 4);
}

TEST_F(RecruitScreen, AnArmyWithoutRoomShowsSoAndBuysNothing) {
    iArmy full;
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot)
        full[slot] = iCreatGroup(static_cast<CREATURE_TYPE>(CREAT_GOBLIN + slot), 1);
    hero->SetArmy(full);
    red->SetMinerals(Minerals(1000, 100));
    RecruitScreenUIController* screen = Open(10);
    ASSERT_NE(screen, nullptr);
    TapHandler(screen, &RecruitScreenUIController::onMax);
    TapHandler(screen, &RecruitScreenUIController::onBuy);
    // The refusal opens a text dialog on top of the recruit screen, so the top dialog is checked
    // before the unchanged state underneath.
    auto* message = DynamicCast<DialogController_Text>(gDialogMgr.Top());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text(), gTextMgr[L"MSG_NO_ROOM"]);
    EXPECT_TRUE(message->Title().Empty());
    EXPECT_EQ(red->Minerals(), Minerals(1000, 100));
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) EXPECT_EQ(hero->Army().At(slot), full.At(slot)) << slot;
    EXPECT_EQ(model->Offer().Count(), 10);
    EXPECT_EQ(model->Result(), DialogController::kNoResult);
}

TEST_F(RecruitScreen, AMapDwellingKeepsWhatTheHeroDidNotBuy) {
    CREAT_DESC[A].level = 3;
    auto& items = ItemMgr();
    // The new prototype takes the current count as its number, that is, the next free one, and
    // must be registered before an object can be created from it.
    iVisCnstT* proto = items.addVisCnstProto(
        std::make_unique<iVisCnstT_Dwelling>(L"VIS_NAME", static_cast<uint16_t>(items.VisCnstCount()), L"VIS_MSG",
                                             L"VIS_VMSG", false, SURF_NONE, A),
        L"range");
    auto* dwelling = dynamic_cast<iVisCnst_Dwelling*>(game.World().AddVisCnst(proto->CreateObject({5, 5})));
    ASSERT_NE(dwelling, nullptr);
    dwelling->SetStock(9);
    red->SetMinerals(Minerals(250, 20));
    dwelling->Activate(hero, true);
    // Activation opens the screen itself, so Open is not used and the fixture's model pointer
    // stays null in this test.
    auto* screen = Shown<RecruitScreenUIController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Slider()->Max(), 2);
    // One tap chooses 1 of the 2 that 250 gold can pay for. Buying fewer than the limit shows that
    // the chosen count is charged, not the maximum: 100 gold and 2 mercury go, and the stock falls
    // from 9 to 8.
    Tap(screen->Slider()->UpButton());
    TapHandler(screen, &RecruitScreenUIController::onBuy);
    TapHandler(screen, &RecruitScreenUIController::onOk);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(dwelling->Stock(), 8);
    EXPECT_EQ(hero->Army().CreatureCount(A), 1);
    EXPECT_EQ(red->Minerals(), Minerals(150, 18));
}

}  // namespace
