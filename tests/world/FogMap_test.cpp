/*
 * Drives iFogMap through small maps and checks the value it keeps for a cell corner (never
 * discovered, discovered or visible) together with the answers it derives from the four corners of
 * a cell. The usual path is InitFogMap to size the padded grid, DiscoverMap to write a disc of
 * corners, then ResetFog, RevealFog or SetFogMap to move corners between discovered and visible.
 * Picture and Circles turn grids and change lists into text, so that a failed comparison prints
 * something readable. ColumnWalk is a plain second implementation that the map's own walks are
 * compared with.
 */
#include "world/FogMap.h"

#include <gtest/gtest.h>

#include <list>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The cells of a window of the map as text, one row per line: '#' every corner in
// sight (GetFogCfg true), '.' out of sight (IsHidden), '+' in between.
std::vector<std::string> Picture(const iFogMap& fog, int x0, int y0, int w, int h) {
    // Both masks are outputs of GetFogCfg and are dropped here; its return value alone decides on
    // '#'. IsHidden is asked second, which leaves '+' for a cell with some corners in sight and
    // some not.
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) {
            unsigned char invisible = 0;
            unsigned char hidden = 0;
            const bool clear = fog.GetFogCfg(iPoint(x, y), invisible, hidden);
            row += clear ? '#' : fog.IsHidden(iPoint(x, y)) ? '.' : '+';
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Circles(const std::list<FogCircle>& changes) {
    // One entry per circle in list order, so a comparison checks the order of the changes as well
    // as their content.
    std::vector<std::string> out;
    for (const FogCircle& c : changes)
        out.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + " r" + std::to_string(c.radius));
    return out;
}

TEST(FogMapTest, ANewMapIsPaddedAndNeverDiscovered) {
    iFogMap fog;
    // The margin is 16 elements on each side: 32 + 2 * 16 = 64 across and 48 + 2 * 16 = 80 down.
    ASSERT_TRUE(fog.InitFogMap(32, 48, true));
    EXPECT_EQ(fog.GetWidth(), 64);
    EXPECT_EQ(fog.GetHeight(), 80);
    EXPECT_TRUE(fog.RefogMode());
    EXPECT_FALSE(fog.RevealAll());
    // The last two cells are the ends of the margin: (-16, -16) starts at element (0, 0), and (46,
    // 62) has its lower-right corner at element (63, 79), the last one. A mask of 15 is the four
    // corner bits together.
    for (const iPoint cell : {iPoint(0, 0), iPoint(31, 47), iPoint(10, 20), iPoint(-16, -16), iPoint(46, 62)}) {
        unsigned char invisible = 0;
        unsigned char hidden = 0;
        EXPECT_FALSE(fog.GetFogCfg(cell, invisible, hidden));
        EXPECT_EQ(invisible, 15);
        EXPECT_EQ(hidden, 15);
        EXPECT_TRUE(fog.IsInvisible(cell));
        EXPECT_TRUE(fog.IsHidden(cell));
    }
    // A second set-up starts over, in the mode asked.
    fog.DiscoverMap(3, 3, 2, false);
    // Discovered land, reveal-all and re-fog mode all differ from the state expected below, so a
    // second InitFogMap that kept one of them would fail.
    fog.SetRevealAll(true);
    ASSERT_TRUE(fog.InitFogMap(16, 16, false));
    EXPECT_EQ(fog.GetWidth(), 48);
    EXPECT_FALSE(fog.RefogMode());
    EXPECT_FALSE(fog.RevealAll());
    EXPECT_TRUE(fog.IsInvisible(iPoint(3, 3)));
}

