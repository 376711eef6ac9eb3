// A visit to a castle as a player makes it, with no window: the screen opens from the
// running scene through its factory, and every step is a tap on the manual clock. A
// construction is built from the list and stands on the home view, ore is sold at the
// marketplace, and the screen closes back to the scene below, the player's minerals
// as the rules' prices give them. Building is paid for and once a day, as in a game.
#include <gtest/gtest.h>

#include "CastleScreenBed.h"
#include "core/CastleDesc.h"
#include "platform/engine/MenuItemColor.h"
#include "screens/CastleMarket.h"

namespace {

using castle_testbed::CastleScreenTest;

class CastleVisit : public CastleScreenTest {
protected:
    // The list element of a construction, by its tap item's construction.
    engine::MenuItem* ListItem(CastleScreenUIController& screen, CTL_CONSTR id) {
        std::vector<engine::MenuItemColor*> buttons;
        castle_testbed::Collect(screen.Content(), buttons);
        for (engine::MenuItemColor* button : buttons) {
            const auto* cnst = static_cast<iCtlCnst*>(button->GetUserData());
            if (cnst && cnst->Id() == id) return button;
        }
        return nullptr;
    }
    engine::MenuItem* Button(engine::Node* root, void (CastleScreenUIController::*handler)(engine::Object*)) {
        return ui_testbed::ItemWithHandler(root, engine::MakeMenuHandler(handler));
    }
    engine::Node* View() { return scene->Subviews().back().layer.Get(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

TEST_F(CastleVisit, BuildsTradesAndLeavesWithTheMineralsTheRulesPricesGive) {
    SetMinerals({{MINERAL_GOLD, 5000}, {MINERAL_ORE, 30}, {MINERAL_WOOD, 30}});
    iCastle* castle = PlaceCastle({5, 5});
    OpenCastleScreen(*castle, CSS_HOME, kRealGame);
    Frames(2);
    auto* screen = Shown<CastleScreenUIController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(scene->Subviews().size(), 2u) << "the screen over the scene below";

    // The build list, the tavern's card, and the build.
    Tap(screen->TabButton(CSS_BUILD));
    ASSERT_EQ(screen->GetState(), CSS_BUILD);
    const iMineralSet tavernCost = CTLCNSTS_DESC[CTLCNST_COMMON_TAVERN].cost;
    Tap(ListItem(*screen, CTLCNST_COMMON_TAVERN));
    ASSERT_TRUE(screen->CnfmLayer()->IsVisible());
    Tap(Button(screen->CnfmLayer(), &CastleScreenUIController::onBuildingBuild));
    Frames(150);
    EXPECT_TRUE(castle->Cnsts().GetCnst(CTLCNST_COMMON_TAVERN)->IsBuilt());
    ASSERT_EQ(screen->GetState(), CSS_HOME);
    ASSERT_NE(screen->CnstButton(CTLCNST_COMMON_TAVERN), nullptr);
    EXPECT_TRUE(screen->CnstButton(CTLCNST_COMMON_TAVERN)->IsVisibleWithAncestors()) << "it stands in the town";
    EXPECT_FALSE(castle->CanBuildToday());

    // Nothing more today: the next construction is refused and costs nothing.
    Tap(screen->TabButton(CSS_BUILD));
    ASSERT_EQ(castle->Cnsts().GetCnst(CTLCNST_COMMON_MARKET)->GetState(), iCtlCnst::NOT_AVAILABLE);
    Tap(ListItem(*screen, CTLCNST_COMMON_MARKET));
    Tap(Button(screen->CnfmLayer(), &CastleScreenUIController::onBuildingBuild));
    EXPECT_FALSE(castle->Cnsts().GetCnst(CTLCNST_COMMON_MARKET)->IsBuilt());

    // Five ore sold for gold at the marketplace.
    Tap(screen->TabButton(CSS_MARKET));
    ASSERT_EQ(screen->GetState(), CSS_MARKET);
    Tap(screen->MarketLeft()->Button(MINERAL_ORE));
    Tap(screen->MarketRight()->Button(MINERAL_GOLD));
    ASSERT_TRUE(screen->MarketControl()->IsVisible());
    for (int i = 0; i < 5; ++i) Tap(screen->MarketArrow(true, true));
    Tap(Button(screen->MarketControl(), &CastleScreenUIController::onMarketChange));
    const MineralRate rate = MineralExchRate(MINERAL_ORE, MINERAL_GOLD, red->GetMarketIdx());

    Tap(Button(View(), &CastleScreenUIController::onExit));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(scene->Subviews().size(), 1u) << "back to the scene below";
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 5000 - tavernCost[MINERAL_GOLD] + 5 * rate.get / rate.give);
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 5000 - tavernCost[MINERAL_GOLD] + 60) << "12 gold an ore";
    EXPECT_EQ(red->Minerals()[MINERAL_ORE], 30 - tavernCost[MINERAL_ORE] - 5);
    EXPECT_EQ(red->Minerals()[MINERAL_WOOD], 30 - tavernCost[MINERAL_WOOD]);
}

}  // namespace
