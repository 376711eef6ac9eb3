// The world pass map: surfaces, then decorations and path elements, then the neutral
// constructions, then the players' ones; a later pass overwrites an earlier one.
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/ItemMgr.h"
#include "core/MapDesc.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

using testing_support::WorldBuilder;

class WorldPassMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        // Each surface gets a cost of its own, so an expected value reveals which surface it came
        // from. The table is global and is filled after the reset.
        for (int s = 0; s < SURF_COUNT; ++s) SURF_MOVE_COST[s] = static_cast<uint8_t>(10 + s);
    }
    void TearDown() override { ResetGameState(); }

    iGameWorld& World() { return game.World(); }
    // Values are signed: water, shore and blocked cells come out negative.
    int Pass(int x, int y) { return World().PassMap().GetAt(x, y); }

    testing_support::RecordingGame game;
};

TEST_F(WorldPassMapTest, SurfacesGiveOpenWaterShoreOrTheCostOfTheLowestCorner) {
    // One cell is enough, since each case rewrites its four corners and rebuilds the whole map.
    ASSERT_TRUE(World().InitMap(1, 1));
    struct Case {
        SURF_TYPE tl, tr, br, bl;
        int pass;
    };
    // Four water corners give -128 and a mix of water and land gives -127. On land the corner with
    // the lowest surface index decides, wherever it lies: one lava corner among three of mud
    // yields lava's cost.
    const Case cases[] = {
        {SURF_WATER, SURF_WATER, SURF_WATER, SURF_WATER, -128},
        {SURF_WATER, SURF_WATER, SURF_SAND, SURF_GRASS, -127},
        {SURF_SNOW, SURF_SNOW, SURF_SNOW, SURF_WATER, -127},
        {SURF_GRASS, SURF_SNOW, SURF_SNOW, SURF_GRASS, 10 + SURF_GRASS},  // the lower surface index
        {SURF_MUD, SURF_LAVA, SURF_MUD, SURF_MUD, 10 + SURF_LAVA},
        {SURF_DIRT, SURF_DIRT, SURF_DIRT, SURF_DIRT, 10 + SURF_DIRT},
    };
    for (const Case& c : cases) {
        World().GetAt(0, 0).surf = iCell::MakeSurf(c.tl, c.tr, c.br, c.bl);
        World().InitPassMap();
        EXPECT_EQ(Pass(0, 0), c.pass) << c.tl << c.tr << c.br << c.bl;
    }
}

TEST_F(WorldPassMapTest, DecorationModifiersInsideTheMapOverwriteTheSurface) {
    ASSERT_TRUE(WorldBuilder::Uniform(4, 3, 'g').Build(World()));
    const int grass = 10 + SURF_GRASS;
    // A rock blocking its cell and the one to its right; a bush without modifiers; a
    // fence whose second modifier points one cell past the right edge.
    const uint16_t rock = testing_support::AddTestAvatar(L"rock", {{0, 0, -1}, {1, 0, -1}});
    // A modifier lists column offset, row offset and value, counted from the decoration's own
    // cell.
    const uint16_t bush = testing_support::AddTestAvatar(L"bush", {});
    const uint16_t fence = testing_support::AddTestAvatar(L"fence", {{0, 1, 3}, {1, 0, 4}});
    World().GetAt(0, 0).avatar = rock;
    World().GetAt(2, 0).avatar = bush;
    // The fence stands in the last column, so its modifiers aim at (3,2) and (4,1). In row-by-row
    // storage of 4 columns, (4,1) would be index 1 * 4 + 4 = 8, the same as (0,2), which is why
    // that cell is checked below.
    World().GetAt(3, 1).avatar = fence;
    World().GetAt(1, 2).avatar = iCell::kMissingAvatar;
    World().InitPassMap();
    EXPECT_EQ(Pass(0, 0), -1);
    EXPECT_EQ(Pass(1, 0), -1);
    EXPECT_EQ(Pass(2, 0), grass) << "no modifiers: the surface stays";
    EXPECT_EQ(Pass(3, 2), 3);
    EXPECT_EQ(Pass(3, 1), grass) << "the modifier past the edge is ignored, and wraps to no other cell";
    EXPECT_EQ(Pass(0, 2), grass);
    EXPECT_EQ(Pass(1, 2), grass) << "a missing decoration changes nothing";
}