TEST(FogMapTest, DiscsFollowTheMidpointCircleAndSightReachesOneCellBeyond) {
    const struct {
        int radius;
        std::vector<std::string> picture;
    } rows[] = {
        {0,
         {".......",  //
          ".......",  //
          "..+++..",  //
          "..+#+..",  //
          "..+++..",  //
          ".......",  //
          "......."}},
        {1,
         {".......",  //
          "..+++..",  //
          ".++#++.",  //
          ".+###+.",  //
          ".++#++.",  //
          "..+++..",  //
          "......."}},
        {2,
         {".+++++.",  //
          "++###++",  //
          "+#####+",  //
          "+#####+",  //
          "+#####+",  //
          "++###++",  //
          ".+++++."}},
    };
    // The window starts at 7 and is 7 wide, so the centre (10, 10) is its middle character. Radius
    // 0 writes the four corners of one cell; the eight cells around it share one or two of those
    // corners and show as '+'.
    for (const auto& row : rows) {
        iFogMap fog;
        fog.InitFogMap(20, 20, true);
        EXPECT_TRUE(fog.DiscoverMap(10, 10, row.radius, false));
        EXPECT_EQ(Picture(fog, 7, 7, 7, 7), row.picture) << "radius " << row.radius;
    }
    // Radius 3: rows of half-widths 1, 2, 3, 3, 3, 2, 1.
    iFogMap fog;
    fog.InitFogMap(20, 20, false);
    fog.DiscoverMap(10, 10, 3, false);
    const std::vector<std::string> inSight = Picture(fog, 7, 7, 7, 7);
    EXPECT_EQ(inSight,
              (std::vector<std::string>{"++###++", "+#####+", "#######", "#######", "#######", "+#####+", "++###++"}));
}

TEST(FogMapTest, DiscoveringTellsWhetherAnythingChanged) {
    iFogMap fog;
    fog.InitFogMap(32, 32, true);
    // The result is true when at least one corner changed its value, so repeating a disc gives
    // false.
    EXPECT_TRUE(fog.DiscoverMap(5, 5, 2, false));
    EXPECT_FALSE(fog.DiscoverMap(5, 5, 2, false));
    EXPECT_FALSE(fog.DiscoverMap(5, 5, 1, false));  // inside what is in sight
    EXPECT_TRUE(fog.DiscoverMap(5, 5, 3, false));
    // Hiding puts the land back to never discovered, not merely fogged.
    EXPECT_TRUE(fog.DiscoverMap(5, 5, 1, true));
    EXPECT_TRUE(fog.IsInvisible(iPoint(5, 5)));
    EXPECT_TRUE(fog.IsHidden(iPoint(5, 5)));
    EXPECT_EQ(fog.CornerValue(5, 5), iFogMap::FOG_UNDISCOVERED);
    EXPECT_FALSE(fog.DiscoverMap(5, 5, 1, true));
    // Cell (3, 5) loses its right corners (4, 5) and (4, 6) to the hiding disc but keeps the left
    // ones at x = 3. A cell is invisible when all four corners are undiscovered, so this one is
    // not.
    EXPECT_FALSE(fog.IsInvisible(iPoint(3, 5)));  // the rim of radius 3 stays
}

TEST(FogMapTest, DiscsAtTheEdgeReachIntoTheMarginAndStopAtItsEnd) {
    iFogMap fog;
    fog.InitFogMap(32, 32, false);
    EXPECT_TRUE(fog.DiscoverMap(0, 0, 2, false));
    // Corner coordinates may be negative as far as the margin goes: corner (-2, 0) is element (-2
    // + 16, 0 + 16) = (14, 16).
    EXPECT_EQ(fog.CornerValue(-2, 0), iFogMap::FOG_VISIBLE);
    EXPECT_EQ(fog.CornerValue(0, -2), iFogMap::FOG_VISIBLE);
    EXPECT_EQ(fog.GetAt(14, 16), iFogMap::FOG_VISIBLE);  // the same corner as an element
    // The margin's outer corners are set; beyond them nothing is, and nothing breaks.
    EXPECT_TRUE(fog.DiscoverMap(-17, -17, 1, false));
    // Cell (-17, -17) lies outside the grid, yet its lower-right corner is element (0, 0). At the
    // other end the top-left corner of cell (47, 47) is element (63, 63), and its other three
    // corners are clipped.
    EXPECT_EQ(fog.GetAt(0, 0), iFogMap::FOG_VISIBLE);
    EXPECT_TRUE(fog.DiscoverMap(47, 47, 0, false));
    EXPECT_EQ(fog.GetAt(63, 63), iFogMap::FOG_VISIBLE);
    // A disc with no corner inside the grid changes nothing and gives false, and so does a
    // negative radius.
    EXPECT_FALSE(fog.DiscoverMap(-100, 5, 3, false));
    EXPECT_FALSE(fog.DiscoverMap(5, 1000, 3, false));
    EXPECT_FALSE(fog.DiscoverMap(0x7FFF, 0x7FFF, 3, false));
    EXPECT_FALSE(fog.DiscoverMap(5, 5, -1, false));
    // Radius 512 uncovers every map up to 256 x 256, margin included.
    iFogMap large;
    // The grid is 256 + 32 = 288 elements wide. Its farthest corner, (271, 271), is about 383 away
    // from (0, 0), well within 512.
    large.InitFogMap(256, 256, false);
    EXPECT_TRUE(large.DiscoverMap(0, 0, 512, false));
    for (int32_t ey = 0; ey < large.GetHeight(); ey += 7)
        for (int32_t ex = 0; ex < large.GetWidth(); ex += 5) EXPECT_EQ(large.GetAt(ex, ey), 2) << ex << "," << ey;
    // The loop's columns go by 5 and 287 is no multiple of 5, so the last element is read on its
    // own.
    EXPECT_EQ(large.GetAt(287, 287), 2);
}

