// The world's bookkeeping: its size and rectangles, players, the nine object lists and
// the cell-object grid, and cleaning up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AI_Player.h"
#include "catalogue/ItemMgr.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "objects/MapMarker.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingGame;
using testing_support::WorldBuilder;

// The prototypes, avatars and hero pool that these tests use are reached through the global
// ItemMgr(), not through the world, so each test starts and ends with a reset. The helpers return
// plain pointers to objects that the world or a player owns; such a pointer must not be followed
// once a removal or the cleanup has freed its object.
class GameWorldTest : public ::testing::Test {
protected:
    // The test framework calls SetUp after the members at the end of the class are built and
    // TearDown before they are destroyed, so both resets run while the game and its world are
    // alive.
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    iGameWorld& World() { return game.World(); }

    // CreatePlayer only makes the player; the outer AddPlayer stores it and returns the pointer
    // that the tests compare with later. The nation and the type mask are fixed, because the tests
    // that use this helper do not depend on them.
    iPlayer* AddPlayer(PLAYER_ID id, PLAYER_TYPE type = PT_HUMAN) {
        return World().AddPlayer(World().CreatePlayer(PTM_HUMAN_OR_COMPUTER, id, NATION_HIGHMEN, type));
    }
    // Returns null when pos lies outside the map. The hero is not lost then: AddHero owns it by
    // that time and hands it to the hero pool.
    iHero* PlaceHero(const std::wstring& sid, iPlayer* player, const iPoint& pos) {
        std::unique_ptr<iHero> hero = testing_support::MakeTestHero(sid);
        hero->Init(player, pos, 0, true);
        return World().AddHero(std::move(hero), player, pos, 0, false, false);
    }
    // A visitable whose cover cells are the given offsets.
    iVisCnst* PlaceVis(const wchar_t* protoId, const iPoint& pos, std::initializer_list<iAvatar::iPassModEntry> cover) {
        // A prototype that already exists under this id is used again, and the cover argument is
        // then ignored. A test that wants two different shapes has to use two different ids.
        iVisCnstT* proto = ItemMgr().getVisCnstProto(protoId);
        if (!proto) {
            const uint16_t avatar = testing_support::AddTestAvatar(protoId, cover);
            proto = testing_support::AddTestVisProto(protoId, {{avatar, 0, 0}});
        }
        return World().AddVisCnst(proto->CreateObject(pos));
    }
    // Unlike PlaceVis, this registers a new avatar and prototype on each call without looking for
    // an existing one, so the tests pass a fresh id each time.
    iOwnCnst* PlaceOwn(const wchar_t* protoId, const iPoint& pos, PLAYER_ID owner,
                       std::initializer_list<iAvatar::iPassModEntry> cover) {
        const uint16_t avatar = testing_support::AddTestAvatar(protoId, cover);
        iOwnCnstT* proto = testing_support::AddTestOwnProto(protoId, {{avatar, 0, 0}});
        std::unique_ptr<iOwnCnst> own = proto->CreateObject(pos);
        // The owner has to be set before the object is added, because AddOwnCnst reads it to
        // choose between the world's own list and the list of a player.
        own->SetOwner(owner);
        return World().AddOwnCnst(std::move(own), false);
    }
    iCastle* PlaceCastle(const wchar_t* protoId, const iPoint& pos, PLAYER_ID owner,
                         std::initializer_list<iAvatar::iPassModEntry> cover) {
        const uint16_t avatar = testing_support::AddTestAvatar(protoId, cover);
        iCastleT* proto = testing_support::AddTestCastleProto(protoId, {{avatar, 0, 0}});
        auto castle = std::make_unique<iCastle>(proto, pos, L"CASTLE_NAME_01", iWideString(), false);
        // As with ownerables, AddCastle sorts the castle by its owner, so setting the owner after
        // the add would leave it in the wrong list.
        castle->SetOwner(owner);
        return World().AddCastle(std::move(castle), false);
    }
    // A cell holds one pointer. Where a hero stands on a construction the grid shows the hero, and
    // the construction is reachable only through the hero's Location().
    iBaseMapObject* Cell(int x, int y) { return World().CellObjects().GetAt(x, y); }

    // Declared before game, so it is in place before the game is constructed and is destroyed
    // after it.
    testing_support::SeededRandom seeded{1};
    RecordingGame game;
};

// ---- Size and rectangles ---------------------------------------------------------------------

TEST_F(GameWorldTest, ANewWorldIsEmptyAndStartsOnDayOne) {
    // A world of its own, apart from the one inside the fixture's game. Being const, it also
    // requires these getters to be callable on a const world.
    const iGameWorld world;
    EXPECT_EQ(world.GetWidth(), 0);
    EXPECT_EQ(world.GetHeight(), 0);
    EXPECT_EQ(world.Day(), 1u);
    EXPECT_TRUE(world.Players().empty());
    EXPECT_TRUE(world.VisCnsts().empty());
    EXPECT_TRUE(world.Ships().empty());
    EXPECT_EQ(world.CurPlayer(), nullptr);
    EXPECT_EQ(world.Actor(), nullptr);
    EXPECT_EQ(world.CurHero(), nullptr);
    EXPECT_EQ(world.CurCastle(), nullptr);
    EXPECT_EQ(world.UltimateArtPos(), cInvalidPoint);
    EXPECT_EQ(world.UltimateArtRadius(), -1);
}

TEST_F(GameWorldTest, InitMapSizesTheTerrainTheObjectGridAndThePassMap) {
    // Width and height differ on purpose: a swap of the two in the terrain, the grid or the pass
    // map would show up.
    ASSERT_TRUE(World().InitMap(5, 3));
    EXPECT_EQ(World().GetWidth(), 5);
    EXPECT_EQ(World().GetHeight(), 3);
    EXPECT_EQ(World().CellObjects().GetWidth(), 5);
    EXPECT_EQ(World().PassMap().GetHeight(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(World().GetAt(x, y).surf, 0);
            EXPECT_EQ(World().GetAt(x, y).avatar, 0);
            EXPECT_EQ(Cell(x, y), nullptr);
        }
    }
    // Zero is a valid size and shrinks a map that was already laid out; only a negative size is
    // refused.
    EXPECT_TRUE(World().InitMap(0, 0));
    EXPECT_EQ(World().GetWidth(), 0);

    LogCapture log;
    EXPECT_FALSE(World().InitMap(-1, 4));
    // The world was already 0 x 0 before the refused call, so this shows that the grid took no
    // size from it. It does not show what a refusal does to a map that has cells.
    EXPECT_EQ(World().CellObjects().GetWidth(), 0);
    EXPECT_EQ(log.CountContaining("map of -1 x 4 cells refused"), 1u) << log.Dump();
}

