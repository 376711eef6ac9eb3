// Castles: owners and income, guards, building under both debug switches, defence,
// sight, the harbour and the record in maps and saves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/DebugMgr.h"
#include "core/MapDesc.h"
#include "core/Random.h"
#include "core/ShipDesc.h"
#include "game/Tutorial.h"
#include "objects/Ship.h"
#include "objects/TownTestBed.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"
#include "support/WorldBuilder.h"
#include "world/PathFinder.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::LogCapture;
using testing_support::Minerals;
using testing_support::RecordingXmlBuilder;
using testing_support::SetCnstRow;
using testing_support::SetCreature;

// The town bed with two players, so a test can pass a castle from one to the other and read the
// effect on each.
class CastleTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        red = AddPlayer(PID_RED);
        blue = AddPlayer(PID_BLUE);
    }
    // The castle's record as text. WriteToXML writes the attributes and child elements into an
    // element that is already open, so the Castle element is opened and closed here.
    static std::string Record(const iCastle& castle) {
        RecordingXmlBuilder builder;
        builder.StartElement(L"Castle");
        castle.WriteToXML(builder);
        builder.EndElement();
        return builder.Text();
    }
    // Turns name and value pairs into the attribute set that createFromXML and LoadFromXML take,
    // so a test can spell out a record without parsing any XML.
    static Attributes Attrs(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> pairs) {
        Attributes out;
        for (const auto& [name, value] : pairs) out.emplace(name, value);
        return out;
    }

    iPlayer* red = nullptr;
    iPlayer* blue = nullptr;
};

// ---- Owners ----------------------------------------------------------------------------------

TEST_F(CastleTest, TheIncomeMovesWithTheOwner) {
    // Placed without an owner, the castle is neutral, and both owner getters give null rather than
    // some neutral player.
    iCastle* castle = PlaceCastle({3, 3});
    EXPECT_EQ(castle->OwnerPlayer(), nullptr);
    EXPECT_EQ(castle->GetOwner(), nullptr);
    castle->SetOwner(PID_RED);
    EXPECT_EQ(castle->GetArmyOwnerPlayer(), red);
    // The income is held as part of the owner's FSK_MIN_GOLD skill, not by the castle, so each
    // change of owner has to move it.
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], iCastle::CTL_INCOME);
    castle->SetOwner(PID_RED);
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], iCastle::CTL_INCOME) << "the same owner again moves nothing";
    // Red must drop back to 0 as blue gains the amount; otherwise a castle changing hands would go
    // on paying its former owner.
    castle->SetOwner(PID_BLUE);
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], 0);
    EXPECT_EQ(blue->FurtSkills()[FSK_MIN_GOLD], iCastle::CTL_INCOME);

    LogCapture log;
    // The id is out of range on purpose. The refusal must leave the castle as it was, so blue is
    // still the owner afterwards.
    castle->SetOwner(static_cast<PLAYER_ID>(9));
    EXPECT_EQ(log.CountContaining("castle at (3,3): owner 9 names no player, refused"), 1u) << log.Dump();
    EXPECT_EQ(castle->Owner(), PID_BLUE);
    EXPECT_EQ(castle->GetArmyOwnerCastle(), castle);
}

TEST_F(CastleTest, SelectingACastleRaisesItsTutorialAndTellsTheGame) {
    iCastle* castle = PlaceCastle({3, 3}, PID_RED);
    // Drops the calls recorded while the castle was being placed, so the exact comparison below
    // sees what OnSelect caused and nothing else.
    game.ClearCalls();
    castle->OnSelect();
    EXPECT_EQ(gTutorial.Raised(TUT_CASTLE_SELECTED), 1u);
    EXPECT_EQ(game.Calls(), std::vector<std::string>{"OnCastleChanged castle@3,3"});
}

TEST_F(CastleTest, NamesComeFromTheNameKeyOrTheMapsTextForACustomName) {
    iCastle* castle = PlaceCastle({3, 3});
    EXPECT_EQ(castle->Name(), L"Highwall");
    EXPECT_EQ(castle->Desc(), L"Citadel");

    LocalizedString text;
    text.texts[L"EN"] = L"Stormkeep";
    text.texts[L"RU"] = L"Stormkeep";
    // The key of the text names the cell, so the castle below has to stand at (6, 2) to find it.
    // Both languages hold the same words, which keeps the result independent of the current
    // language.
    World().TextMgr().Add(L"Castle at (6,2) custom message", text, TET_CASTLE_CNAME);
    // The custom name given to the constructor loses to the map's text for that cell.
    auto named = std::make_unique<iCastle>(CastleProto(), iPoint(6, 2), iWideString(), L"Ignored", false);
    EXPECT_EQ(named->Name(), L"Stormkeep");
}

