// What the map renderer reads of the terrain: a cell's corners seen from its base
// surface, and which neighbours of a road, river or wall cell continue it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "game/GameState.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"

namespace {

using testing_support::WorldBuilder;

TEST(CellSurf, AMixedCellsBaseIsItsLowestSurfaceWithTheOthersCornersAsMasks) {
    struct Case {
        std::vector<std::string> corners;  // TL TR / BL BR
        bool uniform;
        SURF_TYPE base;
        std::vector<std::pair<SURF_TYPE, int>> masks;
    };
    for (const Case& c :
         std::vector<Case>{{{"gg", "gg"}, true, SURF_GRASS, {}},
                           // Corners 0..3 water, sand, sand, grass: sand on 1 and 2, grass on 3.
                           {{"ws", "gs"}, false, SURF_WATER, {{SURF_SAND, 0b0110}, {SURF_GRASS, 0b1000}}},
                           // Any water corner makes water the base.
                           {{"nn", "wn"}, false, SURF_WATER, {{SURF_SNOW, 0b0111}}},
                           {{"sg", "gg"}, false, SURF_SAND, {{SURF_GRASS, 0b1110}}},
                           {{"mD", "ml"}, false, SURF_LAVA, {{SURF_MUD, 0b1001}, {SURF_NDESERT, 0b0010}}}}) {
        SCOPED_TRACE(c.corners[0] + "/" + c.corners[1]);
        iGameWorld world;
        ASSERT_TRUE(WorldBuilder(c.corners).Build(world));
        iGameMap::iSurfCell surf;
        surf.masks[SURF_DIRT] = 99;  // cleared by the call
        EXPECT_EQ(world.GetCellSurf(iPoint(0, 0), surf), c.uniform);
        EXPECT_EQ(surf.base, c.base);
        std::vector<int> expected(SURF_COUNT, 0);
        for (const auto& [s, mask] : c.masks) expected[s] = mask;
        EXPECT_EQ(std::vector<int>(surf.masks, surf.masks + SURF_COUNT), expected);
    }
    iGameWorld world;
    ASSERT_TRUE(WorldBuilder::Uniform(2, 2, 'g').Build(world));
    iGameMap::iSurfCell surf;
    EXPECT_TRUE(world.GetCellSurf(iPoint(5, -1), surf)) << "off the map: open water";
    EXPECT_EQ(surf.base, SURF_WATER);
}

class PathElConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        road = static_cast<uint16_t>(0xFF00 + testing_support::AddTestPathEl(L"road", 0));
        river = static_cast<uint16_t>(0xFF00 + testing_support::AddTestPathEl(L"river", 0));
    }
    void TearDown() override { ResetGameState(); }
    uint16_t road = 0, river = 0;
};

TEST_F(PathElConfigTest, NeighboursOfTheSameElementSetTheirBits) {
    iGameWorld world;
    // Roads at (1, 1), (2, 1), (1, 2) and (0, 0); a river at (1, 0) and (0, 1).
    ASSERT_TRUE(WorldBuilder::Uniform(3, 3, 'g')
                    .Avatar(1, 1, road)
                    .Avatar(2, 1, road)
                    .Avatar(1, 2, road)
                    .Avatar(0, 0, road)
                    .Avatar(1, 0, river)
                    .Avatar(0, 1, river)
                    .Build(world));
    struct Case {
        iPoint cell;
        uint8_t config;
    };
    for (const Case& c : std::vector<Case>{{{1, 1}, 6},  // (x + 1, y) and (x, y + 1); the river cells do not count
                                           {{2, 1}, 8},  // (x - 1, y); nothing beyond the map's edge
                                           {{1, 2}, 1},  // (x, y - 1)
                                           {{0, 0}, 0},  // rivers beside it
                                           {{1, 0}, 0},  // a river between roads
                                           {{2, 2}, 0},  // no element: no configuration
                                           {{-1, 0}, 0}}) {
        EXPECT_EQ(world.PathElConfig(c.cell.x, c.cell.y), c.config) << c.cell.x << "," << c.cell.y;
    }
    iGameWorld cross;
    ASSERT_TRUE(WorldBuilder::Uniform(3, 3, 'g')
                    .Avatar(1, 1, road)
                    .Avatar(1, 0, road)
                    .Avatar(2, 1, road)
                    .Avatar(1, 2, road)
                    .Avatar(0, 1, road)
                    .Build(cross));
    EXPECT_EQ(cross.PathElConfig(1, 1), 15);
}

}  // namespace