TEST_F(GameWorldTest, RectanglesOfTheMap) {
    ASSERT_TRUE(World().InitMap(10, 8));
    EXPECT_EQ(World().getFullRect(), iRect(0, 0, 10, 8));
    // The fog rectangle adds a border of one cell on each side: it starts at -1 and measures 10 +
    // 2 by 8 + 2.
    EXPECT_EQ(World().getFullFogRect(), iRect(-1, -1, 12, 10));
    EXPECT_EQ(iGameWorld::getPointRect(iPoint(3, 4)), iRect(3, 4, 1, 1));
    struct Case {
        iPoint pos;
        int radius;
        iRect expected;
    };
    // The square keeps its side of 2 * radius + 1 and is shifted, not cut, at an edge. For (9,7)
    // with radius 2 it starts at (7,5); its last column 11 is compared with 10 and its last row 9
    // with 8, so both move back by one and it starts at (6,4).
    const Case cases[] = {
        {{0, 0}, 2, {0, 0, 5, 5}},  // pushed inside the left and top edges
        {{9, 3}, 2, {6, 1, 5, 5}},  // last column 11 is one past 10: back by one
        {{5, 7}, 1, {4, 6, 3, 3}},  // last row 8 is not past the height
        {{9, 7}, 2, {6, 4, 5, 5}}, {{4, 4}, 0, {4, 4, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(World().getNearRect(c.pos, c.radius), c.expected) << c.pos.x << "," << c.pos.y << " r" << c.radius;
}

TEST_F(GameWorldTest, ACellIsNearABeachWhenANeighbourInsideTheMapHasLand) {
    // One land cell at (2, 2) in open water.
    ASSERT_TRUE(WorldBuilder::Uniform(4, 4, 'w').Build(World()));
    // The corners are given as top left, top right, bottom right, bottom left. A single sand
    // corner out of four is enough to make this cell count as land.
    World().GetAt(2, 2).surf = iCell::MakeSurf(SURF_WATER, SURF_WATER, SURF_SAND, SURF_WATER);
    EXPECT_TRUE(World().IsCellNearBeach(iPoint(1, 1)));
    // The cell (3,3) is the last one of the map, so five of its eight neighbours lie outside and
    // are skipped; (2,2) is its diagonal neighbour inside.
    EXPECT_TRUE(World().IsCellNearBeach(iPoint(3, 3)));
    EXPECT_FALSE(World().IsCellNearBeach(iPoint(2, 2))) << "the cell itself is not looked at";
    EXPECT_FALSE(World().IsCellNearBeach(iPoint(0, 0))) << "a corner cell has three neighbours, all water";
    // The cell (0,1) touches (0,0) directly, so turning it to grass flips the answer given just
    // above.
    World().GetAt(0, 1).surf = iCell::MakeSurf(SURF_GRASS, SURF_GRASS, SURF_GRASS, SURF_GRASS);
    EXPECT_TRUE(World().IsCellNearBeach(iPoint(0, 0)));
}

TEST_F(GameWorldTest, SpritesSinkByTheMeanCropOfTheCorners) {
    ASSERT_TRUE(World().InitMap(1, 1));
    struct Case {
        SURF_TYPE tl, tr, br, bl;
        int crop;
    };
    // The results are whole numbers. Two water corners with two grass corners give 3 and three
    // water corners with one of sand give 5. SURF_NWASTELAND crops as well: putting it in place of
    // the two grass corners lifts the 3 to 7.
    const Case cases[] = {
        {SURF_WATER, SURF_WATER, SURF_GRASS, SURF_GRASS, 3},
        {SURF_WATER, SURF_NWASTELAND, SURF_NWASTELAND, SURF_WATER, 7},
        {SURF_WATER, SURF_WATER, SURF_WATER, SURF_SAND, 5},
        {SURF_GRASS, SURF_SNOW, SURF_MUD, SURF_DESERT, 0},
    };
    for (const Case& c : cases) {
        World().GetAt(0, 0).surf = iCell::MakeSurf(c.tl, c.tr, c.br, c.bl);
        EXPECT_EQ(World().PosCropsSprites(iPoint(0, 0)), c.crop) << c.tl << c.tr << c.br << c.bl;
    }
    // A position outside the map yields no crop, so a caller need not check the bounds first.
    EXPECT_EQ(World().PosCropsSprites(iPoint(-1, 0)), 0);
}

// ---- Players ---------------------------------------------------------------------------------

TEST_F(GameWorldTest, CreatePlayerMakesHumanAndComputerPlayersOnly) {
    // The map is sized before any player is made, because CreatePlayer passes the current map size
    // on to the player, as the MapSize check below shows.
    ASSERT_TRUE(World().InitMap(7, 4));
    const std::unique_ptr<iPlayer> human = World().CreatePlayer(PTM_HUMAN_ONLY, PID_BLUE, NATION_WIZARDS, PT_HUMAN);
    ASSERT_NE(DynamicCast<iPlayer>(human.get()), nullptr);
    EXPECT_EQ(human->PlayerType(), PT_HUMAN);
    EXPECT_EQ(human->PlayerId(), PID_BLUE);
    EXPECT_EQ(human->Nation(), NATION_WIZARDS);
    EXPECT_EQ(human->TypeMask(), PTM_HUMAN_ONLY);
    EXPECT_EQ(human->MapSize(), iSize(7, 4));
    const std::unique_ptr<iPlayer> computer =
        World().CreatePlayer(PTM_COMPUTER_ONLY, PID_RED, NATION_UNDEADS, PT_COMPUTER);
    // DynamicCast matches the exact class. A computer player is held through an iPlayer pointer
    // and still does not pass as iPlayer here, so code that wants players of both kinds must not
    // filter with this cast.
    ASSERT_NE(DynamicCast<iAI_Player>(computer.get()), nullptr);
    EXPECT_EQ(DynamicCast<iPlayer>(computer.get()), nullptr) << "the exact-type test";
    EXPECT_EQ(computer->PlayerType(), PT_COMPUTER);
    // Types for which CreatePlayer has no class give null instead of a default player, and so does
    // a raw value such as 9. Callers have to be ready for a null result.
    for (PLAYER_TYPE type : {PT_UNDEFINED, PT_OBSERVER, PT_REMOTE, static_cast<PLAYER_TYPE>(9)})
        EXPECT_EQ(World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, type), nullptr) << type;
    EXPECT_TRUE(World().Players().empty()) << "made players are not added";
}

TEST_F(GameWorldTest, PlayersKeepTheirOrderAndAReplacementTakesThePlaceAndTheTurn) {
    iPlayer* red = AddPlayer(PID_RED);
    iPlayer* green = AddPlayer(PID_GREEN);
    iPlayer* blue = AddPlayer(PID_BLUE);
    EXPECT_EQ(World().FindPlayer(PID_GREEN), green);
    EXPECT_EQ(World().FindPlayer(PID_CYAN), nullptr);
    // The turn goes to the player about to be replaced, so that the test can see the current
    // player pointer follow the replacement instead of staying on the old object.
    World().SetCurPlayer(green);

    // The old player is handed back to the caller, not destroyed. Holding it in old keeps green a
    // valid pointer for the comparison below and for the second, refused call.
    std::unique_ptr<iPlayer> old =
        World().ReplacePlayer(green, World().CreatePlayer(PTM_HUMAN_OR_COMPUTER, PID_GREEN, NATION_ELVES, PT_COMPUTER));
    EXPECT_EQ(old.get(), green);
    std::vector<iPlayer*> order;
    for (const auto& p : World().Players()) order.push_back(p.get());
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], red);
    EXPECT_EQ(order[2], blue);
    EXPECT_EQ(order[1]->PlayerType(), PT_COMPUTER);
    EXPECT_EQ(World().CurPlayer(), order[1]);

    LogCapture log;
    // A player with the id PID_GREEN is still in the game, namely the replacement, yet the call is
    // refused: the player to replace is looked up by its pointer and not by its id.
    EXPECT_EQ(World().ReplacePlayer(green, std::make_unique<iPlayer>(PTM_HUMAN_ONLY, PID_GREEN, NATION_ELVES, iSize())),
              nullptr);
    EXPECT_EQ(log.CountContaining("player replacement refused: no such player"), 1u) << log.Dump();
    EXPECT_EQ(World().Players().size(), 3u);
}