// ---- Weeks -----------------------------------------------------------------------------------

TEST_F(CastleTest, ANeutralCastleGainsGuardsEachWeekAtOneInThree) {
    SetCreature(CREAT_PEASANT, {.growth = 12});
    SetCreature(CREAT_ARCHER, {.growth = 8});
    SetCreature(CREAT_PIKEMAN, {.growth = 5});
    iCastle* neutral = PlaceCastle({3, 3});
    iCastle* owned = PlaceCastle({7, 7}, PID_RED);
    // Uses up the ship of both castles, so the 1 expected at the end can come from nothing but
    // NewWeek.
    owned->ShipBought(0);
    neutral->ShipBought(0);

    testing_support::SeededRandom seed(4242);
    // A second generator with the same seed replays the castle's draws, so the expected guards are
    // computed instead of being written down.
    iRandomGen expected(4242);
    int32_t counts[3] = {0, 0, 0};
    for (int week = 0; week < 6; ++week) {
        neutral->NewWeek(iWeekDesc());
        owned->NewWeek(iWeekDesc());  // draws nothing
        const int32_t growth[3] = {12, 8, 5};
        for (int i = 0; i < 3; ++i) {
            // One draw for each creature, in the order peasant, archer, pikeman. A multiple of 3
            // brings the full growth and anything else brings none: two lucky weeks in six would
            // give 24 peasants.
            const uint32_t value = expected.Rand();
            if (value % 3 == 0) counts[i] += growth[i];
        }
    }
    // Equal states mean that exactly 18 numbers were drawn, 3 in each of 6 weeks. A draw by the
    // owned castle, or a skipped one, would break this even if the counts happened to agree.
    EXPECT_EQ(GameRand().State(), expected.State());
    const CREATURE_TYPE creatures[3] = {CREAT_PEASANT, CREAT_ARCHER, CREAT_PIKEMAN};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(neutral->Army().CreatureCount(creatures[i]), counts[i]) << i;
    EXPECT_TRUE(owned->Army().IsEmpty());
    // Six weeks have passed and the count is still 1: the weekly ship is renewed, not added up.
    EXPECT_EQ(neutral->WeeklyShips(), 1);
    EXPECT_EQ(owned->WeeklyShips(), 1);
}

// ---- Building --------------------------------------------------------------------------------

TEST_F(CastleTest, BuildingPaysAndEndsTheDayOnlyWithTheSwitchesOff) {
    struct Case {
        bool manyPerDay;  // switch 15
        bool free;        // switch 16
        int32_t goldLeft;
        int32_t secondState;  // of the second construction after the first is built
    };
    // The first construction costs 300, so 1000 gold becomes 700 unless building is free. The two
    // switches act apart: 15 decides whether the day is used up, 16 whether gold is taken.
    const Case cases[] = {
        {true, true, 1000, iCtlCnst::CAN_BUILD},  // the defaults
        {true, false, 700, iCtlCnst::CAN_BUILD},
        {false, true, 1000, iCtlCnst::NOT_AVAILABLE},
        {false, false, 700, iCtlCnst::NOT_AVAILABLE},
    };
    // The table's first row relies on both switches being on by default, so that is checked before
    // the cases run.
    EXPECT_TRUE(gDebugMgr.IsOn(15));
    EXPECT_TRUE(gDebugMgr.IsOn(16));
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.cost = Minerals({{MINERAL_GOLD, 300}})});
    // At 200 this costs less than the 700 left in the paying cases, so when it is NOT_AVAILABLE
    // the reason is the used day and not a lack of gold.
    SetCnstRow(CTLCNST_DWEL_CITD_L2, {.cost = Minerals({{MINERAL_GOLD, 200}})});
    int x = 0;
    for (const Case& c : cases) {
        // The switches are set on a local manager that is handed to Build, so the global one keeps
        // its defaults for the other tests.
        const DebugMgr debug({{15, c.manyPerDay}, {16, c.free}});
        iPlayer* player = red;
        // Brings the player back to exactly 1000, whatever the case before left: after a paid
        // build with 700 left this adds 300, after a free one 0.
        player->AddMineralSet(Minerals({{MINERAL_GOLD, 1000 - player->Minerals()[MINERAL_GOLD]}}));
        // Each case needs a castle of its own, because what was built stays built. They stand two
        // cells apart in row 8, at x = 0, 2, 4 and 6.
        iCastle* castle = PlaceCastle({2 * x, 8}, player->PlayerId());
        ++x;
        iCtlCnst* first = Cnst(castle, CTLCNST_DWEL_CITD_L1);
        iCtlCnst* second = Cnst(castle, CTLCNST_DWEL_CITD_L2);
        ASSERT_EQ(first->GetState(), iCtlCnst::CAN_BUILD);
        castle->Build(first, debug);
        EXPECT_TRUE(first->IsBuilt());
        EXPECT_EQ(player->Minerals()[MINERAL_GOLD], c.goldLeft) << c.manyPerDay << c.free;
        EXPECT_EQ(castle->CanBuildToday(), c.manyPerDay) << c.manyPerDay << c.free;
        EXPECT_EQ(second->GetState(), c.secondState) << c.manyPerDay << c.free;
        // A new day lifts the limit in every case, including those where it was never reached.
        castle->NewDay();
        EXPECT_TRUE(castle->CanBuildToday());
        EXPECT_EQ(second->GetState(), iCtlCnst::CAN_BUILD);
    }
}

