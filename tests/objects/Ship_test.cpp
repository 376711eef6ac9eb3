// Ships: boarding, sailing and landing, the harbour that docks them, their record, and
// the path finder's sea searches over a world with a real ship and harbour.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/MapDesc.h"
#include "core/ShipDesc.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "objects/Ship.h"
#include "objects/VisCnstKinds.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/RecordingXmlBuilder.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/Hero.h"
#include "world/Path.h"
#include "world/PathFinder.h"
#include "world/Player.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::LogCapture;
using Step = iPath::iStep;

// Runs ships through boarding, sailing, landing, docking, reading from a record and path search,
// on a small map with water in the west and grass in the east. SetUp clears the global state,
// builds the map and adds the red player. The helpers then hand ships, heroes and harbours over to
// the world, and the tests keep raw pointers to them. A hero aboard takes over the ship's grid
// cell, so many checks compare the links between hero and ship with what the grid holds at that
// point.
class ShipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        // Purge is a static call: what the finder keeps outlives any single finder object, so it
        // is dropped both before and after a test.
        iPathFinder::Purge();
        SURF_MOVE_COST[SURF_WATER] = 6;
        SURF_MOVE_COST[SURF_GRASS] = 7;
        // These ids are the Proto strings that the record tests write and read, so changing one
        // here changes the expected records.
        SHIP_TYPE_DESC[SHIP_SINGLE].id = L"ship1";
        SHIP_TYPE_DESC[SHIP_DOUBLE].id = L"ship2";
        // Columns 0 .. 2 open water, column 3 shore, columns 4 .. 7 grass.
        ASSERT_TRUE(testing_support::WorldBuilder(std::vector<std::string>(9, "wwwwggggg")).Build(World()));
        // Hero() initialises its heroes with this player, so red has to be set before the first
        // hero is made.
        red = World().AddPlayer(World().CreatePlayer(PTM_HUMAN_OR_COMPUTER, PID_RED, NATION_HIGHMEN, PT_HUMAN));
    }
    // The game member still exists while this runs, since members are destroyed only after
    // TearDown.
    void TearDown() override {
        iPathFinder::Purge();
        ResetGameState();
    }

    iGameWorld& World() { return game.World(); }
    iBaseMapObject* Cell(int x, int y) { return World().CellObjects().GetAt(x, y); }
    iShip* Ship(const iPoint& pos, SHIP_TYPE type = SHIP_SINGLE) {
        return World().AddShip(std::make_unique<iShip>(pos, type));
    }
    // The position goes in twice, to the hero itself and to the world, and both must name the same
    // cell.
    iHero* Hero(const std::wstring& sid, const iPoint& pos) {
        std::unique_ptr<iHero> hero = testing_support::MakeTestHero(sid);
        hero->Init(red, pos, 0, true);
        return World().AddHero(std::move(hero), red, pos, 0, false, false);
    }
    // A harbour whose grid cell is its own position.
    iVisCnst_Harbor* Harbor(const iPoint& pos) {
        // The prototype is registered by the first call in a test and found again by later ones,
        // so two harbours in one test share it.
        iVisCnstT* proto = ItemMgr().getVisCnstProto(L"harbor");
        if (!proto) {
            const uint16_t avatar = testing_support::AddTestAvatar(L"harbor", {{0, 0, 1}});
            auto harbor =
                std::make_unique<iVisCnstT_Harbor>(L"CNST_NAME", 0, L"CNST_MSG", L"CNST_VMSG", false, SURF_NONE);
            harbor->AddAvatar(avatar, 0, 0);
            proto = ItemMgr().addVisCnstProto(std::move(harbor), L"harbor");
        }
        return dynamic_cast<iVisCnst_Harbor*>(World().AddVisCnst(proto->CreateObject(pos)));
    }
    // The ship writes attributes only, so the element around them has to be opened first and
    // closed afterwards.
    static std::string Record(const iShip& ship) {
        testing_support::RecordingXmlBuilder builder;
        builder.StartElement(L"Ship");
        ship.WriteToXML(builder);
        builder.EndElement();
        return builder.Text();
    }

    testing_support::RecordingGame game;
    iPlayer* red = nullptr;
};

