// The visitable kinds with stock, trade, treasure and teleport, visited by a hero at the
// screen (through scripted dialogs) and by a computer player's hero.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/AI_Player.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "game/ScreenDialogs.h"
#include "objects/MapMarker.h"
#include "objects/Ship.h"
#include "objects/VisitTestBed.h"
#include "world/TreasureVariants.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::Minerals;
using testing_support::RecordingGame;

// Two dwellings cover both ways of getting creatures. Peasants are level 1 and join free of
// charge; archers are level 3 and are bought, on a recruiting screen or straight from the computer
// player's minerals.
class StockKindsTest : public testing_support::VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        testing_support::SetCreature(CREAT_PEASANT, {.level = 1, .growth = 12, .power = 10});
        testing_support::SetCreature(CREAT_ARCHER, {.level = 3, .growth = 4, .power = 50});
        // With archers at 100 gold each, a computer player with 350 gold can pay for three.
        CREAT_DESC[CREAT_ARCHER].buycost = Minerals({{MINERAL_GOLD, 100}});
        hut = Proto<iVisCnstT_Dwelling>(L"hut", CREAT_PEASANT);
        range = Proto<iVisCnstT_Dwelling>(L"range", CREAT_ARCHER);
        game.ClearCalls();
    }
    // Gives the placed dwelling its stock directly, with no new week or first-time draw involved.
    // The result is null if the placed object is not a dwelling. The default cell is (5,5), so a
    // second object in the same test needs a position of its own.
    iVisCnst_Dwelling* PlaceDwelling(iVisCnstT* proto, int32_t stock, const iPoint& pos = {5, 5}) {
        auto* dwelling = Place<iVisCnst_Dwelling>(proto, pos);
        if (dwelling) dwelling->SetStock(stock);
        return dwelling;
    }
    // Fills slots 0 to 5 with a different creature each, so that newcomers of yet another type
    // find neither a free slot nor a stack to merge with.
    static void FillArmy(iHero* hero) {
        for (int32_t slot = 0; slot < 6; ++slot)
            hero->SetArmyGroup(slot, iCreatGroup(static_cast<CREATURE_TYPE>(CREAT_GOBLIN + slot), 1));
    }

    iVisCnstT* hut = nullptr;
    iVisCnstT* range = nullptr;
};

// ---- Dwelling --------------------------------------------------------------------------------

TEST_F(StockKindsTest, CreaturesBelowLevelThreeJoinForFreeAfterTheQuestionAndTheNotice) {
    iVisCnst_Dwelling* dwelling = PlaceDwelling(hut, 12);
    ASSERT_NE(dwelling, nullptr);
    knight->ResetArmy();
    // At the screen Activate returns once a dialog is open, and the visit goes on from Answer, so
    // the checks between the two see a visit that is half done. Opened lists the dialogs of the
    // whole test so far, while OpenCount tells how many are open now.
    dwelling->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"YesNo: Old Place / Will the peasants join?"});
    EXPECT_EQ(dialogs.TopAs<DialogController_YesNo>()->Text2(), iWideString(L"12"));
    dialogs.Answer(DialogController::RESULT_NO);
    EXPECT_EQ(dwelling->Stock(), 12);
    EXPECT_EQ(dialogs.OpenCount(), 0u);

    dwelling->Activate(knight, true);
    dialogs.Answer(DialogController::RESULT_YES);
    auto* notice = dialogs.TopAs<DialogController_Glyph>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Text(), iWideString(L"12 peasants join you"));
    EXPECT_EQ(notice->Text2(), iWideString(L"12"));
    EXPECT_EQ(dwelling->Stock(), 12) << "they join when the notice closes";
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(dwelling->Stock(), 0);
    EXPECT_EQ(knight->Army().CreatureCount(CREAT_PEASANT), 12);
    // The robot has not been here: for a dwelling the answer follows from the stock of 0, and no
    // hero is noted as a visitor, as the last check of this test shows.
    EXPECT_TRUE(dwelling->Visited(robot)) << "empty for everybody";

    dwelling->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / No peasants left");
    EXPECT_TRUE(dwelling->VisitedBy().empty());
}