TEST_F(CastleTest, AConstructionOfAnotherCastleIsNotBuiltHere) {
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {});
    iCastle* here = PlaceCastle({1, 1}, PID_RED);
    iCastle* there = PlaceCastle({5, 5}, PID_RED);
    LogCapture log;
    // A construction belongs to one castle, and the one passed here is the other castle's. Null is
    // turned away by the same check with the same message, hence two matches below.
    here->Build(Cnst(there, CTLCNST_DWEL_CITD_L1));
    here->Build(nullptr);
    EXPECT_EQ(log.CountContaining("castle at (1,1): build of a construction of another castle refused"), 2u);
    EXPECT_FALSE(Cnst(there, CTLCNST_DWEL_CITD_L1)->IsBuilt());
}

TEST_F(CastleTest, TheTavernAndEverythingBuilt) {
    // No construction rows are set yet, so this castle has nothing to build. Everything counts as
    // built in that case, and there is no tavern to find.
    iCastle* bare = PlaceCastle({1, 1});
    EXPECT_TRUE(bare->IsEverythingBuilt());
    EXPECT_EQ(bare->GetTavern(false), nullptr);

    SetCnstRow(CTLCNST_COMMON_TAVERN, {.kind = CCNST_TAVERN});
    SetCnstRow(CTLCNST_COMMON_MARKET, {});
    iCastle* castle = PlaceCastle({5, 5}, PID_RED);
    auto* tavern = Cnst<iTavernCtlCnst>(castle, CTLCNST_COMMON_TAVERN);
    // With false the tavern is returned whether or not it stands; with true it has to be built, so
    // the same call gives null until Build has run.
    EXPECT_EQ(castle->GetTavern(false), tavern);
    EXPECT_EQ(castle->GetTavern(true), nullptr);
    castle->Build(tavern);
    EXPECT_EQ(castle->GetTavern(true), tavern);
    EXPECT_FALSE(castle->IsEverythingBuilt());
    castle->Build(Cnst(castle, CTLCNST_COMMON_MARKET));
    EXPECT_TRUE(castle->IsEverythingBuilt());
}

// ---- Defence and sight -----------------------------------------------------------------------

TEST_F(CastleTest, GarrisonPowerCountsFortificationsOnlyBesideAGarrison) {
    SetCreature(CREAT_PEASANT, {.power = 15});
    SetCreature(CREAT_ARCHER, {.power = 120});
    for (CTL_CONSTR id : {CTLCNST_COMMON_MOAT, CTLCNST_COMMON_MTURRET, CTLCNST_COMMON_LTURRET, CTLCNST_COMMON_RTURRET})
        SetCnstRow(id, {});
    iCastle* castle = PlaceCastle({3, 3}, PID_RED);
    // Two of the four fortifications first, so the power can be seen to grow when the others are
    // added.
    for (CTL_CONSTR id : {CTLCNST_COMMON_MOAT, CTLCNST_COMMON_LTURRET}) castle->Build(Cnst(castle, id));
    // Passing false asks for the defence as a whole, which is 0 while nobody is there to defend,
    // however much is built. Passing true asks for the fortifications alone.
    EXPECT_EQ(castle->GarrisonPower(false), 0);
    EXPECT_EQ(castle->GarrisonPower(true), 2000);
    castle->Build(Cnst(castle, CTLCNST_COMMON_MTURRET));
    castle->Build(Cnst(castle, CTLCNST_COMMON_RTURRET));
    EXPECT_EQ(castle->GarrisonPower(false), 0) << "an empty garrison";
    EXPECT_EQ(castle->GarrisonPower(true), 4000);

    castle->AddGroupToArmy(CREAT_PEASANT, 10);
    castle->AddGroupToArmy(CREAT_ARCHER, 2);
    // 10 peasants at 15 make 150 and 2 archers at 120 make 240; with the 4000 of the
    // fortifications that is 4390.
    EXPECT_EQ(castle->GarrisonPower(false), 150 + 240 + 4000);
    // The troops do not enter this figure, so it is the same as before they arrived.
    EXPECT_EQ(castle->GarrisonPower(true), 4000);
}