// ---- Lists and the cell-object grid ----------------------------------------------------------

TEST_F(GameWorldTest, EveryAddPutsTheNewestObjectFirst) {
    ASSERT_TRUE(World().InitMap(10, 2));
    // Item number i stands at column i - 1, so the position alone tells later in which order the
    // items were added.
    for (int i = 1; i <= 10; ++i) World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(i - 1, 0), 1000));
    std::vector<int> order;
    for (const auto& item : World().MapItems()) order.push_back(item->Pos().x + 1);
    EXPECT_EQ(order, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The order of the list has no bearing on the grid: each item is found in the cell it was
    // given.
    for (const auto& item : World().MapItems()) EXPECT_EQ(Cell(item->Pos().x, 0), item.get());
}

TEST_F(GameWorldTest, SingleCellObjectsTakeTheirCellAndEventsAndMarkersNone) {
    ASSERT_TRUE(World().InitMap(4, 4));
    iMapItem* item = World().AddMapItem(std::make_unique<iMapItem_Mineral>(iPoint(0, 0), MINERAL_GOLD, 500));
    iMapGuard* guard = World().AddMapGuard(std::make_unique<iMapGuard>(iPoint(1, 0), iCreatGroup(CREAT_PEASANT, 9)));
    iShip* ship = World().AddShip(std::make_unique<iShip>(iPoint(2, 0), SHIP_SINGLE));
    // Events and markers live only in their lists. Code that looks at the cell grid does not see
    // them and has to go through the lists, as FindMapEvent does for events.
    World().AddMapEvent(std::make_unique<iMapEvent>(iPoint(3, 0)));
    World().AddMapMarker(std::make_unique<iMapMarker>(iPoint(3, 1)));
    EXPECT_EQ(Cell(0, 0), item);
    EXPECT_EQ(Cell(1, 0), guard);
    EXPECT_EQ(Cell(2, 0), ship);
    EXPECT_EQ(Cell(3, 0), nullptr);
    EXPECT_EQ(Cell(3, 1), nullptr);
    // Of these five additions only the ship is reported to the game. The list is compared whole,
    // so a new notification for items, guards, events or markers would fail here.
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"OnAddShip ship@2,0"}));

    World().RemoveMapItem(item);
    World().RemoveMapGuard(guard);
    EXPECT_EQ(Cell(0, 0), nullptr);
    EXPECT_EQ(Cell(1, 0), nullptr);
    EXPECT_TRUE(World().MapItems().empty());
    EXPECT_TRUE(World().MapGuards().empty());
}

TEST_F(GameWorldTest, ObjectsOutsideTheMapAreRefused) {
    ASSERT_TRUE(World().InitMap(3, 3));
    iPlayer* red = AddPlayer(PID_RED);
    LogCapture log;
    // Column 3 is the first one past a map that is 3 wide. The next calls try a negative column, a
    // row too far down and both coordinates too large.
    EXPECT_EQ(World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(3, 0), 1000)), nullptr);
    EXPECT_EQ(World().AddShip(std::make_unique<iShip>(iPoint(-1, 2), SHIP_SINGLE)), nullptr);
    EXPECT_EQ(World().AddMapEvent(std::make_unique<iMapEvent>(iPoint(0, 9))), nullptr);
    EXPECT_EQ(PlaceHero(L"far", red, iPoint(5, 5)), nullptr);
    // One warning for each of the four refused additions. The capture starts after the player is
    // added, so nothing earlier is counted.
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 4u) << log.Dump();
    EXPECT_EQ(log.CountContaining("map item at (3,0) lies outside the 3 x 3 map, refused"), 1u) << log.Dump();
    EXPECT_TRUE(World().MapItems().empty());
    EXPECT_TRUE(World().Ships().empty());
    EXPECT_TRUE(red->Heroes().empty());
    EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), 1u) << "the refused hero went back to the pool";
}