TEST_F(WorldPassMapTest, PathElementsSetTheirOwnCellWhenTheyHaveAModifier) {
    ASSERT_TRUE(WorldBuilder::Uniform(3, 1, 's').Build(World()));
    const uint16_t road = testing_support::AddTestPathEl(L"road", 0);
    // Masking 0x1FE to one byte leaves 0xFE, which is 254, or 254 - 256 = -2 when read as signed.
    const uint16_t wall = testing_support::AddTestPathEl(L"wall", 0x1FE);  // its low 8 bits: -2
    // Decorations and path elements share the avatar field; adding kPathElementBase to an index
    // marks it as a path element.
    World().GetAt(0, 0).avatar = static_cast<uint16_t>(iCell::kPathElementBase + road);
    World().GetAt(1, 0).avatar = static_cast<uint16_t>(iCell::kPathElementBase + wall);
    // Only two path elements were registered, so index 40 resolves to nothing. The cell keeps its
    // surface and is counted in the log message.
    World().GetAt(2, 0).avatar = static_cast<uint16_t>(iCell::kPathElementBase + 40);
    // The capture has to be in place before InitPassMap, which emits the message.
    testing_support::LogCapture log;
    World().InitPassMap();
    EXPECT_EQ(Pass(0, 0), 10 + SURF_SAND) << "a road with modifier 0 keeps the surface";
    EXPECT_EQ(Pass(1, 0), -2);
    EXPECT_EQ(Pass(2, 0), 10 + SURF_SAND);
    EXPECT_EQ(log.CountContaining("pass map: 1 cells show an avatar or path element that does not exist"), 1u)
        << log.Dump();
}

TEST_F(WorldPassMapTest, ConstructionsWriteTheirAvatarsModifiersNeutralFirstThenThePlayers) {
    ASSERT_TRUE(WorldBuilder::Uniform(6, 3, 'g').Build(World()));
    iPlayer* red = World().AddPlayer(World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
    // Every construction's avatar sits one cell right of its anchor and marks (0,0)
    // and (1,0) from there; a second avatar of the castle marks the cell below.
    const uint16_t mark5 = testing_support::AddTestAvatar(L"mark5", {{0, 0, 5}, {1, 0, 5}});
    // Each construction marks with its own values, 5 for the visitable, 6 and 9 for the castle and
    // 7 for the ownerable, so the number left in a cell names its last writer.
    const uint16_t mark6 = testing_support::AddTestAvatar(L"mark6", {{0, 0, 6}, {1, 0, 6}});
    const uint16_t mark7 = testing_support::AddTestAvatar(L"mark7", {{0, 0, 7}, {1, 0, 7}});
    const uint16_t below = testing_support::AddTestAvatar(L"below", {{0, 1, 9}});
    iOwnCnstT* ownProto = testing_support::AddTestOwnProto(L"mine", {{mark7, 1, 0}});
    iVisCnstT* visProto = testing_support::AddTestVisProto(L"well", {{mark5, 1, 0}});
    iCastleT* castleProto = testing_support::AddTestCastleProto(L"keep", {{mark6, 1, 0}, {below, 0, 0}});

    // Added first, yet written last: the red player's ownerable at (1,0) marks (2,0)
    // and (3,0).
    std::unique_ptr<iOwnCnst> owned = ownProto->CreateObject(iPoint(1, 0));
    // The owner is set while the test still holds the object; the next line moves it into the
    // world.
    owned->SetOwner(PID_RED);
    World().AddOwnCnst(std::move(owned), false);
    // The neutral castle at (2,0) marks (3,0), (4,0) and (2,1); the visitable at (3,0)
    // marks (4,0) and (5,0).
    World().AddCastle(std::make_unique<iCastle>(castleProto, iPoint(2, 0), L"CASTLE_NAME_01", iWideString(), false),
                      false);
    // Anchor column 3, avatar offset 1 and modifier offsets 0 and 1 add up to columns 4 and 5.
    World().AddVisCnst(visProto->CreateObject(iPoint(3, 0)));
    // If red did not list the ownerable, the players' pass would have nothing to write and the
    // order could not be tested.
    ASSERT_EQ(red->Ownerables().size(), 1u);

    World().InitPassMap();
    EXPECT_EQ(Pass(0, 0), 10 + SURF_GRASS);
    // This is the ownerable's anchor. Only modifiers write to the map, and none of them reaches
    // this cell, so it stays grass.
    EXPECT_EQ(Pass(1, 0), 10 + SURF_GRASS);
    EXPECT_EQ(Pass(2, 0), 7);
    EXPECT_EQ(Pass(3, 0), 7) << "the owned ownerable comes after the neutral castle";
    EXPECT_EQ(Pass(4, 0), 6) << "neutral castles come after the visitables";
    EXPECT_EQ(Pass(5, 0), 5);
    EXPECT_EQ(Pass(2, 1), 9);
}

TEST_F(WorldPassMapTest, HeroesShipsAndItemsLeaveThePassMapAlone) {
    // Cell (1,0) is written as w but borders the grass, so its corners mix both surfaces and shore
    // is expected, not open water.
    ASSERT_TRUE(WorldBuilder({"wwgg", "wwgg"}).Build(World()));
    // The chest and the ship stand on cells that are checked below, so any mark they left would
    // show.
    World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(2, 0), 1000));
    World().AddShip(std::make_unique<iShip>(iPoint(0, 0), SHIP_SINGLE));
    World().InitPassMap();
    EXPECT_EQ(Pass(0, 0), -128);
    EXPECT_EQ(Pass(1, 0), -127);
    EXPECT_EQ(Pass(2, 0), 10 + SURF_GRASS);
}

}  // namespace