// ---- Boarding, sailing, landing --------------------------------------------------------------

TEST_F(ShipTest, AHeroBoardsAFreeShipAndTheShipLeavesItsCellToTheHero) {
    iShip* ship = Ship({2, 2});
    iHero* hero = Hero(L"sailor", {4, 2});
    iHero* other = Hero(L"other", {4, 4});
    // Boarding moves the hero from (4,2) to the ship at (2,2). The ship keeps its position but
    // gives the grid cell to the hero, so a lookup there finds the hero and not the ship.
    ship->Occupy(hero);
    EXPECT_EQ(ship->Occupant(), hero);
    EXPECT_EQ(hero->Ship(), ship);
    EXPECT_EQ(hero->Pos(), iPoint(2, 2));
    EXPECT_EQ(ship->Pos(), iPoint(2, 2));
    EXPECT_EQ(Cell(2, 2), hero);
    EXPECT_EQ(Cell(4, 2), nullptr);

    // The first call brings a second hero to a taken ship, the second repeats the sailor's own
    // boarding. Neither may touch a link or a cell.
    ship->Occupy(other);
    ship->Occupy(hero);
    EXPECT_EQ(ship->Occupant(), hero) << "an occupied ship changes nothing";
    EXPECT_EQ(other->Ship(), nullptr);
    EXPECT_EQ(Cell(4, 4), other);

    // A hero that sails one ship boards no other.
    iShip* second = Ship({1, 1});
    second->Occupy(hero);
    EXPECT_FALSE(second->IsOccupied());
    EXPECT_EQ(Cell(1, 1), second);
}

TEST_F(ShipTest, TheShipFollowsItsSailorAndTakesItsCellBackWhenTheHeroLands) {
    iShip* ship = Ship({2, 2});
    iHero* hero = Hero(L"sailor", {4, 2});
    ship->Occupy(hero);
    // The grid entry and the hero's own position are changed in separate steps; the ship has to
    // follow to (1,3) without being moved itself.
    World().MoveHero({2, 2}, {1, 3});
    hero->SetPos({1, 3});
    EXPECT_EQ(ship->Pos(), iPoint(1, 3));

    iHero* other = Hero(L"other", {5, 5});
    // The cell (4,3) is on the map, so it is the wrong hero alone that makes this call do nothing.
    ship->Leave(other, {4, 3});
    EXPECT_EQ(ship->Occupant(), hero) << "only the sailor lands";
    LogCapture log;
    // A refused landing must leave the sailor aboard, or the hero would end up with neither a ship
    // nor a valid cell.
    ship->Leave(hero, {-1, 3});
    EXPECT_EQ(log.CountContaining("ship at (1,3): landing at (-1,3) outside the map refused"), 1u) << log.Dump();
    EXPECT_EQ(ship->Occupant(), hero);

    // The ship stays at (1,3), the last cell it followed its sailor to, and stands on the grid
    // there again once the hero is at (3,3).
    ship->Leave(hero, {3, 3});
    EXPECT_FALSE(ship->IsOccupied());
    EXPECT_EQ(hero->Ship(), nullptr);
    EXPECT_EQ(hero->Pos(), iPoint(3, 3));
    EXPECT_EQ(ship->Pos(), iPoint(1, 3));
    EXPECT_EQ(Cell(3, 3), hero);
    EXPECT_EQ(Cell(1, 3), ship);
}

TEST_F(ShipTest, BoardingFromAConstructionGivesItsCellBack) {
    iShip* ship = Ship({2, 6});
    iVisCnst_Harbor* harbor = Harbor({5, 6});
    iHero* hero = Hero(L"sailor", {5, 6});
    // A hero placed on the harbour's cell counts as being inside it, which sets up the case:
    // boarding has to undo that link as well as move the hero.
    ASSERT_EQ(hero->Location(), harbor);
    ship->Occupy(hero);
    EXPECT_EQ(Cell(5, 6), harbor);
    EXPECT_EQ(hero->Location(), nullptr);
}

// ---- Harbours --------------------------------------------------------------------------------