TEST_F(CastleTest, ScoutingGrowsWithTheSizeAndTheBonus) {
    // The radius starts at 5 and grows by 3 with each size step; the bonus is then added on top as
    // it is, so the largest castle goes from 14 to 18.
    const int32_t expected[CTLSZ_COUNT] = {5, 8, 11, 14};
    for (int size = 0; size < CTLSZ_COUNT; ++size) {
        iCastle* castle = PlaceCastle({size * 2, 0}, PID_NEUTRAL, CTLT_CITADEL, static_cast<CTL_SIZE>(size));
        EXPECT_EQ(castle->Scouting(), expected[size]) << size;
        castle->AddScoutingBonus(4);
        EXPECT_EQ(castle->Scouting(), expected[size] + 4) << size;
    }
}

// ---- Harbour ---------------------------------------------------------------------------------

class CastleHarborTest : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        SURF_MOVE_COST[SURF_WATER] = 6;
        SURF_MOVE_COST[SURF_GRASS] = 7;
        // Three columns of open water, a column of shore, then grass.
        ASSERT_TRUE(testing_support::WorldBuilder(std::vector<std::string>(9, "wwwwggggggg")).Build(World()));
        // With the value 2 the map allows ship building; a later test sets 1 to forbid it.
        World().SetGlobalProperties(2);
        // The last argument false uncovers and true covers again. A radius of 512 is far beyond
        // the map's size, so red sees all of it; without this GetShipPos would find no cell.
        red->FogMap().DiscoverMap(0, 0, 512, false);
    }
    void TearDown() override {
        iPathFinder::Purge();
        CastleTest::TearDown();
    }
    // Places the castle at (6, 4), which the expected ship cells depend on. The pass map is made
    // afterwards so that it takes the castle into account.
    iCastle* Castle(PLAYER_ID owner) {
        iCastle* castle = PlaceCastle({6, 4}, owner);
        World().InitPassMap();
        return castle;
    }
};

TEST_F(CastleHarborTest, AnOwnedCastleBuildsShipsOnTheFirstReachableWaterCellByTheBeach) {
    iCastle* castle = Castle(PID_RED);
    EXPECT_EQ(castle->NumOfDocks(), 1u);
    EXPECT_FALSE(castle->IsBoardable());
    EXPECT_EQ(castle->GetOwner(), red);
    EXPECT_TRUE(castle->IsShipBuildSupported());
    // Columns 2 .. 9 and rows 0 .. 7 are searched, column by column: (2, 0) is water
    // beside the shore.
    EXPECT_EQ(castle->GetShipPos(0), iPoint(2, 0));
    EXPECT_TRUE(castle->CheckPathToShip(nullptr, iPoint(2, 0)));
    // This cell is water too, but it has no shore beside it.
    EXPECT_FALSE(castle->CheckPathToShip(nullptr, iPoint(0, 0)));
    EXPECT_EQ(castle->GetShip(0), nullptr);

    // An object on the cell moves the new ship on; a ship bought there is never the
    // castle's: its cell is no longer free.
    World().AddShip(std::make_unique<iShip>(iPoint(2, 0), SHIP_SINGLE));
    // The search goes on down column 2 before it tries column 3, so the next cell is (2, 1).
    EXPECT_EQ(castle->GetShipPos(0), iPoint(2, 1));
    EXPECT_EQ(castle->GetShip(0), nullptr);
    EXPECT_TRUE(castle->IsShipBuildSupported());
}

TEST_F(CastleHarborTest, ShipsAreNotBuiltOnCellsTheOwnerDoesNotSee) {
    iCastle* castle = Castle(PID_RED);
    // Passing true covers cells again, here with a radius of 0 around each of two cells. Both
    // calls are needed to hide every corner of (2, 0).
    red->FogMap().DiscoverMap(2, 0, 0, true);
    red->FogMap().DiscoverMap(1, 1, 0, true);
    // (2, 0) has no visible corner left; (2, 1) keeps one, shared with (3, 2).
    EXPECT_TRUE(red->FogMap().IsInvisible({2, 0}));
    EXPECT_EQ(castle->GetShipPos(0), iPoint(2, 1));
    red->FogMap().DiscoverMap(0, 0, 512, true);
    EXPECT_EQ(castle->GetShipPos(0), cInvalidPoint);
    EXPECT_TRUE(castle->IsShipBuildSupported()) << "the build test does not look at the fog";
}