TEST_F(StockKindsTest, JoiningCreaturesWithNoRoomAskWhichStackStaysBehind) {
    iVisCnst_Dwelling* dwelling = PlaceDwelling(hut, 5);
    FillArmy(knight);
    dwelling->Activate(knight, true);
    // The first answer accepts the offer and the second closes the notice, which is when the
    // peasants try to join and the full army brings up the next dialog.
    dialogs.Answer(DialogController::RESULT_YES);
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(dialogs.Opened().back(), "Armyroom: 5 of creature 0");
    EXPECT_EQ(dwelling->Stock(), 0);
}

TEST_F(StockKindsTest, CreaturesOfLevelThreeAreRecruitedOnTheScreenAndTheRestStays) {
    iVisCnst_Dwelling* dwelling = PlaceDwelling(range, 9);
    // Here result is the answer that closes the screen and left is what the offer holds at that
    // moment. The cases share one dwelling and depend on their order: 9 archers stay 9 after a
    // refusal, although the offer was set to 0, then go to 6, then to 0.
    struct Case {
        int32_t result;
        int32_t left;
        int32_t stock;
    };
    // What the screen leaves unbought stays; closing without buying keeps all.
    const Case cases[] = {{DialogController::RESULT_NO, 0, 9},
                          {DialogController::RESULT_YES, 6, 6},
                          {DialogController::RESULT_YES, 0, 0}};
    for (const Case& c : cases) {
        dwelling->Activate(knight, true);
        auto* screen = dialogs.TopAs<DialogController_Recruit>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->Hero(), knight);
        EXPECT_EQ(screen->Title(), iWideString(L"Old Place"));
        EXPECT_EQ(screen->Offer().Type(), CREAT_ARCHER);
        // Plays the part of the hero's purchases: the visit goes by what remains in the offer, not
        // by a number bought, so 6 left of 9 means that three were recruited.
        screen->Offer().SetCount(c.left);
        dialogs.Answer(c.result);
        EXPECT_EQ(dwelling->Stock(), c.stock);
        EXPECT_EQ(dialogs.OpenCount(), 0u);
    }
    // Empty, it opens no screen.
    dwelling->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / No archers left");
}

TEST_F(StockKindsTest, AComputerHeroTakesOrBuysWhatItCan) {
    iVisCnst_Dwelling* peasants = PlaceDwelling(hut, 12);
    robot->ResetArmy();
    peasants->Activate(robot, false);
    EXPECT_EQ(peasants->Stock(), 0);
    EXPECT_EQ(robot->Army().CreatureCount(CREAT_PEASANT), 12);

    iVisCnst_Dwelling* archers = PlaceDwelling(range, 9, {7, 7});
    archers->Activate(robot, false);
    EXPECT_EQ(archers->Stock(), 9) << "no gold";
    blue->AddMineral(MINERAL_GOLD, 350, false);
    archers->Activate(robot, false);
    // 350 gold at 100 each pays for 3 archers, so the stock goes from 9 to 6 and 350 - 300 = 50
    // gold remains.
    EXPECT_EQ(archers->Stock(), 6);
    EXPECT_EQ(robot->Army().CreatureCount(CREAT_ARCHER), 3);
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 50);
    EXPECT_TRUE(dialogs.Opened().empty());
}

TEST_F(StockKindsTest, ADwellingsGuardIsFoughtBeforeItsCreaturesAreOffered) {
    iVisCnst_Dwelling* dwelling = PlaceDwelling(hut, 12);
    dwelling->SetArmyGroup(0, iCreatGroup(CREAT_ARCHER, 5));
    dwelling->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"Fightguard: Old Place"});
    // The game here records the call and fights nothing, so the guard still stands and the stock
    // is untouched. Clearing the army further down takes the place of a won battle, after which
    // the same visit leads to the offer.
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(game.CallsOf("BeginBattle"), Lines{"BeginBattle GRASS 2 0"});
    EXPECT_EQ(dwelling->Stock(), 12);

    dwelling->ResetArmy();
    dwelling->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "YesNo: Old Place / Will the peasants join?");
}

// ---- Weekly minerals and windmill ------------------------------------------------------------