TEST(FogMapTest, ReFogTurnsSightIntoDiscoveredLandThatCountsAsHidden) {
    iFogMap fog;
    fog.InitFogMap(32, 32, true);
    fog.DiscoverMap(5, 7, 0, false);
    std::list<FogCircle> changes;
    fog.ResetFog(changes);
    // Radius 0 puts the corners x = 5 to 6, y = 7 to 8 in sight. The walk goes down a column
    // before moving right, hence 5,8 before 6,7, and names corners by map coordinates, without the
    // margin.
    EXPECT_EQ(Circles(changes), (std::vector<std::string>{"5,7 r1", "5,8 r1", "6,7 r1", "6,8 r1"}));
    EXPECT_TRUE(fog.IsHidden(iPoint(5, 7)));
    EXPECT_FALSE(fog.IsInvisible(iPoint(5, 7)));
    unsigned char invisible = 0;
    unsigned char hidden = 0;
    EXPECT_FALSE(fog.GetFogCfg(iPoint(5, 7), invisible, hidden));
    // The two masks part here: no corner is undiscovered, so invisible is 0, while re-fog mode
    // counts discovered corners as out of sight and fills hidden.
    EXPECT_EQ(invisible, 0);
    EXPECT_EQ(hidden, 15);
    EXPECT_FALSE(fog.GetFogCfg(iPoint(4, 7), invisible, hidden));  // shares its right corners
    EXPECT_EQ(invisible, iFogMap::TOP_LEFT | iFogMap::BOTTOM_LEFT);
    EXPECT_EQ(hidden, 15);
    // Reveal only works outside re-fog mode.
    changes.clear();
    fog.RevealFog(changes);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(fog.IsHidden(iPoint(5, 7)));
    // Outside re-fog mode the same discovered corners are in sight.
    fog.SetFogMap(false);
    EXPECT_FALSE(fog.RefogMode());
    EXPECT_FALSE(fog.IsHidden(iPoint(5, 7)));
    EXPECT_EQ(fog.CornerValue(6, 8), iFogMap::FOG_VISIBLE);
    changes.clear();
    // ResetFog does nothing outside re-fog mode, even with visible corners present.
    fog.ResetFog(changes);
    EXPECT_TRUE(changes.empty());
}