TEST_F(CastleHarborTest, NoShipsFromANeutralCastleOrOnAMapThatForbidsThem) {
    iCastle* castle = Castle(PID_NEUTRAL);
    // A neutral castle has no owner to build for, so it offers no cell, although the same water
    // lies beside the same shore.
    EXPECT_EQ(castle->GetShipPos(0), cInvalidPoint);
    EXPECT_FALSE(castle->IsShipBuildSupported());
    castle->SetOwner(PID_RED);
    EXPECT_TRUE(castle->IsShipBuildSupported());
    World().SetGlobalProperties(1);
    EXPECT_FALSE(castle->IsShipBuildSupported());
    EXPECT_EQ(castle->GetShipPos(0), iPoint(2, 0)) << "only the build test reads the map's property";
}

TEST_F(CastleHarborTest, ACastleFarFromTheSeaHasNoShipCell) {
    // Made by hand because the helper places its castle at (6, 4). There the searched area runs
    // from 4 cells before the castle to 3 after it, so from (9, 7) it starts at column 5, past the
    // water in columns 0 to 3.
    auto castle = std::make_unique<iCastle>(CastleProto(), iPoint(9, 7), L"CASTLE_NAME_01", iWideString(), false);
    castle->SetOwner(PID_RED);
    iCastle* placed = World().AddCastle(std::move(castle), false);
    World().InitPassMap();
    EXPECT_EQ(placed->GetShipPos(0), cInvalidPoint);
    EXPECT_FALSE(placed->IsShipBuildSupported());
}

TEST_F(CastleHarborTest, AShipBoughtAtTheCastleIsPaidForAndLeftAtItsCell) {
    SHIP_TYPE_DESC[SHIP_SINGLE].cost = Minerals({{MINERAL_GOLD, 1000}, {MINERAL_WOOD, 10}});
    iCastle* castle = Castle(PID_RED);
    red->AddMineralSet(Minerals({{MINERAL_GOLD, 1500}, {MINERAL_WOOD, 10}}));
    // Goes through the map object base so that the harbour is found by a run-time cast, as code
    // holding nothing but a map object would have to find it.
    IHarbor* harbor = dynamic_cast<IHarbor*>(static_cast<iBaseMapObject*>(castle));
    ASSERT_NE(harbor, nullptr);
    // The buyer's steps: a dock that may sell, holds no ship and has a cell.
    ASSERT_TRUE(harbor->IsShipBuildSupported());
    ASSERT_GT(harbor->ShipsAvailable(0), 0);
    ASSERT_EQ(harbor->GetShip(0), nullptr);
    const iPoint cell = harbor->GetShipPos(0);
    ASSERT_NE(cell, cInvalidPoint);
    iShip* ship = World().AddShip(std::make_unique<iShip>(cell, SHIP_SINGLE));
    // Neither adding the ship nor ShipBought takes the price: the buyer pays by adding the negated
    // cost. 1500 - 1000 leaves 500 gold and 10 - 10 leaves no wood.
    red->AddMineralSet(-SHIP_TYPE_DESC[SHIP_SINGLE].cost);
    // Tells the castle to lower its weekly count. The ship itself was put into the world above.
    harbor->ShipBought(0);
    EXPECT_FALSE(harbor->IsBoardable());
    EXPECT_EQ(World().CellObjects().GetAt(cell.x, cell.y), ship);
    EXPECT_EQ(red->Minerals(), Minerals({{MINERAL_GOLD, 500}}));
    EXPECT_EQ(harbor->ShipsAvailable(0), 0) << "one a week";
    EXPECT_NE(harbor->GetShipPos(0), cell) << "the next ship needs another cell";
}

TEST_F(CastleHarborTest, OneShipAWeek) {
    iCastle* castle = Castle(PID_RED);
    EXPECT_EQ(castle->ShipsAvailable(0), 1);
    castle->ShipBought(0);
    EXPECT_EQ(castle->ShipsAvailable(0), 0);
    castle->ShipBought(1);  // the dock is not looked at, and the count stays at 0
    // Dock 7 does not exist, yet the answer is the same, since one count serves whatever dock is
    // asked about.
    EXPECT_EQ(castle->ShipsAvailable(7), 0);
    castle->NewWeek(iWeekDesc());
    EXPECT_EQ(castle->ShipsAvailable(0), 1);
}

// ---- Record ----------------------------------------------------------------------------------