TEST_F(StockKindsTest, AWeeklySourceGivesItsMineralsOnceAWeek) {
    auto* proto = Proto<iVisCnstT_WeeklyMin>(L"pit");
    proto->Minerals() = Minerals({{MINERAL_GOLD, 100}, {MINERAL_SULFUR, 2}});
    iVisCnst* pit = Place(proto);
    pit->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"Rewards: Old Place / You look around (2 items)"});
    const auto& shown = dialogs.TopAs<DialogController_Rewards>()->Rewards();
    EXPECT_EQ(shown[0], iRewardItem(RIT_MINERAL, MINERAL_GOLD, 100));
    EXPECT_EQ(shown[1], iRewardItem(RIT_MINERAL, MINERAL_SULFUR, 2));
    // Red's minerals are credited while the dialog is still open; it reports the gain and does not
    // grant it.
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 100);
    EXPECT_EQ(red->Minerals()[MINERAL_SULFUR], 2);
    dialogs.Answer(DialogController::RESULT_YES);

    pit->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You were here");
    dialogs.Answer(DialogController::RESULT_YES);
    // The source has one flag for the week and not one per hero: the knight emptied it, so the
    // other player's robot gets nothing until NewWeek clears it.
    pit->Activate(robot, false);
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 0) << "taken this week";

    pit->NewWeek(iWeekDesc());
    pit->Activate(robot, false);
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 100);
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 100);
    EXPECT_TRUE(pit->VisitedBy().empty());
}

// The game generator's next value, computed here from its definition.
uint32_t NextDraw(uint32_t& state) {
    // The product wraps at 32 bits, which is well defined for unsigned values and part of the
    // recurrence. Taking the state by reference lets the next call go on from there.
    state = state * 214013u + 2531011u;
    // The draw is taken from bits 16 to 30, so it lies in 0..32767. From state 1 the new state is
    // 2745024, and shifted right by 16 that gives 41.
    return (state >> 16) & 0x7fff;
}

TEST_F(StockKindsTest, AWindmillDrawsANewMineralEachWeekAndNeverGold) {
    auto* proto = Proto<iVisCnstT_Windmill>(L"mill");
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        GameRand().SetState(seed);
        std::unique_ptr<iVisCnst> cnst = proto->CreateObject({1, 1});
        cnst->InitFirstTime();
        auto* mill = dynamic_cast<iVisCnst_Windmill*>(cnst.get());
        ASSERT_NE(mill, nullptr);
        uint32_t state = seed;
        // The mineral is drawn first and the amount second, so the order of these two lines
        // matters. The ranges are 1..6 and 3..6, which leaves mineral 0 out. Seed 1 draws 41 and
        // then 18467: 41 % 6 + 1 = 6 for the mineral and 18467 % 4 + 3 = 6 for the amount.
        const uint32_t mineral = NextDraw(state) % 6 + 1;
        const uint32_t amount = NextDraw(state) % 4 + 3;
        EXPECT_EQ(mill->Mineral(), static_cast<MINERAL_TYPE>(mineral)) << seed;
        EXPECT_EQ(mill->Amount(), static_cast<int32_t>(amount)) << seed;
        EXPECT_EQ(GameRand().State(), state) << "two draws";
    }

    auto* mill = Place<iVisCnst_Windmill>(proto);
    mill->InitFirstTime();
    const MINERAL_TYPE mineral = mill->Mineral();
    const int32_t amount = mill->Amount();
    mill->Activate(knight, true);
    ASSERT_NE(dialogs.TopAs<DialogController_Rewards>(), nullptr);
    EXPECT_EQ(dialogs.TopAs<DialogController_Rewards>()->Rewards()[0], iRewardItem(RIT_MINERAL, mineral, amount));
    EXPECT_EQ(red->Minerals()[mineral], amount);
    dialogs.Answer(DialogController::RESULT_YES);
    mill->Activate(robot, false);
    EXPECT_EQ(blue->Minerals()[mineral], 0);
    mill->NewWeek(iWeekDesc());
    EXPECT_FALSE(mill->VisitedThisWeek());
    mill->Activate(robot, false);
    EXPECT_EQ(blue->Minerals()[mill->Mineral()], mill->Amount());
}