TEST_F(GameWorldTest, AHeroOnAConstructionKeepsItAsItsLocationAndGivesItBackWhenItMoves) {
    ASSERT_TRUE(World().InitMap(6, 4));
    iPlayer* red = AddPlayer(PID_RED);
    // The mill is anchored at (2,1) and also covers (3,1). The hero first enters the second cell,
    // which shows that any covered cell, not just the anchor, makes the mill its location.
    iVisCnst* mill = PlaceVis(L"mill", iPoint(2, 1), {{0, 0, 5}, {1, 0, 5}});
    iHero* hero = PlaceHero(L"knight", red, iPoint(3, 1));
    EXPECT_EQ(Cell(3, 1), hero);
    EXPECT_EQ(hero->Location(), mill);
    EXPECT_EQ(red->Heroes().front().get(), hero);
    EXPECT_EQ(game.CallsOf("OnAddHero"), (std::vector<std::string>{"OnAddHero hero:knight"}));

    // The move first gives the cell that the hero leaves back to its location, so the mill shows
    // at (3,1) again. The hero then takes (2,1), which held the mill too, and the mill stays its
    // location.
    World().MoveHero(iPoint(3, 1), iPoint(2, 1));
    EXPECT_EQ(Cell(3, 1), mill);
    EXPECT_EQ(Cell(2, 1), hero);
    EXPECT_EQ(hero->Location(), mill);
    // Visitor() names the hero that stands on the anchor cell, which is (2,1) here. A hero on
    // another covered cell is not a visitor, as the shrine in the next test shows.
    EXPECT_EQ(mill->Visitor(), hero);

    World().MoveHero(iPoint(2, 1), iPoint(5, 3));
    EXPECT_EQ(Cell(2, 1), mill);
    EXPECT_EQ(hero->Location(), nullptr) << "an empty cell clears the location";
    EXPECT_EQ(mill->Visitor(), nullptr);

    // Any other object in the target cell leaves the location as it was.
    World().MoveHero(iPoint(5, 3), iPoint(2, 1));
    World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(0, 3), 1000));
    World().SetHeroPos(hero, iPoint(0, 3));
    EXPECT_EQ(hero->Location(), mill);

    LogCapture log;
    // MoveHero finds its hero through the grid, by the cell it starts from. With no hero there it
    // only logs.
    World().MoveHero(iPoint(4, 0), iPoint(4, 1));
    EXPECT_EQ(log.CountContaining("no hero to move at (4,0)"), 1u) << log.Dump();
}

TEST_F(GameWorldTest, AVisitableAddedUnderAStandingHeroLeavesTheHeroInTheGrid) {
    ASSERT_TRUE(World().InitMap(5, 5));
    iPlayer* red = AddPlayer(PID_RED);
    iHero* hero = PlaceHero(L"knight", red, iPoint(2, 2));
    // Covers (1,2), (2,2), and (-1,2) and (2,5), which lie outside the map.
    iVisCnst* shrine = PlaceVis(L"shrine", iPoint(1, 2), {{0, 0, 3}, {1, 0, 3}, {-2, 0, 3}, {1, 3, 3}});
    EXPECT_EQ(Cell(1, 2), shrine);
    EXPECT_EQ(Cell(2, 2), hero);
    // The hero came first, on bare ground. Adding the shrine has to set this link, or the cell
    // would be left empty when the hero walks away.
    EXPECT_EQ(hero->Location(), shrine);
    EXPECT_EQ(shrine->Visitor(), nullptr) << "the anchor cell holds the construction";
    World().MoveHero(iPoint(2, 2), iPoint(4, 4));
    EXPECT_EQ(Cell(2, 2), shrine);
}

TEST_F(GameWorldTest, ACastleAddedUnderAStandingHeroLeavesTheHeroInTheGrid) {
    ASSERT_TRUE(World().InitMap(5, 5));
    iPlayer* red = AddPlayer(PID_RED);
    iHero* hero = PlaceHero(L"knight", red, iPoint(2, 2));
    // The second offset goes up one row, so the castle covers (2,3) and (2,2), and the hero stands
    // on a covered cell that is not the anchor.
    iCastle* castle = PlaceCastle(L"citadel", iPoint(2, 3), PID_NEUTRAL, {{0, 0, 1}, {0, -1, 1}});
    EXPECT_EQ(Cell(2, 3), castle);
    EXPECT_EQ(Cell(2, 2), hero);
    EXPECT_EQ(hero->Location(), castle);
    EXPECT_EQ(World().Castles().front().get(), castle);
    World().MoveHero(iPoint(2, 2), iPoint(4, 4));
    EXPECT_EQ(Cell(2, 2), castle) << "the castle shows where the hero stood";
    EXPECT_EQ(hero->Location(), nullptr);

    // RemoveCastle hands the castle back and leaves the grid.
    std::unique_ptr<iCastle> taken = World().RemoveCastle(castle);
    EXPECT_EQ(taken.get(), castle);
    EXPECT_TRUE(World().Castles().empty());
    // The grid still stores the plain pointer. It is valid here only because taken is in scope; a
    // caller that destroys the castle must not leave this cell to be read.
    EXPECT_EQ(Cell(2, 3), castle);
}

TEST_F(GameWorldTest, RemovingAVisitableClearsOnlyTheCellsThatHoldIt) {
    ASSERT_TRUE(World().InitMap(6, 3));
    iPlayer* red = AddPlayer(PID_RED);
    // The well covers (1,1), (2,1), (3,1); the tower, added later, (3,1) and (4,1).
    iVisCnst* well = PlaceVis(L"well", iPoint(1, 1), {{0, 0, 3}, {1, 0, 3}, {2, 0, 3}});
    // The cell (4,1) is still bare at this point. The hero gets its location only when the tower
    // is added next.
    iHero* hero = PlaceHero(L"knight", red, iPoint(4, 1));
    // The tower takes over (3,1), which the well held until now. The well still covers that cell
    // by its shape, so removal has to compare what each cell holds instead of clearing by shape
    // alone.
    iVisCnst* tower = PlaceVis(L"tower", iPoint(3, 1), {{0, 0, 3}, {1, 0, 3}});
    iHero* guest = PlaceHero(L"ranger", red, iPoint(2, 1));
    EXPECT_EQ(hero->Location(), tower);
    EXPECT_EQ(guest->Location(), well);

    // Three covered cells, three outcomes: (1,1) holds the well and is emptied, (2,1) holds a hero
    // who stays but loses the location, and (3,1) holds the tower and is left alone.
    World().RemoveVisCnst(well);
    EXPECT_EQ(Cell(1, 1), nullptr);
    EXPECT_EQ(Cell(2, 1), guest);
    EXPECT_EQ(guest->Location(), nullptr) << "the well was its location";
    EXPECT_EQ(Cell(3, 1), tower) << "another visitable's cell stays";
    EXPECT_EQ(hero->Location(), tower);
    ASSERT_EQ(World().VisCnsts().size(), 1u);
    EXPECT_EQ(World().VisCnsts().front().get(), tower);

    LogCapture log;
    iVisCnst stranger(nullptr, iPoint(0, 0), false);
    // The stranger lives on the stack. RemoveVisCnst must find an object in the world's list
    // before it frees anything; here it finds none and only logs.
    World().RemoveVisCnst(&stranger);
    EXPECT_EQ(log.CountContaining("visitable at (0,0) is not in the world"), 1u) << log.Dump();
}

