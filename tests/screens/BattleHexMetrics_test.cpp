// The battlefield's hex geometry of both sizes: the field's size, the cells' centres and
// z-orders, and which cell lies under a point, ties and gaps included.
#include <gtest/gtest.h>

#include "screens/BattleHexMetrics.h"

namespace {

struct Size {
    const char* name;
    BattleHexMetrics metrics;
    float width;
    float height;
};

const Size kSizes[] = {
    {"large", BattleHexMetrics::Large(), 781.0f, 405.0f},
    {"small", BattleHexMetrics::Small(), 385.0f, 202.5f},
};

TEST(BattleHexMetrics, TheFieldIsElevenStepsWideAndNineRowsHigh) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.name);
        EXPECT_FLOAT_EQ(s.metrics.ContentSize().width, s.width);
        EXPECT_FLOAT_EQ(s.metrics.ContentSize().height, s.height);
    }
}

TEST(BattleHexMetrics, CellCentresStepAlongRowsAndShiftOddRowsLeft) {
    struct Case {
        iPoint cell;
        float largeX, largeY, smallX, smallY;
    };
    // x = (y even ? 0.75 W : 0.25 W) + x (W - 1); y = 9 (H - T) - H / 2 - y (H - T).
    const Case cases[] = {
        {{0, 0}, 54.0f, 378.5f, 27.0f, 189.25f},  {{1, 0}, 125.0f, 378.5f, 62.0f, 189.25f},
        {{0, 1}, 18.0f, 333.5f, 9.0f, 166.75f},   {{10, 8}, 764.0f, 18.5f, 377.0f, 9.25f},
        {{10, 7}, 728.0f, 63.5f, 359.0f, 31.75f}, {{5, 4}, 409.0f, 198.5f, 202.0f, 99.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
        const engine::Point large = BattleHexMetrics::Large().CellCenter(c.cell);
        const engine::Point small = BattleHexMetrics::Small().CellCenter(c.cell);
        EXPECT_FLOAT_EQ(large.x, c.largeX);
        EXPECT_FLOAT_EQ(large.y, c.largeY);
        EXPECT_FLOAT_EQ(small.x, c.smallX);
        EXPECT_FLOAT_EQ(small.y, c.smallY);
    }
}

TEST(BattleHexMetrics, LowerRowsDrawAboveUpperOnesAndStacksAboveTheirRowsCells) {
    struct Case {
        iPoint cell;
        int cellZ, overlayZ;
    };
    const Case cases[] = {{{0, 0}, 1, 6}, {{7, 1}, 7, 12}, {{3, 8}, 49, 54}};
    for (const Case& c : cases) {
        EXPECT_EQ(BattleHexMetrics::CellZOrder(c.cell, false), c.cellZ);
        EXPECT_EQ(BattleHexMetrics::CellZOrder(c.cell, true), c.overlayZ);
    }
    // A stack stands above its own row's grid (one above the cell's z-order) and below
    // the next row's marks.
    EXPECT_GT(BattleHexMetrics::CellZOrder({0, 2}, true), BattleHexMetrics::CellZOrder({0, 2}, false) + 1);
    EXPECT_LT(BattleHexMetrics::CellZOrder({0, 2}, true), BattleHexMetrics::CellZOrder({0, 3}, false));
}

TEST(BattleHexMetrics, CellValidityCoversExactlyTheField) {
    EXPECT_TRUE(BattleHexMetrics::IsCellValid({0, 0}));
    EXPECT_TRUE(BattleHexMetrics::IsCellValid({10, 8}));
    for (const iPoint off : {iPoint(-1, 0), iPoint(0, -1), iPoint(11, 0), iPoint(0, 9), cInvalidPoint})
        EXPECT_FALSE(BattleHexMetrics::IsCellValid(off)) << off.x << "," << off.y;
}

TEST(BattleHexMetrics, ThePointFindsTheNearestCellTheEarlierOnATieAndNoneInAGap) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.name);
        const BattleHexMetrics& m = s.metrics;
        // Every centre finds its own cell.
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 11; ++x) EXPECT_EQ(m.CellAt(m.CellCenter({x, y})), iPoint(x, y));
        const engine::Point a = m.CellCenter({3, 2}), b = m.CellCenter({4, 2});
        // Halfway between two neighbours of a row: equally far, the earlier column's.
        EXPECT_EQ(m.CellAt(engine::Point{(a.x + b.x) / 2, a.y}), iPoint(3, 2));
        // A little past halfway: the nearer one.
        EXPECT_EQ(m.CellAt(engine::Point{(a.x + b.x) / 2 + 1, a.y}), iPoint(4, 2));
        // Between two rows, where the hexes of both overlap: the nearer centre wins.
        const engine::Point below = m.CellCenter({3, 3});
        EXPECT_EQ(m.CellAt(engine::Point{below.x, below.y + m.height / 2 - 0.5f}), iPoint(3, 3));
        // Left of the top row's first hex, above the second row's boxes: no cell.
        EXPECT_EQ(m.CellAt(engine::Point{1.0f, a.y + m.StepY() * 2 + m.height / 2 - 1}), iPoint(-1, -1));
        // Off the field altogether.
        EXPECT_EQ(m.CellAt(engine::Point{-m.width, -m.height}), iPoint(-1, -1));
        EXPECT_EQ(m.CellAt(engine::Point{m.ContentSize().width + m.width, 10}), iPoint(-1, -1));
    }
}

}  // namespace