TEST(FogMapTest, SwitchingReFogOnAndOffLeavesEverythingDiscoveredInSight) {
    iFogMap fog;
    fog.InitFogMap(32, 32, false);
    fog.DiscoverMap(4, 4, 1, false);
    // Entering the mode fogs what was in sight at once, without a call of ResetFog.
    fog.SetFogMap(true);
    EXPECT_TRUE(fog.IsHidden(iPoint(4, 4)));
    EXPECT_EQ(fog.CornerValue(4, 4), iFogMap::FOG_DISCOVERED);
    fog.DiscoverMap(20, 20, 0, false);  // in sight again while re-fogging
    fog.SetFogMap(false);
    for (const iPoint cell : {iPoint(4, 4), iPoint(3, 4), iPoint(20, 20)}) {
        EXPECT_FALSE(fog.IsHidden(cell)) << cell.x << "," << cell.y;
    }
    // Leaving the mode has to convert discovered corners wherever they lie, so the full grid is
    // scanned, margin included.
    for (int32_t ey = 0; ey < fog.GetHeight(); ++ey)
        for (int32_t ex = 0; ex < fog.GetWidth(); ++ex) EXPECT_NE(fog.GetAt(ex, ey), iFogMap::FOG_DISCOVERED);
    // Revealing lists every corner it brought back, column by column.
    iFogMap other;
    other.InitFogMap(16, 16, true);
    other.DiscoverMap(2, 3, 0, false);
    std::list<FogCircle> changes;
    other.ResetFog(changes);
    other.SetFogMap(false);
    EXPECT_EQ(other.CornerValue(3, 4), iFogMap::FOG_VISIBLE);
    changes.clear();
    other.SetFogMap(true);
    other.ResetFog(changes);
    EXPECT_TRUE(changes.empty());  // SetFogMap already fogged them, into a list of its own
}

TEST(FogMapTest, RevealAllAnswersForTheQueriesButNotForTheConfiguration) {
    iFogMap fog;
    fog.InitFogMap(32, 32, true);
    // The flag is laid over the queries and leaves the grid as it is: GetFogCfg still reports the
    // raw corners, and clearing the flag brings the hidden answer back.
    fog.SetRevealAll(true);
    EXPECT_FALSE(fog.IsHidden(iPoint(3, 3)));
    EXPECT_FALSE(fog.IsInvisible(iPoint(3, 3)));
    unsigned char invisible = 0;
    unsigned char hidden = 0;
    EXPECT_FALSE(fog.GetFogCfg(iPoint(3, 3), invisible, hidden));
    EXPECT_EQ(invisible, 15);
    EXPECT_EQ(hidden, 15);
    fog.SetRevealAll(false);
    EXPECT_TRUE(fog.IsHidden(iPoint(3, 3)));
}

// The walk the rules describe, corner by corner, column by column: what the fast reset
// and reveal must list and leave.
std::vector<std::string> ColumnWalk(std::vector<unsigned char>& cells, int32_t width, int32_t height,
                                    unsigned char from, unsigned char to) {
    // Changes cells in place besides returning the list, so one call yields both the expected
    // changes and the expected grid. Elements are stored row by row while the loops run down
    // columns; element (21, 23) is listed as "5,7 r1".
    std::vector<std::string> out;
    for (int32_t ex = 0; ex < width; ++ex) {
        for (int32_t ey = 0; ey < height; ++ey) {
            unsigned char& cell = cells[static_cast<size_t>(ey) * static_cast<size_t>(width) + static_cast<size_t>(ex)];
            if (cell != from) continue;
            cell = to;
            out.push_back(std::to_string(ex - iFogMap::kMargin) + "," + std::to_string(ey - iFogMap::kMargin) + " r1");
        }
    }
    return out;
}

std::vector<unsigned char> Cells(const iFogMap& fog) {
    return std::vector<unsigned char>(fog.GetPtr(), fog.GetPtr() + fog.CellCount());
}