TEST_F(GameWorldTest, OwnerablesLiveWithTheirOwnerOrTheWorld) {
    ASSERT_TRUE(World().InitMap(6, 3));
    iPlayer* blue = AddPlayer(PID_BLUE);
    iOwnCnst* neutral = PlaceOwn(L"mine", iPoint(0, 0), PID_NEUTRAL, {{0, 0, 2}});
    iOwnCnst* owned = PlaceOwn(L"sawmill", iPoint(2, 0), PID_BLUE, {{0, 0, 2}, {1, 0, 2}});
    LogCapture log;
    // An owner id without a player is no reason to refuse the object. It is kept in the world's
    // list and its owner is reset to neutral, so that no later lookup asks for the missing player.
    iOwnCnst* orphan = PlaceOwn(L"lab", iPoint(5, 0), PID_YELLOW, {{0, 0, 2}});
    EXPECT_EQ(log.CountContaining("ownerable at (5,0) names owner 5, who is not in the game; kept as neutral"), 1u)
        << log.Dump();
    EXPECT_EQ(orphan->Owner(), PID_NEUTRAL);
    ASSERT_EQ(World().OwnCnsts().size(), 2u);
    EXPECT_EQ(World().OwnCnsts().front().get(), orphan);
    ASSERT_EQ(blue->Ownerables().size(), 1u);
    EXPECT_EQ(blue->Ownerables().front().get(), owned);
    EXPECT_EQ(Cell(3, 0), owned);

    // The same call serves both lists: the first object is held by the blue player, the second by
    // the world. The cells of both are emptied, including the second cell of the sawmill.
    World().RemoveOwnCnst(owned);
    World().RemoveOwnCnst(neutral);
    EXPECT_TRUE(blue->Ownerables().empty());
    EXPECT_EQ(World().OwnCnsts().size(), 1u);
    EXPECT_EQ(Cell(2, 0), nullptr);
    EXPECT_EQ(Cell(3, 0), nullptr);
    EXPECT_EQ(Cell(0, 0), nullptr);
}

TEST_F(GameWorldTest, OwnedCastlesGoToTheirPlayer) {
    ASSERT_TRUE(World().InitMap(4, 4));
    iPlayer* red = AddPlayer(PID_RED);
    iCastle* castle = PlaceCastle(L"citadel", iPoint(1, 1), PID_RED, {{0, 0, 1}});
    ASSERT_EQ(red->Castles().size(), 1u);
    EXPECT_EQ(red->Castles().front().get(), castle);
    EXPECT_TRUE(World().Castles().empty());
    // An owned castle is announced first, and then its player, red with the id 0, is tested for
    // winning or losing.
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"OnAddCastle castle@1,1", "CheckPlayerWinAndLose player:0"}));
}

// ---- Heroes leaving, ships -------------------------------------------------------------------

TEST_F(GameWorldTest, ARemovedHeroGivesItsCellBackAndReturnsToThePool) {
    ASSERT_TRUE(World().InitMap(5, 5));
    iPlayer* red = AddPlayer(PID_RED);
    AddPlayer(PID_BLUE);  // an enemy still in the game: red has not won
    iVisCnst* well = PlaceVis(L"well", iPoint(1, 1), {{0, 0, 3}});
    iHero* hero = PlaceHero(L"knight", red, iPoint(1, 1));
    iHero* other = PlaceHero(L"ranger", red, iPoint(3, 3));
    // Placing the two heroes made calls of its own. They are dropped so that the list further down
    // holds only what the removal causes.
    game.ClearCalls();
    game.SetStarted(true);

    World().RemoveHero(hero, true, true);
    EXPECT_EQ(Cell(1, 1), well);
    ASSERT_EQ(red->Heroes().size(), 1u);
    EXPECT_EQ(red->Heroes().front().get(), other);
    ASSERT_EQ(ItemMgr().HeroesMgr().PoolCount(), 1u);
    EXPECT_EQ(ItemMgr().HeroesMgr().PooledProto(0)->Sid(), L"knight");
    // The other hero is selected in its place and the sight follows. Taken out of play
    // with its army reset: emptied, then its starting stack, no player left to test.
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{
                                "OnCurrentHeroChanged player:0 hero:ranger", "OnPlayerFogMapUpdated player:0 1 (3,3)r4",
                                "OnDelHero hero:knight", "CheckPlayerWinAndLose player:0",
                                "OnHeroArmyChanged hero:knight", "OnHeroArmyChanged hero:knight"}));

    // A pooled hero (no position) is not on the map: nothing happens.
    std::unique_ptr<iHero> pooled = ItemMgr().HeroesMgr().Get(L"knight");
    // Get takes the hero out of the pool and passes ownership to the test. The hero keeps no trace
    // of its time on the map: no owner and no position.
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(pooled->IsRemoved());
    EXPECT_EQ(pooled->Owner(), nullptr);
    EXPECT_EQ(pooled->Pos(), cInvalidPoint);
    game.ClearCalls();
    // RemoveHero takes a plain pointer while pooled still owns the hero. Since the call does
    // nothing for a hero that is off the map, ownership stays with pooled.
    World().RemoveHero(pooled.get(), true, true);
    EXPECT_TRUE(game.Calls().empty());
}