TEST_F(CastleTest, TheRecordHoldsThePrototypeOwnerNameGarrisonAndBuiltConstructions) {
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {});
    SetCnstRow(CTLCNST_COMMON_TAVERN, {.kind = CCNST_TAVERN});
    SetCnstRow(CTLCNST_COMMON_MARKET, {});
    iCastle* castle = PlaceCastle({3, 4}, PID_BLUE);
    // With no troops the Garrison element is left out, while an empty Constructions element is
    // still written.
    EXPECT_EQ(Record(*castle),
              "<Castle ProtoId=\"m0\" ProtoType=\"CITADEL\" OwnerId=\"Blue\" x=\"3\" y=\"4\" "
              "NameKey=\"CASTLE_NAME_01\"><Constructions/></Castle>");

    // The tavern is built first but the record lists the dwelling first, so the order of building
    // does not show in it. The market is never built and so is not written.
    castle->Build(Cnst(castle, CTLCNST_COMMON_TAVERN));
    castle->Build(Cnst(castle, CTLCNST_DWEL_CITD_L1));
    // A single group in slot 2: the slot number is written with it and the empty slots are passed
    // over, so the group returns to its place on reading.
    castle->SetArmyGroup(2, iCreatGroup(CREAT_ARCHER, 7));
    // Given both a name key and a custom name, the castle writes just the custom name. It has no
    // owner either, so OwnerId is missing from its record.
    auto custom = std::make_unique<iCastle>(CastleProto(), iPoint(1, 1), L"CASTLE_NAME_01", L"Stormkeep", false);
    EXPECT_EQ(Record(*castle),
              "<Castle ProtoId=\"m0\" ProtoType=\"CITADEL\" OwnerId=\"Blue\" x=\"3\" y=\"4\" "
              "NameKey=\"CASTLE_NAME_01\"><Garrison><Creature Slot=\"2\" Type=\"ARCHER\" Count=\"7\"/></Garrison>"
              "<Constructions><Construction Type=\"DWEL_CITD_L1\" State=\"1\"/>"
              "<Construction Type=\"COMMON_TAVERN\" State=\"1\"/></Constructions></Castle>");
    EXPECT_EQ(Record(*custom),
              "<Castle ProtoId=\"m0\" ProtoType=\"CITADEL\" x=\"1\" y=\"1\" CustomName=\"Stormkeep\">"
              "<Constructions/></Castle>");
}

TEST_F(CastleTest, ARecordReadBackKeepsWhatWasBuiltAndStartsTheRestAfresh) {
    SetCreature(CREAT_PEASANT, {.growth = 9});
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.kind = CCNST_DWELLING, .param1 = CREAT_PEASANT});
    SetCnstRow(CTLCNST_COMMON_OREMINE, {.kind = CCNST_MINE, .param1 = MINERAL_ORE, .param2 = 2});
    SetCnstRow(CTLCNST_COMMON_TAVERN, {.kind = CCNST_TAVERN});
    // Called for its effect: it registers the prototype m0, which createFromXML looks up by the
    // ProtoId and ProtoType below.
    CastleProto();

    std::unique_ptr<iCastle> castle = iCastle::createFromXML(Attrs({{L"ProtoId", L"m0"},
                                                                    {L"ProtoType", L"CITADEL"},
                                                                    {L"OwnerId", L"Red"},
                                                                    {L"x", L"3"},
                                                                    {L"y", L"4"},
                                                                    {L"NameKey", L"CASTLE_NAME_05"}}),
                                                             true);
    ASSERT_NE(castle, nullptr);
    // An empty path stands for the Castle element itself, and nested elements follow with dotted
    // paths, each parent before its children.
    castle->LoadFromXML(iWideString(), Attrs({{L"x", L"3"}}), true);
    castle->LoadFromXML(L"Garrison", Attributes(), true);
    castle->LoadFromXML(L"Garrison.Creature", Attrs({{L"Slot", L"1"}, {L"Type", L"PIKEMAN"}, {L"Count", L"4"}}), true);
    castle->LoadFromXML(L"Constructions", Attributes(), true);
    castle->LoadFromXML(L"Constructions.Construction", Attrs({{L"Type", L"COMMON_OREMINE"}, {L"State", L"1"}}), true);
    castle->LoadFromXML(L"Constructions.Construction", Attrs({{L"Type", L"DWEL_CITD_L1"}, {L"State", L"1"}}), true);
    // State 1 means built. With state 2 the tavern is accepted but stays unbuilt, and it is
    // missing from the record written below.
    castle->LoadFromXML(L"Constructions.Construction", Attrs({{L"Type", L"COMMON_TAVERN"}, {L"State", L"2"}}), true);

    EXPECT_EQ(castle->Owner(), PID_RED);
    EXPECT_EQ(castle->Pos(), iPoint(3, 4));
    EXPECT_EQ(castle->NameKey(), L"CASTLE_NAME_05");
    EXPECT_EQ(castle->Army()[1], iCreatGroup(CREAT_PIKEMAN, 4));
    EXPECT_TRUE(Cnst(castle.get(), CTLCNST_COMMON_OREMINE)->IsBuilt());
    EXPECT_TRUE(Cnst(castle.get(), CTLCNST_DWEL_CITD_L1)->IsBuilt());
    EXPECT_FALSE(Cnst(castle.get(), CTLCNST_COMMON_TAVERN)->IsBuilt());
    // The count of creatures is not part of the record, so the dwelling starts again with one
    // week's growth, 9.
    EXPECT_EQ(Cnst<iDwellCtlCnst>(castle.get(), CTLCNST_DWEL_CITD_L1)->CreatCount(), 9);
    // Reading a record must give the owner the same bonuses as building would: the castle's
    // income, and 2 ore from the mine's param2.
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], iCastle::CTL_INCOME);
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_ORE], 2);
    // Constructions restored from a record do not use up the day's building.
    EXPECT_TRUE(castle->CanBuildToday());

    // Written again, and read into another castle, nothing changes.
    const std::string record = Record(*castle);
    // The mine was read before the dwelling but is written after it, so the order of reading does
    // not matter to the record.
    EXPECT_EQ(record,
              "<Castle ProtoId=\"m0\" ProtoType=\"CITADEL\" OwnerId=\"Red\" x=\"3\" y=\"4\" "
              "NameKey=\"CASTLE_NAME_05\"><Garrison><Creature Slot=\"1\" Type=\"PIKEMAN\" Count=\"4\"/></Garrison>"
              "<Constructions><Construction Type=\"DWEL_CITD_L1\" State=\"1\"/>"
              "<Construction Type=\"COMMON_OREMINE\" State=\"1\"/></Constructions></Castle>");
}