TEST_F(ShipTest, AHarboursDocksLieWestOfItAndHoldWhatShipLiesThere) {
    iVisCnst_Harbor* harbor = Harbor({5, 4});
    EXPECT_EQ(harbor->NumOfDocks(), 2u);
    EXPECT_TRUE(harbor->IsShipBuildSupported());
    EXPECT_TRUE(harbor->IsBoardable());
    EXPECT_EQ(harbor->GetOwner(), nullptr);
    // Dock 0 lies three cells west, 5 - 3 = 2 in the same row; dock 1 lies three west and three
    // north, giving (2,1). For a harbour at (1,1) dock 0 would have x = -2, hence the invalid
    // point.
    EXPECT_EQ(harbor->GetShipPos(0), iPoint(2, 4));
    EXPECT_EQ(harbor->GetShipPos(1), iPoint(2, 1));
    EXPECT_EQ(harbor->GetShip(0), nullptr);
    EXPECT_EQ(Harbor({1, 1})->GetShipPos(0), cInvalidPoint) << "a dock outside the map";

    iShip* ship = Ship({2, 1});
    EXPECT_EQ(harbor->GetShip(1), ship);
    // A dock number past the last dock gives null, and further down a stock of 0, instead of
    // reading outside the docks.
    EXPECT_EQ(harbor->GetShip(7), nullptr);
    iHero* hero = Hero(L"sailor", {4, 1});
    ship->Occupy(hero);
    // The grid now holds the hero at (2,1), so the harbour has to reach the ship through its
    // sailor.
    EXPECT_EQ(harbor->GetShip(1), ship) << "the ship a hero sails at the dock";

    EXPECT_EQ(harbor->ShipsAvailable(0), 0);
    harbor->NewWeek(iWeekDesc());
    EXPECT_EQ(harbor->ShipsAvailable(0), 1);
    EXPECT_EQ(harbor->ShipsAvailable(1), 1);
    harbor->ShipBought(1);
    // One ship per dock came with the week, so this second purchase finds none left; the stock
    // must stay at 0, and dock 0 must keep its own ship.
    harbor->ShipBought(1);
    EXPECT_EQ(harbor->ShipsAvailable(1), 0);
    EXPECT_EQ(harbor->ShipsAvailable(0), 1);
    EXPECT_EQ(harbor->ShipsAvailable(5), 0);
}

TEST_F(ShipTest, AHeroThatBuysAShipAtAHarbourBoardsItAtOnce) {
    iVisCnst_Harbor* harbor = Harbor({5, 4});
    iHero* hero = Hero(L"buyer", {5, 4});
    harbor->NewWeek(iWeekDesc());
    // The purchase goes through the IHarbor interface, so it depends on nothing that only the
    // concrete harbour offers.
    IHarbor* seller = harbor;
    for (uint8_t dock = 0; dock < seller->NumOfDocks(); ++dock) {
        ASSERT_GT(seller->ShipsAvailable(dock), 0);
        ASSERT_EQ(seller->GetShip(dock), nullptr);
    }
    // The ship type is the dock's number.
    const uint8_t dock = 1;
    // The ship is put at the dock first, then the stock is reduced, and the hero boards last,
    // because Occupy needs a ship that already lies in the world.
    iShip* ship = World().AddShip(std::make_unique<iShip>(seller->GetShipPos(dock), static_cast<SHIP_TYPE>(dock)));
    seller->ShipBought(dock);
    ASSERT_TRUE(seller->IsBoardable());
    ship->Occupy(hero);
    EXPECT_EQ(hero->Ship(), ship);
    EXPECT_EQ(hero->Pos(), iPoint(2, 1));
    EXPECT_EQ(Cell(5, 4), harbor) << "the harbour has its cell back";
    EXPECT_EQ(seller->GetShip(dock), ship);
    EXPECT_EQ(seller->ShipsAvailable(dock), 0);
    EXPECT_EQ(ship->Type(), SHIP_DOUBLE);
    EXPECT_EQ(ship->Angle(), 3) << "facing away from dock 1";
}