TEST_F(GameWorldTest, AShipOnAHerosCellAfterLoadingIsLinkedToTheHero) {
    ASSERT_TRUE(WorldBuilder::Uniform(4, 2, 'w').Build(World()));
    iPlayer* red = AddPlayer(PID_RED);
    // A saved game lists the heroes before the ships.
    iHero* sailor = PlaceHero(L"sailor", red, iPoint(1, 0));
    iShip* ship = World().AddShip(std::make_unique<iShip>(iPoint(1, 0), SHIP_SINGLE));
    EXPECT_EQ(ship->Occupant(), sailor);
    EXPECT_EQ(sailor->Ship(), ship);
    // As on a construction, the hero is the one shown in the grid; the ship is reached through the
    // hero.
    EXPECT_EQ(Cell(1, 0), sailor);
    EXPECT_EQ(sailor->Pos(), iPoint(1, 0)) << "nobody moved";

    // The other order links as well.
    iShip* second = World().AddShip(std::make_unique<iShip>(iPoint(3, 1), SHIP_DOUBLE));
    iHero* captain = PlaceHero(L"captain", red, iPoint(3, 1));
    EXPECT_EQ(second->Occupant(), captain);
    EXPECT_EQ(captain->Ship(), second);
    EXPECT_EQ(Cell(3, 1), captain);

    // A hero who sails already takes no second ship.
    iShip* spare = World().AddShip(std::make_unique<iShip>(iPoint(1, 0), SHIP_SINGLE));
    EXPECT_FALSE(spare->IsOccupied());
    EXPECT_EQ(sailor->Ship(), ship);
}

TEST_F(GameWorldTest, RemovingASailingHeroFreesItsShip) {
    ASSERT_TRUE(WorldBuilder::Uniform(4, 2, 'w').Build(World()));
    iPlayer* red = AddPlayer(PID_RED);
    iHero* sailor = PlaceHero(L"sailor", red, iPoint(2, 1));
    World().AddShip(std::make_unique<iShip>(iPoint(2, 1), SHIP_SINGLE));
    World().RemoveHero(sailor, true, false);
    // The ship goes down with its hero: it leaves the world's list, and the cell ends up empty
    // instead of showing the ship.
    EXPECT_TRUE(World().Ships().empty());
    EXPECT_EQ(Cell(2, 1), nullptr);
    std::unique_ptr<iHero> pooled = ItemMgr().HeroesMgr().Get(L"sailor");
    ASSERT_NE(pooled, nullptr);
    // The ship no longer exists, so a link left in the pooled hero would point at freed memory
    // when the hero is next used.
    EXPECT_EQ(pooled->Ship(), nullptr);
}

TEST_F(GameWorldTest, RemovingAnOccupiedShipSetsItsHeroAshoreInTheLinks) {
    ASSERT_TRUE(WorldBuilder::Uniform(3, 1, 'w').Build(World()));
    iPlayer* red = AddPlayer(PID_RED);
    iHero* sailor = PlaceHero(L"sailor", red, iPoint(0, 0));
    iShip* ship = World().AddShip(std::make_unique<iShip>(iPoint(0, 0), SHIP_SINGLE));
    // The link in the hero has to be cleared along with the ship, but the cell must not be, since
    // it holds the hero and not the ship.
    World().RemoveShip(ship);
    EXPECT_TRUE(World().Ships().empty());
    EXPECT_EQ(sailor->Ship(), nullptr);
    EXPECT_EQ(Cell(0, 0), sailor) << "the hero keeps its cell";

    iShip* free = World().AddShip(std::make_unique<iShip>(iPoint(2, 0), SHIP_SINGLE));
    World().RemoveShip(free);
    // Without an occupant the cell holds the ship itself, and this time removal empties it.
    EXPECT_EQ(Cell(2, 0), nullptr);
}

// ---- Events and removal by class -------------------------------------------------------------

