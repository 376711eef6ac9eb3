#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "world/FogMap.h"

namespace {

struct Element {
    int32_t x, y;
};

struct VisBoundCase {
    const char* name;
    int32_t x, y;                       // the cell asked about
    std::vector<Element> undiscovered;  // grid elements left at 0; every other one is discovered
    bool expected;
};

// A 4 x 4 map: its padded grid is 36 x 36 elements, cell (x, y) has its top-left
// corner at element (x + 16, y + 16).
TEST(FogMapVisBoundTest, AnUndiscoveredCornerInsideTheGridMakesTheCellABoundary) {
    const std::vector<VisBoundCase> cases = {
        {"every corner discovered", 1, 1, {}, false},
        {"only the lower-right corner undiscovered", 1, 1, {{18, 18}}, true},
        {"only the top-left corner undiscovered", 1, 1, {{17, 17}}, true},
        {"only the top-right corner undiscovered", 1, 1, {{18, 17}}, true},
        {"only the lower-left corner undiscovered", 1, 1, {{17, 18}}, true},
        {"a neighbour's far corner does not count", 1, 1, {{19, 19}}, false},
        {"discovered cell at the map's edge", 0, 0, {}, false},
        {"the first margin cell reads the grid's corner (0, 0) first", -16, -16, {{0, 0}}, true},
        {"the first margin cell reads its lower-right corner too", -16, -16, {{1, 1}}, true},
        {"the first margin cell, all four corners discovered", -16, -16, {}, false},
        {"one cell further out reads only the grid's corner (0, 0)", -17, -17, {{0, 0}}, true},
        {"beyond that no corner lies inside the grid", -18, -18, {{0, 0}}, false},
        {"the last margin cell reads only the grid's last corner", 19, 19, {{35, 35}}, true},
        {"past the grid's right and lower edges", 20, 20, {{35, 35}}, false},
        {"far outside without overflowing", INT32_MAX, INT32_MAX, {{35, 35}}, false},
        {"far outside on the negative side", INT32_MIN, INT32_MIN, {{0, 0}}, false},
    };
    for (const VisBoundCase& c : cases) {
        iFogMap fog;
        ASSERT_TRUE(fog.InitFogMap(4, 4, false));
        fog.FillMem(iFogMap::FOG_DISCOVERED);
        for (const Element& e : c.undiscovered) fog.SetAt(e.x, e.y, iFogMap::FOG_UNDISCOVERED);
        EXPECT_EQ(fog.IsVisBound(c.x, c.y), c.expected) << c.name;
    }
}

TEST(FogMapVisBoundTest, NeverDiscoveredLandAndTheEdgeOfSightQualifyWhileSeenLandDoesNot) {
    iFogMap fog;
    ASSERT_TRUE(fog.InitFogMap(8, 8, false));
    EXPECT_TRUE(fog.IsVisBound(3, 3));
    // Sight around (3, 3): its disc's cells are discovered, the ring beyond them only
    // partly, and the cells past that not at all.
    fog.DiscoverMap(3, 3, 1, false);
    EXPECT_FALSE(fog.IsVisBound(3, 3));
    EXPECT_FALSE(fog.IsVisBound(2, 3));
    EXPECT_TRUE(fog.IsVisBound(3, 5));
    EXPECT_TRUE(fog.IsVisBound(6, 6));
    // Visible and discovered-out-of-sight corners alike are discovered.
    fog.SetFogMap(true);
    EXPECT_FALSE(fog.IsVisBound(3, 3));
}

}  // namespace