TEST_F(ShipTest, AShipFindsTheHarbourThatDocksItAndFacesAwayFromIt) {
    iVisCnst_Harbor* harbor = Harbor({5, 4});
    iShip* atDock0 = Ship({2, 4});
    iShip* atDock1 = Ship({2, 1});
    iShip* loose = Ship({1, 6});
    // The value 9 is no dock number of this harbour, so it shows whether the call wrote to its
    // output.
    uint32_t dock = 9;
    EXPECT_EQ(atDock0->GetHarborCnst(dock), harbor);
    EXPECT_EQ(dock, 0u);
    EXPECT_EQ(atDock1->GetHarborCnst(dock), harbor);
    EXPECT_EQ(dock, 1u);
    dock = 9;
    EXPECT_EQ(loose->GetHarborCnst(dock), nullptr);
    EXPECT_EQ(dock, 9u);

    // The facing changes only when the ship is moved.
    EXPECT_EQ(atDock0->Angle(), 0);
    // Setting the same position again is enough to turn the ship: 5 at dock 0 and 3 at dock 1.
    atDock0->SetPos({2, 4});
    atDock1->SetPos({2, 1});
    EXPECT_EQ(atDock0->Angle(), 5);
    EXPECT_EQ(atDock1->Angle(), 3);
    // With no harbour near, a move must keep the facing the ship already had.
    loose->SetAngle(2);
    loose->SetPos({1, 6});
    EXPECT_EQ(loose->Angle(), 2);

    // A hero on the harbour's cell stands for it.
    Hero(L"keeper", {5, 4});
    // The grid shows the hero at (5,4), so the search has to go on from the hero to the harbour
    // underneath.
    EXPECT_EQ(atDock0->GetHarborCnst(dock), harbor);
}

TEST_F(ShipTest, ACastleIsNoDockForAShip) {
    const uint16_t avatar = testing_support::AddTestAvatar(L"castle", {{0, 0, 1}});
    iCastleT* proto = testing_support::AddTestCastleProto(L"citadel_m0", {{avatar, 0, 0}});
    auto castle = std::make_unique<iCastle>(proto, iPoint(5, 4), L"CASTLE_NAME_01", iWideString(), false);
    castle->SetOwner(PID_RED);
    World().AddCastle(std::move(castle), false);
    // The ship lies exactly where dock 0 of a harbour at (5,4) would be, so only the kind of
    // building can make the lookup fail.
    iShip* ship = Ship({2, 4});
    uint32_t dock = 0;
    EXPECT_EQ(ship->GetHarborCnst(dock), nullptr);
    ship->SetPos({2, 4});
    EXPECT_EQ(ship->Angle(), 0);
}

// ---- Record ----------------------------------------------------------------------------------

TEST_F(ShipTest, TheRecordHoldsTheKindTheFacingAndTheCell) {
    // This ship is never added to the world; writing its record needs nothing but its own fields.
    iShip ship({4, 7}, SHIP_DOUBLE);
    ship.SetAngle(3);
    EXPECT_EQ(Record(ship), "<Ship Proto=\"ship2\" Angle=\"3\" x=\"4\" y=\"7\"/>");

    Attributes attrs;
    attrs.emplace(L"Proto", L"ship2");
    attrs.emplace(L"Angle", L"3");
    attrs.emplace(L"x", L"4");
    attrs.emplace(L"y", L"7");
    std::unique_ptr<iShip> read = iShip::createFromXML(attrs, true);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Record(*read), Record(ship));
    EXPECT_FALSE(read->IsOccupied());

    Attributes plain;
    plain.emplace(L"Proto", L"ship1");
    plain.emplace(L"x", L"1");
    plain.emplace(L"y", L"2");
    // The Angle attribute may be missing, and the facing is then 0.
    std::unique_ptr<iShip> noAngle = iShip::createFromXML(plain, false);
    ASSERT_NE(noAngle, nullptr);
    EXPECT_EQ(noAngle->Type(), SHIP_SINGLE);
    EXPECT_EQ(noAngle->Angle(), 0);
}