TEST_F(GameWorldTest, FindMapEventLooksOnlyAtTheFirstEventOfTheCell) {
    ASSERT_TRUE(World().InitMap(4, 4));
    // The mask has one bit for each player id. The lambda returns the stored event, so the table
    // below can name it as an expected result.
    auto event = [this](const iPoint& pos, uint32_t mask) {
        auto e = std::make_unique<iMapEvent>(pos);
        e->SetPlayerMask(mask);
        return World().AddMapEvent(std::move(e));
    };
    iMapEvent* forRed = event(iPoint(1, 1), 1u << PID_RED);
    event(iPoint(2, 2), 1u << PID_GREEN);                      // older: found second
    iMapEvent* forBlue = event(iPoint(2, 2), 1u << PID_BLUE);  // newest: found first
    struct Case {
        iPoint pos;
        PLAYER_ID player;
        iMapEvent* expected;
    };
    // At (2,2) green gets null although an older event there is meant for green: the search stops
    // at the newest event of the cell and tests only that one. PID_NEUTRAL matches whatever the
    // mask is. Ids from PID_COUNT up give null before any bit is tested; a shift by 40 would not
    // fit the 32-bit mask.
    const Case cases[] = {
        {{1, 1}, PID_RED, forRed},     {{1, 1}, PID_GREEN, nullptr},
        {{1, 1}, PID_NEUTRAL, forRed}, {{2, 2}, PID_BLUE, forBlue},
        {{2, 2}, PID_GREEN, nullptr},  {{3, 3}, PID_NEUTRAL, nullptr},
        {{1, 1}, PID_COUNT, nullptr},  {{1, 1}, static_cast<PLAYER_ID>(40), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(World().FindMapEvent(c.pos, c.player), c.expected) << c.pos.x << "," << c.pos.y << " " << c.player;
}

TEST_F(GameWorldTest, AReusableEventStaysWhenRemoved) {
    ASSERT_TRUE(World().InitMap(2, 2));
    auto once = std::make_unique<iMapEvent>(iPoint(0, 0));
    once->SetFlags(iMapEvent::kHumanFlag);
    auto again = std::make_unique<iMapEvent>(iPoint(1, 1));
    again->SetFlags(iMapEvent::kHumanFlag | iMapEvent::kReusableFlag);
    iMapEvent* onceEvent = World().AddMapEvent(std::move(once));
    iMapEvent* againEvent = World().AddMapEvent(std::move(again));
    // For an event with the reusable flag this call does nothing, so a caller can ask for removal
    // after every use without testing the flag itself.
    World().RemoveMapEvent(againEvent);
    World().RemoveMapEvent(onceEvent);
    ASSERT_EQ(World().MapEvents().size(), 1u);
    EXPECT_EQ(World().MapEvents().front().get(), againEvent);
}

TEST_F(GameWorldTest, RemoveMapObjectRemovesItemsGuardsVisitablesAndOwnerablesOnly) {
    ASSERT_TRUE(World().InitMap(8, 2));
    iPlayer* red = AddPlayer(PID_RED);
    iMapItem* item = World().AddMapItem(std::make_unique<iMapItem_Lamp>(iPoint(0, 0), 3));
    iMapGuard* guard = World().AddMapGuard(std::make_unique<iMapGuard>(iPoint(1, 0), iCreatGroup(CREAT_ARCHER, 4)));
    iVisCnst* vis = PlaceVis(L"well", iPoint(2, 0), {{0, 0, 3}});
    iOwnCnst* own = PlaceOwn(L"mine", iPoint(3, 0), PID_NEUTRAL, {{0, 0, 3}});
    iCastle* castle = PlaceCastle(L"citadel", iPoint(4, 0), PID_NEUTRAL, {{0, 0, 3}});
    iShip* ship = World().AddShip(std::make_unique<iShip>(iPoint(5, 0), SHIP_SINGLE));
    iHero* hero = PlaceHero(L"knight", red, iPoint(6, 0));
    // Only the first four entries are removed. Castles, ships and heroes have removal methods of
    // their own and are passed over here, and a null pointer is accepted and ignored.
    for (iBaseMapObject* object : std::vector<iBaseMapObject*>{item, guard, vis, own, castle, ship, hero, nullptr})
        World().RemoveMapObject(object);
    EXPECT_TRUE(World().MapItems().empty());
    EXPECT_TRUE(World().MapGuards().empty());
    EXPECT_TRUE(World().VisCnsts().empty());
    EXPECT_TRUE(World().OwnCnsts().empty());
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Cell(x, 0), nullptr) << x;
    EXPECT_EQ(Cell(4, 0), castle);
    EXPECT_EQ(Cell(5, 0), ship);
    EXPECT_EQ(Cell(6, 0), hero);
    EXPECT_EQ(World().Castles().size(), 1u);
    EXPECT_EQ(World().Ships().size(), 1u);
    EXPECT_EQ(red->Heroes().size(), 1u);
}

// ---- Looking at cells ------------------------------------------------------------------------

TEST_F(GameWorldTest, GetCellObjSearchesGrowingSquaresColumnByColumn) {
    ASSERT_TRUE(World().InitMap(5, 5));
    iMapItem* centreColumn = World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(2, 1), 1000));
    iMapItem* leftColumn = World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(1, 3), 1000));
    iMapItem* far = World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(4, 0), 1000));
    EXPECT_EQ(World().GetCellObj(iPoint(2, 2), 0), nullptr) << "radius 0 looks at the cell only";
    // The square of radius 1 spans columns 1 to 3 and rows 1 to 3. Column 1 is walked down to row
    // 3 before column 2 begins, so the chest at (1,3) wins over the one at (2,1), although that
    // one is directly next to the centre.
    EXPECT_EQ(World().GetCellObj(iPoint(2, 2), 1), leftColumn) << "the left column comes before the centre";
    EXPECT_EQ(World().GetCellObj(iPoint(2, 1), 1), centreColumn) << "the cell itself first";
    // The squares of radius 1 and 2 around (4,4) hold nothing. Radius 3 reaches back to column 1
    // and row 1, and there (1,3) is met before (2,1).
    EXPECT_EQ(World().GetCellObj(iPoint(4, 4), 3), leftColumn) << "column 1 comes before column 4";
    EXPECT_EQ(World().GetCellObj(iPoint(0, 0), 1), nullptr);
    // The square covers -6 to 0 in both directions, so (0,0) is its only cell inside the map, and
    // that cell is empty.
    EXPECT_EQ(World().GetCellObj(iPoint(-3, -3), 3), nullptr) << "cells outside the map are skipped";
    EXPECT_EQ(World().GetCellObj(iPoint(4, 1), 1), far);
}

// Names come from the global text manager, which the base fixture does not load. It is filled from
// a fixture file before each test and reset afterwards, so no text carries over into other tests.
class CellTextTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        gTextMgr.Reset();
        // A fatal failure in SetUp makes the framework skip the test body, so a file that cannot
        // be loaded shows up here and not as a row of wrong names.
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", testing_support::FixturePath("gameworld/texts.txt"), true, false));
    }
    void TearDown() override {
        gTextMgr.Reset();
        GameWorldTest::TearDown();
    }
};

TEST_F(CellTextTest, AnEmptyCellIsNamedByItsDecorationPathElementOrSurface) {
    ASSERT_TRUE(World().InitMap(1, 1));
    const uint16_t oak = testing_support::AddTestAvatar(L"oak", {});
    const uint16_t road = testing_support::AddTestPathEl(L"road", 0);
    struct Case {
        uint16_t surf;
        uint16_t avatar;
        const wchar_t* text;
        const char* warning;  // null: none
    };
    const auto surf = iCell::MakeSurf;
    // An avatar of 0 or 0xFFFF means that nothing lies on the surface. With 0xFF in the high byte,
    // the low byte is the index of a path element; other values are avatar indices. An index that
    // does not exist falls back to the surface with a warning. Among mixed land corners, snow
    // names the cell over sand, which comes first, and over grass, which is there twice. Water
    // mixed with land is a coast.
    const Case cases[] = {
        {surf(SURF_GRASS, SURF_GRASS, SURF_GRASS, SURF_GRASS), 0, L"Grass", nullptr},
        {surf(SURF_SAND, SURF_GRASS, SURF_SNOW, SURF_GRASS), 0, L"Snow", nullptr},
        {surf(SURF_WATER, SURF_GRASS, SURF_GRASS, SURF_WATER), 0, L"Coast", nullptr},
        {0, 0, L"Water", nullptr},
        {surf(SURF_GRASS, SURF_GRASS, SURF_GRASS, SURF_GRASS), oak, L"Old Oak", nullptr},
        {surf(SURF_GRASS, SURF_GRASS, SURF_GRASS, SURF_GRASS), static_cast<uint16_t>(0xFF00 + road), L"Stone Road",
         nullptr},
        {surf(SURF_SAND, SURF_SAND, SURF_SAND, SURF_SAND), 0xFFFF, L"Sand", nullptr},
        {surf(SURF_SAND, SURF_SAND, SURF_SAND, SURF_SAND), 700, L"Sand",
         "cell (0,0) shows avatar 700, which does not exist; named by its surface"},
        {surf(SURF_SAND, SURF_SAND, SURF_SAND, SURF_SAND), 0xFF07, L"Sand",
         "cell (0,0) shows path element 7, which does not exist; named by its surface"},
    };
    for (const Case& c : cases) {
        World().GetAt(0, 0) = iCell{c.surf, c.avatar};
        // The text starts with a marker, so a call that forgets to write it cannot pass. The last
        // check uses the same marker to show that an occupied cell leaves the text alone.
        iWideString text = L"untouched";
        LogCapture log;
        EXPECT_EQ(World().GetCellObj(iPoint(0, 0), text), nullptr);
        EXPECT_EQ(text, c.text) << text.toUTF().Std();
        // The total is checked as well as the wording, so a stray extra message fails the case,
        // and so does any message in a case that expects none.
        EXPECT_EQ(log.Problems(), c.warning ? 1u : 0u) << log.Dump();
        if (c.warning) {
            EXPECT_EQ(log.CountContaining(c.warning), 1u) << log.Dump();
        }
    }

    iMapItem* item = World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(0, 0), 1000));
    iWideString text = L"untouched";
    EXPECT_EQ(World().GetCellObj(iPoint(0, 0), text), item);
    EXPECT_EQ(text, L"untouched");
}

