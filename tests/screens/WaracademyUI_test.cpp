// The war academy screen on its bundled layout: which stacks show the upgrade widget,
// an upgrade paid for and shown in the strip, one the owner cannot pay for, and an
// army whose stacks only get chosen, never moved.
#include <gtest/gtest.h>

#include <memory>

#include "../ui/ArmyTestBed.h"
#include "screens/WaracademyUI.h"
#include "ui/UpgradeUI.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::MakeMenuHandler;

constexpr CREATURE_TYPE P = CREAT_PEASANT;
constexpr CREATURE_TYPE A = CREAT_ARCHER;

iMineralSet Gold(int gold, int mercury = 0) {
    iMineralSet set;
    set[MINERAL_GOLD] = gold;
    set[MINERAL_MERCURY] = mercury;
    return set;
}

class WarAcademy : public ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        // The cost is per creature: ten peasants come to 300 gold and 10 mercury, which the tests
        // below count on. Two minerals are used so that a payment can fail on either one alone.
        CREAT_DESC[P].upgradecost = Gold(30, 1);
        // The upgraded type is asked of the game, giving slot 1 a creature that has already been
        // upgraded.
        upgraded = iCreatGroup(P, 1).GetUpgradedType(iCreatGroup::UW_SECOND);
        // Slots 0 to 2 are filled and slot 4 stays empty, for the taps on an empty slot.
        SetArmy(hero, {iCreatGroup(P, 10), iCreatGroup(upgraded, 3), iCreatGroup(A, 2)});
    }
    // The result may be null, so callers assert it before use. A test that depends on the owner's
    // minerals sets them first.
    WaracademyUIController* Open() {
        model = gDialogMgr.DoModal(std::make_unique<DialogController_WarAcademy>(hero));
        return Shown<WaracademyUIController>();
    }
    // The button is found by its handler, not by its place in the layout. A stack with upgrades
    // has to be chosen before the press.
    void Press(WaracademyUIController* screen, void (UpgradeUILayer::*handler)(engine::Object*)) {
        Tap(ui_testbed::ItemWithHandler(screen->Upgrade(), MakeMenuHandler(handler)));
    }
    CREATURE_TYPE upgraded = CREAT_UNKNOWN;
    DialogController* model = nullptr;
};

TEST_F(WarAcademy, OnlyAStackWithUpgradesShowsTheWidget) {
    red->SetMinerals(Gold(500, 20));
    WaracademyUIController* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Upgrade(), nullptr);
    EXPECT_FALSE(screen->Upgrade()->IsVisible());
    EXPECT_EQ(screen->Army()->Owner(), hero);
    // Gold 500 and mercury 20 give two entries.
    EXPECT_EQ(screen->PlayerResources()->Shown(), 2) << "only the minerals the owner has";
    EXPECT_EQ(screen->PlayerResources()->Label(MINERAL_GOLD)->GetString(), "500");

    Tap(screen->Army()->Cell(0)->Button());
    EXPECT_TRUE(screen->Upgrade()->IsVisible());
    EXPECT_EQ(screen->Upgrade()->Group(), iCreatGroup(P, 10));
    // The widget shows the price of the whole stack: 10 creatures at 30 gold.
    EXPECT_EQ(screen->Upgrade()->Cost()->Label(MINERAL_GOLD)->GetString(), "300");
    Tap(screen->Army()->Cell(1)->Button());
    EXPECT_FALSE(screen->Upgrade()->IsVisible()) << "an upgraded creature has no ways";
    Tap(screen->Army()->Cell(4)->Button());
    EXPECT_FALSE(screen->Upgrade()->IsVisible()) << "an empty slot";
}

TEST_F(WarAcademy, AnUpgradeIsPaidForAndTheStripShowsTheNewCreatureWithNothingChosen) {
    red->SetMinerals(Gold(500, 20));
    WaracademyUIController* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap(screen->Army()->Cell(0)->Button());
    Press(screen, &UpgradeUILayer::onUpgradeFirstWay);
    const CREATURE_TYPE first = iCreatGroup(P, 1).GetUpgradedType(iCreatGroup::UW_FIRST);
    EXPECT_EQ(hero->Army().At(0), iCreatGroup(first, 10));
    // 500 - 300 leaves 200 gold, and 20 - 10 leaves 10 mercury.
    EXPECT_EQ(red->Minerals(), Gold(200, 10));
    // -1 stands for no choice; the widget hides with it.
    EXPECT_EQ(screen->Army()->SelectedIndex(), -1);
    EXPECT_EQ(screen->Army()->Cell(0)->Creature(), first);
    EXPECT_FALSE(screen->Upgrade()->IsVisible());
    EXPECT_EQ(screen->PlayerResources()->Label(MINERAL_GOLD)->GetString(), "200");
    EXPECT_EQ(screen->PlayerResources()->Label(MINERAL_MERCURY)->GetString(), "10");
    Tap(ui_testbed::ItemWithHandler(screen->Root(), MakeMenuHandler(&WaracademyUIController::onExit)));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

TEST_F(WarAcademy, AnUpgradeTheOwnerCannotPayForChangesNothing) {
    // Each case is one unit short of 300 gold and 10 mercury while the other mineral suffices, so
    // a check of gold alone would fail the second.
    const struct { iMineralSet owned; } cases[] = {{Gold(299, 20)}, {Gold(500, 9)}};
    for (const auto& c : cases) {
        red->SetMinerals(c.owned);
        WaracademyUIController* screen = Open();
        ASSERT_NE(screen, nullptr);
        Tap(screen->Army()->Cell(0)->Button());
        Press(screen, &UpgradeUILayer::onUpgradeSecondWay);
        EXPECT_EQ(hero->Army().At(0), iCreatGroup(P, 10));
        EXPECT_EQ(red->Minerals(), c.owned);
        // The screen is closed so that the next case opens a new one with its own minerals.
        gDialogMgr.CloseAll();
    }
}

TEST_F(WarAcademy, StacksAreOnlyChosenNeverMoved) {
    WaracademyUIController* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Army()->MoveAllowed());
    // The taps go from stack to stack, then to an empty slot and back to a stack, the pairs that
    // could swap or move troops if moving were allowed.
    for (int cell : {0, 2, 4, 1}) Tap(screen->Army()->Cell(cell)->Button());
    EXPECT_EQ(hero->Army().At(0), iCreatGroup(P, 10));
    EXPECT_EQ(hero->Army().At(1), iCreatGroup(upgraded, 3));
    EXPECT_EQ(hero->Army().At(2), iCreatGroup(A, 2));
    EXPECT_FALSE(hero->Army().At(4).IsValid());
}

}  // namespace