TEST_F(ShipTest, AFacingOutsideTheEightDirectionsIsRefusedWithAWarning) {
    const struct {
        const wchar_t* angle;
        uint8_t read;
        bool warned;
    } cases[] = {{L"7", 7, false}, {L"0", 0, false}, {L"8", 0, true}, {L"261", 0, true}, {L"-1", 0, true}};
    for (const auto& c : cases) {
        const std::string text = iWideString(c.angle).toUTF().Std();
        const Attributes attrs = {{L"Proto", L"ship1"}, {L"Angle", c.angle}, {L"x", L"1"}, {L"y", L"2"}};
        LogCapture log;
        std::unique_ptr<iShip> ship = iShip::createFromXML(attrs, false);
        // A bad facing costs the record only its angle; the ship is still made.
        ASSERT_NE(ship, nullptr) << text;
        EXPECT_EQ(ship->Angle(), c.read) << text;
        EXPECT_EQ(
            log.Logged(logkit::LEVEL_WARN, "vd", "ship at (1,2): angle " + text + " is no direction 0..7, 0 taken"),
            c.warned)
            << log.Dump();
    }
}

TEST_F(ShipTest, ARecordOfNoShipKindIsRefused) {
    // The kind must match an id exactly, so another case or a trailing blank already makes it
    // unknown.
    for (const wchar_t* proto : {L"ship9", L"Ship1", L"", L"ship1 "}) {
        Attributes attrs;
        attrs.emplace(L"Proto", proto);
        attrs.emplace(L"x", L"1");
        attrs.emplace(L"y", L"2");
        LogCapture log;
        EXPECT_EQ(iShip::createFromXML(attrs, false), nullptr) << iWideString(proto).toUTF().Std();
        EXPECT_EQ(log.CountContaining("ship at (1,2): kind '" + iWideString(proto).toUTF().Std() +
                                      "' names no ship type, ship refused"),
                  1u)
            << log.Dump();
    }
}

// ---- The sea in the path finder --------------------------------------------------------------

TEST_F(ShipTest, APathLeadsToADockedShipAndFromTheBoardedShipToTheFarShore) {
    iVisCnst_Harbor* harbor = Harbor({5, 4});
    iShip* ship = Ship(harbor->GetShipPos(0));
    iHero* hero = Hero(L"sailor", {6, 6});
    // The pass map is built after the harbour, ship and hero are placed, so that the search works
    // on a map that knows them.
    World().InitPassMap();
    uint32_t dock = 9;
    ASSERT_EQ(ship->GetHarborCnst(dock), harbor);

    {
        // Finder and path live in their own block and are gone before boarding changes the world;
        // the sea search starts with fresh ones.
        iPathFinder finder(World().PassMap());
        iPath path(hero->Pos());
        ASSERT_EQ(finder.FindPathToShip(hero->Pos(), ship->Pos(), path, 255, 255), 1);
        ASSERT_FALSE(path.Steps().empty());
        EXPECT_EQ(path.Steps().back().x, 2);
        EXPECT_EQ(path.Steps().back().y, 4);
    }

    ship->Occupy(hero);
    EXPECT_EQ(harbor->GetShip(0), ship);
    {
        iPathFinder finder(World().PassMap());
        iPath path(hero->Pos());
        ASSERT_EQ(finder.FindPathForShip(hero->Pos(), {4, 0}, path, 255, 255), 1);
        // Without this check the index size() - 2 below would wrap around for a path of fewer than
        // two steps.
        ASSERT_GE(path.Steps().size(), 2u);
        // The last water cell lands the hero.
        const Step& landing = path.Steps()[path.Steps().size() - 2];
        EXPECT_EQ(landing.action, PATH_ACT_LEAVE_SHIP) << landing.x << "," << landing.y;
        EXPECT_EQ(path.Steps().back().x, 4);
        EXPECT_EQ(path.Steps().back().y, 0);
    }

    // The path is only inspected, not walked, so the ship still lies at dock 0 when the hero
    // leaves it.
    ship->Leave(hero, {3, 1});
    EXPECT_EQ(Cell(2, 4), ship);
    EXPECT_EQ(harbor->GetShip(0), ship);
}

}  // namespace