// ---- Treasury --------------------------------------------------------------------------------

class TreasuryTest : public StockKindsTest {
protected:
    void SetUp() override {
        StockKindsTest::SetUp();
        crypt = Proto<iVisCnstT_Treasury>(L"crypt");
        // Chance 100: always this variant, a guard of 5 archers and four rewards whose
        // second stages all count.
        crypt->Variants().AddVariant(100);
        iTrVarCtr::Item& variant = crypt->Variants().Last();
        variant.SetArmyGroup(0, iCreatGroup(CREAT_ARCHER, 5));
        // The totals to expect from this variant are 1500 gold, 700 + 300 = 1000 experience and 20
        // peasants. The two experience items stand on either side of the creatures, so a visit
        // that stopped halfway would fall short of 1000.
        variant.Rewards().Add(iRewardItem(RIT_MINERAL, MINERAL_GOLD, 1500));
        variant.Rewards().Add(iRewardItem(RIT_EXPERIENCE, 0, 700));
        variant.Rewards().Add(iRewardItem(RIT_CREATGROUP, CREAT_PEASANT, 20));
        variant.Rewards().Add(iRewardItem(RIT_EXPERIENCE, 0, 300));
    }
    iVisCnst_Treasury* PlaceTreasury(const iPoint& pos = {5, 5}) {
        auto* treasury = Place<iVisCnst_Treasury>(crypt, pos);
        // Placing alone draws nothing; guard and treasure come from a variant through this call,
        // as at the start of a new game.
        treasury->InitFirstTime();
        return treasury;
    }

    iVisCnstT_Treasury* crypt = nullptr;
};

TEST_F(TreasuryTest, ANewGameGivesATreasuryOneVariantsGuardAndTreasure) {
    iVisCnst_Treasury* treasury = PlaceTreasury();
    EXPECT_EQ(treasury->Army()[0], iCreatGroup(CREAT_ARCHER, 5));
    EXPECT_EQ(treasury->Treasure().Count(), 4u);
    EXPECT_FALSE(treasury->Visited(knight));

    // Chances adding up to less than the draw leave it empty.
    auto* poor = Proto<iVisCnstT_Treasury>(L"poor");
    // With chance 0 this variant must lose against the draw that follows, so its one gold may not
    // turn up in the treasury.
    poor->Variants().AddVariant(0);
    poor->Variants().Last().Rewards().Add(iRewardItem(RIT_MINERAL, MINERAL_GOLD, 1));
    GameRand().SetState(5);
    auto* empty = Place<iVisCnst_Treasury>(poor, {8, 8});
    empty->InitFirstTime();
    ASSERT_TRUE(empty->Treasure().IsEmpty());
    EXPECT_FALSE(iCnstVisitTerms::GuardPresent(empty->Army()));
    empty->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened(), Lines{"Rewards: Old Place / You find a treasure (0 items)"});
    EXPECT_TRUE(empty->Visited(knight));
}

TEST_F(TreasuryTest, TheFirstHeroGetsEveryItemOfTheTreasureOnce) {
    iVisCnst_Treasury* treasury = PlaceTreasury();
    // With the guard gone the visit starts at the treasure, and with the knight's army emptied on
    // the next line the 20 peasants have room and are the only ones counted.
    treasury->ResetArmy();
    knight->ResetArmy();
    const int32_t experience = knight->Experience();
    treasury->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"Rewards: Old Place / You find a treasure (4 items)"});
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 1500) << "shown in the dialog, given at once";
    // Unlike the gold, experience waits for the dialogs: it is added as they are answered one
    // after another, and nothing is pending once the last has closed.
    EXPECT_EQ(knight->Experience(), experience);
    while (dialogs.OpenCount() > 0) dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(knight->Experience(), experience + 1000);
    EXPECT_EQ(knight->Army().CreatureCount(CREAT_PEASANT), 20);
    EXPECT_TRUE(treasury->PendingRewards().IsEmpty());
    EXPECT_EQ(treasury->VisitStep(), iVisCnst::STEP_DONE);
    EXPECT_TRUE(treasury->Visited(robot));

    treasury->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / Old Place is empty");
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 1500);
    EXPECT_EQ(treasury->Treasure().Count(), 4u) << "the flag alone keeps it from paying twice";
}