TEST(FogMapTest, ResetAndRevealListEveryChangeColumnByColumnOnAnyGrid) {
    // Widths below, at and off the word size, sparse and dense sight, both walks.
    const struct {
        uint32_t width;
        uint32_t height;
        int visiblePercent;
        bool refog;
    } rows[] = {
        {1, 1, 30, true},   {1, 1, 30, false}, {5, 3, 50, true},   {13, 29, 5, true},   {40, 7, 90, true},
        {40, 7, 90, false}, {64, 64, 2, true}, {3, 60, 60, false}, {100, 100, 0, true}, {31, 17, 100, true},
    };
    // One generator with a fixed seed runs through the rows, so changing a row's size also changes
    // the grids of the rows after it.
    std::mt19937 random(39);
    for (const auto& row : rows) {
        iFogMap fog;
        ASSERT_TRUE(fog.InitFogMap(row.width, row.height, row.refog));
        // Any mix of values, the margin included, as a loaded save may hold.
        std::uniform_int_distribution<int> percent(0, 99);
        for (int32_t ey = 0; ey < fog.GetHeight(); ++ey) {
            for (int32_t ex = 0; ex < fog.GetWidth(); ++ex) {
                // With visiblePercent 50, rolls 0 to 49 are visible; above that, odd rolls are
                // discovered and even ones undiscovered. At 0 nothing is visible and a reset must
                // list nothing; at 100 it must list the entire grid.
                const int roll = percent(random);
                fog.GetAt(ex, ey) = roll < row.visiblePercent ? iFogMap::FOG_VISIBLE
                                    : roll % 2                ? iFogMap::FOG_DISCOVERED
                                                              : iFogMap::FOG_UNDISCOVERED;
            }
        }
        // Copied before the map's own walk runs; ColumnWalk then turns the copy into the expected
        // result.
        std::vector<unsigned char> expected = Cells(fog);
        const unsigned char from = row.refog ? iFogMap::FOG_VISIBLE : iFogMap::FOG_DISCOVERED;
        const unsigned char to = row.refog ? iFogMap::FOG_DISCOVERED : iFogMap::FOG_VISIBLE;
        std::vector<std::string> listed = {"99,99 r7"};  // what the list held before stays first
        const std::vector<std::string> walked = ColumnWalk(expected, fog.GetWidth(), fog.GetHeight(), from, to);
        listed.insert(listed.end(), walked.begin(), walked.end());

        std::list<FogCircle> changes = {FogCircle{99, 99, 7}};
        if (row.refog)
            fog.ResetFog(changes);
        else
            fog.RevealFog(changes);
        const std::string what = std::to_string(row.width) + " x " + std::to_string(row.height);
        EXPECT_EQ(Circles(changes), listed) << what;
        EXPECT_EQ(Cells(fog), expected) << what;
        // The other walk belongs to the other mode and changes nothing.
        changes.clear();
        if (row.refog)
            fog.RevealFog(changes);
        else
            fog.ResetFog(changes);
        EXPECT_TRUE(changes.empty()) << what;
        EXPECT_EQ(Cells(fog), expected) << what;
    }
}

TEST(FogMapTest, ListedChangesTakeTheSpareNodesFirst) {
    iFogMap fog;
    fog.InitFogMap(16, 16, true);
    fog.DiscoverMap(5, 7, 0, false);  // four corners in sight
    // Three spare nodes for four changes: the first three changes must reuse them, in order, and
    // the fourth needs a new one. Addresses are compared because the old values are overwritten
    // and cannot show reuse.
    std::list<FogCircle> spare(3, FogCircle{1, 2, 3});
    std::vector<const FogCircle*> spareNodes;
    for (const FogCircle& c : spare) spareNodes.push_back(&c);
    std::list<FogCircle> changes;
    fog.ResetFog(changes, spare);
    EXPECT_EQ(Circles(changes), (std::vector<std::string>{"5,7 r1", "5,8 r1", "6,7 r1", "6,8 r1"}));
    EXPECT_TRUE(spare.empty());
    std::vector<const FogCircle*> used;
    for (const FogCircle& c : changes) used.push_back(&c);
    EXPECT_EQ(std::vector<const FogCircle*>(used.begin(), used.begin() + 3), spareNodes);

    // More spare than changes: the rest stays spare, untouched.
    fog.SetFogMap(false);
    fog.SetFogMap(true);
    fog.DiscoverMap(5, 7, 0, false);
    // Splicing moves the four used nodes back without copying them and empties changes. With one
    // more there are five spares for four changes, so {4, 4, 4} at the end is left over.
    spare.splice(spare.end(), changes);
    spare.push_back(FogCircle{4, 4, 4});
    changes.clear();
    fog.ResetFog(changes, spare);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(Circles(spare), (std::vector<std::string>{"4,4 r4"}));
}

}  // namespace