// ---- Cleaning up -----------------------------------------------------------------------------

std::vector<std::string>* g_freed = nullptr;

// Wraps a map object or player class so that its destruction is noted in g_freed. The pointer must
// lead to a live vector whenever such an object dies.
template <class Base>
class Tracked : public Base {
public:
    // Only the pointer to the name is kept, so the name has to outlive the object; string literals
    // do.
    template <class... A>
    explicit Tracked(const char* name, A&&... args) : Base(std::forward<A>(args)...), m_name(name) {}
    // This body runs before the destructor of Base and its members, so an owner is noted before
    // anything that it still holds at that moment.
    ~Tracked() override { g_freed->push_back(m_name); }

private:
    const char* m_name;
};

TEST_F(GameWorldTest, CleanupFreesEverythingInOrderAndHandsTheHeroesBack) {
    std::vector<std::string> freed;
    g_freed = &freed;
    ASSERT_TRUE(WorldBuilder::Uniform(8, 2, 'w').Build(World()));
    // The players are built by hand because CreatePlayer would make plain ones, whose destruction
    // leaves no note.
    World().AddPlayer(
        std::make_unique<Tracked<iPlayer>>("player red", PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, iSize(8, 2)));
    World().AddPlayer(
        std::make_unique<Tracked<iAI_Player>>("player green", PTM_COMPUTER_ONLY, PID_GREEN, NATION_ELVES, iSize(8, 2)));
    iPlayer* red = World().FindPlayer(PID_RED);
    World().SetCurPlayer(red);
    World().SetActor(red);

    World().AddVisCnst(std::make_unique<Tracked<iVisCnst>>("visitable", nullptr, iPoint(0, 0), false));
    World().AddOwnCnst(std::make_unique<Tracked<iOwnCnst>>("ownerable", nullptr, iPoint(1, 0)), false);
    auto ownedCnst = std::make_unique<Tracked<iOwnCnst>>("red ownerable", nullptr, iPoint(2, 0));
    ownedCnst->SetOwner(PID_RED);
    World().AddOwnCnst(std::move(ownedCnst), false);
    World().AddCastle(
        std::make_unique<Tracked<iCastle>>("castle", nullptr, iPoint(3, 0), L"CASTLE_NAME_01", iWideString(), false),
        false);
    auto ownedCastle = std::make_unique<Tracked<iCastle>>("red castle", nullptr, iPoint(4, 0), L"CASTLE_NAME_02",
                                                          iWideString(), false);
    ownedCastle->SetOwner(PID_RED);
    World().AddCastle(std::move(ownedCastle), false);
    World().AddShip(std::make_unique<Tracked<iShip>>("ship", iPoint(5, 0), SHIP_SINGLE));
    World().AddMapItem(std::make_unique<Tracked<iMapItem_Chest>>("item", iPoint(6, 0), 1000));
    World().AddMapGuard(std::make_unique<Tracked<iMapGuard>>("guard", iPoint(7, 0), iCreatGroup(CREAT_PEASANT, 3)));
    World().AddMapEvent(std::make_unique<Tracked<iMapEvent>>("event", iPoint(0, 1)));
    World().AddMapMarker(std::make_unique<Tracked<iMapMarker>>("marker", iPoint(1, 1)));
    // A hero at sea, another on the visitable.
    iHero* sailor = PlaceHero(L"sailor", red, iPoint(5, 0));
    PlaceHero(L"knight", red, iPoint(0, 0));
    // Makes sure that the hero and the ship are linked before the cleanup, or the check for a
    // cleared link at the end would prove nothing.
    ASSERT_NE(sailor->Ship(), nullptr);
    // The hero placed first stays the current one when a second is added.
    EXPECT_EQ(World().CurHero(), sailor);
    EXPECT_EQ(World().CurCastle(), nullptr);
    game.ClearCalls();

    World().CleanupGameWorld();
    // The vector is local to this test, so the global pointer is cleared before it can outlive the
    // vector.
    g_freed = nullptr;
    // The world's own lists go first, then the castle and the ownerable of red, then the players
    // in the order they were added. The two red objects stand before their player, which shows
    // that the cleanup empties the player's lists and does not leave that to the player's
    // destructor.
    EXPECT_EQ(freed, (std::vector<std::string>{"visitable", "ownerable", "castle", "ship", "item", "guard", "event",
                                               "marker", "red castle", "red ownerable", "player red", "player green"}));
    EXPECT_TRUE(game.Calls().empty()) << "cleaning up tells nobody";
    EXPECT_EQ(World().GetWidth(), 0);
    EXPECT_EQ(World().CellObjects().GetWidth(), 0);
    EXPECT_EQ(World().PassMap().GetWidth(), 0);
    EXPECT_TRUE(World().Players().empty());
    EXPECT_TRUE(World().VisCnsts().empty());
    EXPECT_TRUE(World().MapMarkers().empty());
    EXPECT_EQ(World().CurPlayer(), nullptr);
    EXPECT_EQ(World().Actor(), nullptr);
    EXPECT_EQ(World().CurHero(), nullptr);

    // Both heroes are back in the pool, pointing at nothing that was freed.
    ASSERT_EQ(ItemMgr().HeroesMgr().PoolCount(), 2u);
    for (const wchar_t* sid : {L"sailor", L"knight"}) {
        // Each hero is taken out of the pool and dies at the end of its round, after its links to
        // the ship, the location and the owner have been checked.
        std::unique_ptr<iHero> hero = ItemMgr().HeroesMgr().Get(sid);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->Ship(), nullptr);
        EXPECT_EQ(hero->Location(), nullptr);
        EXPECT_EQ(hero->Owner(), nullptr);
    }
}

}  // namespace