TEST_F(TreasuryTest, AComputerHeroGetsTheWholeTreasureAtOnce) {
    iVisCnst_Treasury* treasury = PlaceTreasury();
    treasury->ResetArmy();
    robot->ResetArmy();
    const int32_t experience = robot->Experience();
    treasury->Activate(robot, false);
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 1500);
    EXPECT_EQ(robot->Experience(), experience + 1000);
    EXPECT_EQ(robot->Army().CreatureCount(CREAT_PEASANT), 20);
    EXPECT_TRUE(treasury->PendingRewards().IsEmpty());
    treasury->Activate(robot, false);
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 1500);
}

TEST_F(TreasuryTest, ATreasurysGuardIsFoughtFirst) {
    iVisCnst_Treasury* treasury = PlaceTreasury();
    // A computer hero is not asked whether to fight. The battle is recorded but has no outcome
    // here, so the treasury must stay unvisited and unpaid.
    treasury->Activate(robot, false);
    EXPECT_EQ(game.CallsOf("BeginBattle"), Lines{"BeginBattle GRASS 4 0"});
    EXPECT_FALSE(treasury->Visited(robot));
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 0);
}

TEST_F(TreasuryTest, EachTreasuryDrawsTheRandomGuardItsVariantNames) {
    // Both creatures are put on level 1 with the same power, so that a level 1 placeholder can
    // become either and one range of counts fits both. This replaces the level 3 that the set-up
    // gave the archers.
    testing_support::SetCreature(CREAT_PEASANT, {.level = 1, .power = 100});
    testing_support::SetCreature(CREAT_ARCHER, {.level = 1, .power = 100});
    auto* tomb = Proto<iVisCnstT_Treasury>(L"tomb");
    tomb->Variants().AddVariant(100);
    // As the visitables reader hands a variant its "Guard" element.
    tomb->Variants().Last().LoadFromXML(L"Creature", Attributes{{L"Type", L"Random1"}, {L"Count", L"RANDOM"}}, true);
    // Random1 is held as CREAT_RANDOM_L1 and the count RANDOM as 0. If a treasury resolved them in
    // the shared prototype, the later ones would repeat the first one's guard.
    EXPECT_EQ(tomb->Variants()[0].Army()[0], iCreatGroup(CREAT_RANDOM_L1, 0)) << "the template keeps its placeholder";
    std::set<int32_t> drawn;
    iVisCnst_Treasury* treasury = nullptr;
    for (int32_t x = 0; x < 8; ++x) {
        treasury = Place<iVisCnst_Treasury>(tomb, {x, 8});
        treasury->InitFirstTime();
        const iCreatGroup& guard = treasury->Army()[0];
        EXPECT_TRUE(guard.Type() == CREAT_PEASANT || guard.Type() == CREAT_ARCHER) << guard.Type();
        EXPECT_GE(guard.Count(), 16);
        EXPECT_LE(guard.Count(), 23);
        drawn.insert(guard.Type());
    }
    EXPECT_EQ(drawn.size(), 2u) << "each treasury draws its own";
    treasury->Activate(robot, false);
    EXPECT_EQ(game.CallsOf("BeginBattle").size(), 1u) << "the guard is fought";
}

// ---- Harbour ---------------------------------------------------------------------------------