TEST_F(CastleTest, ConstructionRecordsThatNameNothingOrRepeatAreSkipped) {
    SetCnstRow(CTLCNST_COMMON_OREMINE, {.kind = CCNST_MINE, .param1 = MINERAL_ORE, .param2 = 2});
    iCastle* castle = PlaceCastle({3, 4}, PID_RED);
    LogCapture log;
    castle->LoadFromXML(L"Constructions.Construction", Attrs({{L"Type", L"COMMON_OREMINE"}, {L"State", L"1"}}), false);
    // The same construction again. Were it accepted, the mine would be credited twice and red
    // would have 4 ore instead of 2.
    castle->LoadFromXML(L"Constructions.Construction", Attrs({{L"Type", L"COMMON_OREMINE"}, {L"State", L"1"}}), false);
    // The next three fail in different ways: ALTAR is a known name the castle has no construction
    // for, TOWERS is no known name, and 999 is a number taken as it stands.
    castle->LoadFromXML(L"Constructions.Construction", Attrs({{L"Type", L"ALTAR"}, {L"State", L"1"}}), false);
    castle->LoadFromXML(L"Constructions.Construction", Attrs({{L"Type", L"TOWERS"}, {L"State", L"1"}}), false);
    castle->LoadFromXML(L"Constructions.Construction", Attrs({{L"Type", L"999"}, {L"State", L"1"}}), false);
    EXPECT_EQ(log.CountContaining("castle at (3,4): construction COMMON_OREMINE is listed twice, skipped"), 1u)
        << log.Dump();
    EXPECT_EQ(log.CountContaining("castle at (3,4): construction 77 is not one of the castle's, skipped"), 1u);
    EXPECT_EQ(log.CountContaining("invalid array value: TOWERS, assigning int value"), 1u);
    // "TOWERS" reads as 0, a dwelling this castle does not have.
    EXPECT_EQ(log.CountContaining("castle at (3,4): construction 0 is not one of the castle's, skipped"), 1u);
    EXPECT_EQ(log.CountContaining("castle at (3,4): construction 999 is not one of the castle's, skipped"), 1u);
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_ORE], 2) << "the mine's bonus counts once";
}