TEST_F(StockKindsTest, AHarbourSellsOneShipAtEachDockAWeek) {
    auto* harbor = Place<iVisCnst_Harbor>(Proto<iVisCnstT_Harbor>(L"harbor"), {6, 6});
    ASSERT_NE(harbor, nullptr);
    EXPECT_EQ(harbor->NumOfDocks(), 2u);
    EXPECT_TRUE(harbor->IsShipBuildSupported());
    EXPECT_TRUE(harbor->IsBoardable());
    EXPECT_EQ(harbor->GetOwner(), nullptr);
    // Dock cells follow from the harbour's own position: from (6,6), dock 0 lies 3 lower in x at
    // (3,6), and dock 1 is 3 lower in y as well, at (3,3).
    EXPECT_EQ(harbor->GetShipPos(0), iPoint(3, 6));
    EXPECT_EQ(harbor->GetShipPos(1), iPoint(3, 3));
    EXPECT_EQ(harbor->ShipsAvailable(0), 0) << "nothing before the first new week";
    // Visited here means that no dock has a ship to sell, so it is true before any hero has come,
    // turns false with the new week and is true again after both docks have sold.
    EXPECT_TRUE(harbor->Visited(knight));

    harbor->NewWeek(iWeekDesc());
    EXPECT_EQ(harbor->ShipsAvailable(0), 1);
    EXPECT_EQ(harbor->ShipsAvailable(1), 1);
    EXPECT_FALSE(harbor->Visited(knight));
    harbor->ShipBought(0);
    harbor->ShipBought(0);
    EXPECT_EQ(harbor->ShipsAvailable(0), 0);
    EXPECT_FALSE(harbor->Visited(knight));
    harbor->ShipBought(1);
    EXPECT_TRUE(harbor->Visited(knight));
    harbor->ShipBought(7);
    EXPECT_EQ(harbor->ShipsAvailable(7), 0);

    EXPECT_EQ(harbor->GetShip(1), nullptr);
    // The world takes over the ship and hands back a plain pointer. The harbour finds a ship by
    // its dock's cell, so one added at (3,3) belongs to dock 1 without the harbour being told.
    iShip* ship = World().AddShip(std::make_unique<iShip>(iPoint(3, 3), SHIP_TYPE(0)));
    EXPECT_EQ(harbor->GetShip(1), ship);
    EXPECT_EQ(harbor->GetShip(0), nullptr);

    // The visit itself sells nothing.
    harbor->Activate(knight, true);
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_TRUE(harbor->VisitedBy().empty());
}

// ---- War academy -----------------------------------------------------------------------------

TEST_F(StockKindsTest, AWarAcademyOpensItsScreenOrUpgradesForTheComputer) {
    auto* academy = Place(Proto<iVisCnstT_WarAcademy>(L"academy"));
    academy->Activate(knight, true);
    ASSERT_NE(dialogs.TopAs<DialogController_WarAcademy>(), nullptr);
    EXPECT_EQ(dialogs.TopAs<DialogController_WarAcademy>()->Hero(), knight);
    EXPECT_TRUE(academy->Visited(knight));
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(dialogs.OpenCount(), 0u);

    robot->ResetArmy();
    robot->SetArmyGroup(2, iCreatGroup(CREAT_ARCHER, 5));
    // Upgrading costs 10 gold for each of the 5 archers, so 60 - 50 = 10 is left.
    CREAT_DESC[CREAT_ARCHER].upgradecost = Minerals({{MINERAL_GOLD, 10}});
    blue->AddMineral(MINERAL_GOLD, 60, false);
    academy->Activate(robot, false);
    EXPECT_EQ(robot->Army()[2].Type(), iCreatGroup(CREAT_ARCHER, 5).GetUpgradedType(iCreatGroup::UW_FIRST));
    EXPECT_EQ(robot->Army()[2].Count(), 5);
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 10);
    EXPECT_TRUE(academy->Visited(robot));
    // Unvisit has no effect on an academy; the hero stays marked until the new week.
    academy->Unvisit(robot);
    EXPECT_TRUE(academy->Visited(robot));
    academy->NewWeek(iWeekDesc());
    EXPECT_FALSE(academy->Visited(robot));
}

// ---- Teleport --------------------------------------------------------------------------------

class TeleportTest : public StockKindsTest {
protected:
    // The first number is the channel this portal is an exit of, the second the one it sends
    // heroes to.
    iVisCnst_NewTeleport* PlaceTeleport(const iPoint& pos, uint8_t exitChannel, uint8_t targetChannel) {
        auto* teleport = Place<iVisCnst_NewTeleport>(portal, pos);
        teleport->SetChannels(exitChannel, targetChannel);
        return teleport;
    }
    void SetUp() override {
        StockKindsTest::SetUp();
        portal = Proto<iVisCnstT_NewTeleport>(L"portal");
    }
    iVisCnstT* portal = nullptr;
};