TEST_F(CastleTest, RecordsThatNameNoCastleAreRefusedWithAWarning) {
    CastleProto();
    struct Case {
        std::vector<std::pair<const wchar_t*, const wchar_t*>> attrs;
        std::vector<std::string> warnings;
    };
    // The prototype's key is the type in lower case, an underscore and the id, as in citadel_zz.
    // TOWER is a real type, but its m0 was not registered. The numbers 12 and -1 pass the
    // conversion with a warning and are then refused as types.
    const Case cases[] = {
        {{{L"ProtoId", L"zz"}, {L"ProtoType", L"CITADEL"}, {L"x", L"1"}, {L"y", L"2"}},
         {"castle at (1,2): prototype citadel_zz names nothing, castle refused"}},
        {{{L"ProtoId", L"m0"}, {L"ProtoType", L"TOWER"}, {L"x", L"1"}, {L"y", L"2"}},
         {"castle at (1,2): prototype tower_m0 names nothing, castle refused"}},
        {{{L"ProtoId", L"m0"}, {L"ProtoType", L"CASTLE"}, {L"x", L"1"}, {L"y", L"2"}},
         {"invalid array value: CASTLE, assigning int value"}},  // 0: a citadel
        {{{L"ProtoId", L"m0"}, {L"ProtoType", L"12"}, {L"x", L"1"}, {L"y", L"2"}},
         {"invalid array value: 12, assigning int value",
          "castle at (1,2): castle type 12 names nothing, castle refused"}},
        {{{L"ProtoId", L"m0"}, {L"ProtoType", L"-1"}, {L"x", L"1"}, {L"y", L"2"}},
         {"invalid array value: -1, assigning int value",
          "castle at (1,2): castle type -1 names nothing, castle refused"}},
    };
    // The third case alone makes a castle: its unknown type name falls back to 0, and the citadel
    // m0 exists.
    const bool made[] = {false, false, true, false, false};
    for (size_t i = 0; i < std::size(cases); ++i) {
        Attributes attrs;
        for (const auto& [name, value] : cases[i].attrs) attrs.emplace(name, value);
        LogCapture log;
        std::unique_ptr<iCastle> castle = iCastle::createFromXML(attrs, false);
        EXPECT_EQ(castle != nullptr, made[i]) << i;
        for (const std::string& w : cases[i].warnings) EXPECT_EQ(log.CountContaining(w), 1u) << w << "\n" << log.Dump();
        // The total has to match too, so a warning the case does not list fails the test.
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), cases[i].warnings.size()) << log.Dump();
    }
}

TEST_F(CastleTest, AnOwnerThatNamesNoPlayerLeavesTheCastleNeutral) {
    CastleProto();
    struct Case {
        const wchar_t* owner;
        PLAYER_ID expected;
        const char* warning;
    };
    // An unknown word is read as 0, which is red, so Purple gives the castle to red instead of
    // leaving it neutral. A number is kept as it is, and 17 and -4 are then rejected because no
    // player has them.
    const Case cases[] = {
        {L"Blue", PID_BLUE, nullptr},
        {L"Purple", PID_RED, "invalid array value: Purple, assigning int value"},
        {L"17", PID_NEUTRAL, "castle at (1,2): owner 17 names no player, castle kept neutral"},
        {L"-4", PID_NEUTRAL, "castle at (1,2): owner -4 names no player, castle kept neutral"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::unique_ptr<iCastle> castle = iCastle::createFromXML(
            Attrs({{L"ProtoId", L"m0"}, {L"ProtoType", L"CITADEL"}, {L"OwnerId", c.owner}, {L"x", L"1"}, {L"y", L"2"}}),
            false);
        ASSERT_NE(castle, nullptr);
        EXPECT_EQ(castle->Owner(), c.expected) << iWideString(c.owner).toUTF().Std();
        // The valid owner has no warning to look for.
        if (c.warning) {
            EXPECT_EQ(log.CountContaining(c.warning), 1u) << log.Dump();
        }
    }
}

TEST_F(CastleTest, ARandomCastleTakesItsOwnersNationOrADrawnType) {
    iCastleT* random = CastleProto(CTLT_RANDOM);
    // Registers a prototype for every type before CTLT_RANDOM, so whichever type is chosen below
    // can be found.
    for (int type = CTLT_CITADEL; type < CTLT_RANDOM; ++type) CastleProto(static_cast<CTL_TYPE>(type));
    ASSERT_EQ(random->Type(), CTLT_RANDOM);
    iPlayer* wizards = AddPlayer(PID_CYAN, PT_HUMAN, NATION_WIZARDS);
    ASSERT_NE(wizards, nullptr);

    std::unique_ptr<iCastle> owned = iCastle::createFromXML(
        Attrs({{L"ProtoId", L"m0"}, {L"ProtoType", L"RANDOM"}, {L"OwnerId", L"Cyan"}, {L"x", L"1"}, {L"y", L"2"}}),
        false);
    ASSERT_NE(owned, nullptr);
    // The owner's nation decides here: wizards get a tower, with no need for a draw.
    EXPECT_EQ(owned->CastleType(), CTLT_TOWER);

    // Seeded after the owned castle was made, so the comparison covers the neutral castle alone.
    testing_support::SeededRandom seed(99);
    iRandomGen expected(99);
    std::unique_ptr<iCastle> neutral = iCastle::createFromXML(
        Attrs({{L"ProtoId", L"m0"}, {L"ProtoType", L"RANDOM"}, {L"x", L"1"}, {L"y", L"2"}, {L"NameKey", L"N"}}), false);
    ASSERT_NE(neutral, nullptr);
    // Without an owner one draw modulo 7 picks the type; a draw of 16, for example, would give
    // type 2.
    EXPECT_EQ(neutral->CastleType(), static_cast<int32_t>(expected.Rand() % 7));
    // Matching states show that making the castle took exactly one number from the game's
    // generator.
    EXPECT_EQ(GameRand().State(), expected.State());
}

}  // namespace