TEST_F(TeleportTest, AHeroIsSentToTheExitOfTheTargetChannel) {
    // Target channel 2 is matched against the exit channels of the others, so the knight goes to
    // (9,9). The portal at (9,2) also has a 2, but as its target, and must not be chosen.
    iVisCnst_NewTeleport* entry = PlaceTeleport({1, 2}, 1, 2);
    PlaceTeleport({9, 9}, 2, 1);
    PlaceTeleport({9, 2}, 3, 2);  // an exit of another channel
    // The hero's own position and the world's map of cells are changed by separate calls, so both
    // are needed to put the knight on the portal.
    knight->SetPos({1, 2});
    World().MoveHero({1, 1}, {1, 2});
    game.ClearCalls();
    entry->Activate(knight, true);
    EXPECT_EQ(knight->Pos(), iPoint(9, 9));
    EXPECT_EQ(World().CellObjects().GetAt(9, 9), knight);
    EXPECT_EQ(game.CallsOf("OnHero"), (Lines{"OnHeroPosChanged hero:knight (9,9)", "OnHeroChanged hero:knight",
                                             "OnHeroTeleport hero:knight (1,2) (9,9)"}));
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_TRUE(entry->VisitedBy().empty());
    iWideString text;
    EXPECT_TRUE(entry->CustomPopupText(nullptr, text));
    EXPECT_EQ(text, iWideString(L"One-way exit"));
    EXPECT_FALSE(entry->ShowVisitedLabel());
}

TEST_F(TeleportTest, AMapMarkerIsAnExitAndChannelsWithoutOneSendNobody) {
    auto marker = std::make_unique<iMapMarker>(iPoint(10, 4));
    marker->SetChannel(5);
    World().AddMapMarker(std::move(marker));
    iVisCnst_NewTeleport* entry = PlaceTeleport({6, 6}, 0, 5);
    // No portal or marker is an exit of channel 8, so the visit must leave the robot where it is.
    iVisCnst_NewTeleport* dead = PlaceTeleport({7, 7}, 0, 8);
    robot->SetPos({7, 7});
    World().MoveHero({1, 3}, {7, 7});
    dead->Activate(robot, false);
    EXPECT_EQ(robot->Pos(), iPoint(7, 7));
    entry->Activate(robot, false);
    EXPECT_EQ(robot->Pos(), iPoint(10, 4));
}

TEST_F(TeleportTest, AHeroOnTheExitIsMetOrAttackedAndTheVisitorStays) {
    iVisCnst_NewTeleport* entry = PlaceTeleport({1, 2}, 0, 2);
    PlaceTeleport({1, 3}, 2, 0);  // the robot stands on it
    std::vector<std::string> sides;
    // Runs as the battle begins, inside Activate, and notes who attacks whom. DynamicCast gives
    // null for a side that is not a hero, which is then written as a question mark.
    game.onBattle = [&](const iBattleInfo& info) {
        auto* a = DynamicCast<iBattleMember_Hero>(info.assaulter);
        auto* d = DynamicCast<iBattleMember_Hero>(info.defender);
        sides.push_back((a ? RecordingGame::Name(a->GetHero()) : "?") + " vs " +
                        (d ? RecordingGame::Name(d->GetHero()) : "?"));
    };
    entry->Activate(knight, true);
    // An enemy on the exit is attacked without the visitor being moved there first, so the knight
    // keeps the cell he had before the visit.
    EXPECT_EQ(knight->Pos(), iPoint(1, 1));
    EXPECT_EQ(sides, Lines{"hero:knight vs hero:robot"});
    EXPECT_EQ(game.CallsOf("BeginBattle"), Lines{"BeginBattle GRASS 4 0"});

    game.ClearCalls();
    // The newcomer belongs to Blue like the robot on the exit, so there is no battle, and since
    // the cell is taken there is no teleport either.
    iHero* mate = PlaceHero(L"mate", blue, {4, 4});
    entry->Activate(mate, false);
    EXPECT_EQ(mate->Pos(), iPoint(4, 4));
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
    EXPECT_TRUE(game.CallsOf("OnHeroTeleport").empty());
}

}  // namespace
