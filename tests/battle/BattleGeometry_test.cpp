#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "battle/BattleGeometry.h"

namespace {

std::vector<iPoint> AllCells() {
    std::vector<iPoint> cells;
    for (int32_t y = 0; y < BATTLE_FIELD_H; ++y)
        for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) cells.push_back({x, y});
    return cells;
}

iPoint Offset(const iPoint& cell, const int16_t (&d)[2]) {
    return {cell.x + d[0], cell.y + d[1]};
}

bool Touch(const iPoint& a, const iPoint& b) {
    for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k)
        if (HexNeb(a, k) == b) return true;
    return false;
}

TEST(BattleGeometry, FieldCellsAreTestedUnsigned) {
    struct Case {
        int32_t x, y;
        bool inside;
    };
    for (const Case& c : {Case{0, 0, true}, Case{10, 8, true}, Case{11, 0, false}, Case{0, 9, false},
                          Case{-1, 4, false}, Case{4, -1, false}, Case{0x7fff, 0x7fff, false}}) {
        EXPECT_EQ(IsBattleCell(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(BattleGeometry, NeighboursAreMutualAndShiftEvenRowsRight) {
    // Opposite sides of a hex: up-right/down-left, right/left, down-right/up-left.
    const uint32_t opposite[6] = {5, 4, 3, 2, 1, 0};
    for (const iPoint& cell : AllCells()) {
        for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
            const iPoint neb = HexNeb(cell, k);
            EXPECT_EQ(HexNeb(neb, opposite[k]), cell) << cell.x << "," << cell.y << " k " << k;
        }
    }
    // An even row lies half a cell right: its up-left neighbour shares its x.
    EXPECT_EQ(HexNeb({5, 4}, 3), iPoint(5, 3));
    EXPECT_EQ(HexNeb({5, 3}, 0), iPoint(5, 2));
    EXPECT_EQ(HexNeb({5, 3}, 3), iPoint(4, 2));
    EXPECT_EQ(HexNeb({5, 4}, 6), cInvalidPoint) << "an index past the table names no cell";
}

TEST(BattleGeometry, NeighbourIndexesStandForTheEvenMeleeDirections) {
    EXPECT_EQ(std::vector<int>(HEX_NEB_DIR, HEX_NEB_DIR + 6), (std::vector<int>{2, 4, 6, 0, 10, 8}));
    // The clockwise table from up-left holds the same six cells.
    const uint32_t clockwise[6] = {3, 0, 1, 2, 5, 4};
    for (const iPoint& cell : AllCells())
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(Offset(cell, HEX_MELEE_NEBS1[cell.y & 1][i]), HexNeb(cell, clockwise[i]))
                << cell.x << "," << cell.y << " i " << i;
}

TEST(BattleGeometry, TwoCellNeighboursSurroundBothCells) {
    for (const iPoint& head : AllCells()) {
        for (uint8_t facing = 0; facing < 2; ++facing) {
            const iPoint tail{head.x + TAIL_OFFSET[facing], head.y};
            const int16_t(*nebs)[2] = HEX_MELEE_NEBS2[head.y & 1][facing];
            std::vector<iPoint> seen;
            for (int i = 0; i < 8; ++i) {
                const iPoint n = Offset(head, nebs[i]);
                EXPECT_TRUE(Touch(n, head) || Touch(n, tail)) << head.x << "," << head.y << " f " << int(facing);
                EXPECT_NE(n, head);
                EXPECT_NE(n, tail);
                EXPECT_EQ(std::count(seen.begin(), seen.end(), n), 0);
                seen.push_back(n);
            }
            for (int i : {1, 5}) {
                const iPoint middle = Offset(head, nebs[i]);
                EXPECT_TRUE(Touch(middle, head) && Touch(middle, tail)) << "entry " << i;
                EXPECT_EQ(middle.y, head.y + (i == 1 ? -1 : 1));
            }
        }
    }
}

TEST(BattleGeometry, ThroughCellLiesOppositeTheAttacker) {
    // Even directions: the attacker stands on a neighbour; the cell behind is the
    // opposite neighbour.
    const uint32_t attackerNeb[12] = {3, 0, 0, 0, 1, 0, 2, 0, 5, 0, 4, 0};
    const uint32_t opposite[6] = {5, 4, 3, 2, 1, 0};
    for (const iPoint& cell : AllCells()) {
        for (uint16_t dir = 0; dir < MDIR_COUNT; dir += 2)
            EXPECT_EQ(GetThroughHex(cell, dir), HexNeb(cell, opposite[attackerNeb[dir]]))
                << cell.x << "," << cell.y << " dir " << dir;
    }
    // From the middle above the left cell of a two-cell target, the line leaves below
    // the middle; from below, above it.
    EXPECT_EQ(GetThroughHex({4, 4}, MDIR_UPRIGHT_MID), iPoint(5, 5));
    EXPECT_EQ(GetThroughHex({4, 4}, MDIR_DOWNRIGHT_MID), iPoint(5, 3));
    EXPECT_EQ(GetThroughHex({5, 3}, MDIR_UPLEFT_MID), iPoint(4, 4));
    EXPECT_EQ(GetThroughHex({5, 3}, MDIR_DOWNLEFT_MID), iPoint(4, 2));
    for (uint16_t dir : {uint16_t(MDIR_ABOVE), uint16_t(MDIR_BELOW), uint16_t(12), uint16_t(0xFFFF)})
        EXPECT_EQ(GetThroughHex({5, 4}, dir), cInvalidPoint) << dir;
    EXPECT_EQ(GetThroughHex({10, 4}, MDIR_LEFT), iPoint(11, 4)) << "may lie off the field";
}

TEST(BattleGeometry, StepCodesLeadBackToWhereTheStepBegan) {
    for (const iPoint& cell : AllCells()) {
        for (uint32_t side = 0; side < 2; ++side) {
            for (uint32_t i = 0; i < 3; ++i) {
                const uint8_t code = MakeStepCode(side, i);
                EXPECT_EQ(code & 1, int(side));
                EXPECT_EQ(code >> 1, int(2 - i));
                iPoint origin;
                ASSERT_TRUE(StepOrigin(HexNeb(cell, 3 * side + i), code, origin));
                EXPECT_EQ(origin, cell);
            }
        }
    }
    for (uint8_t bad : {uint8_t(6), uint8_t(7), uint8_t(0x7F), uint8_t(0xFF)}) {
        iPoint origin{1, 2};
        EXPECT_FALSE(StepOrigin({5, 4}, bad, origin)) << int(bad);
        EXPECT_EQ(origin, iPoint(1, 2)) << "untouched";
    }
}

TEST(BattleGeometry, CellsDelta) {
    struct Case {
        int32_t x1, y1, x2, y2, delta;
    };
    for (const Case& c : {
             Case{5, 4, 6, 3, 2},    // neighbours across rows, yet 2
             Case{5, 3, 6, 2, 1},    // not neighbours, yet 1
             Case{0, 0, 10, 8, 14},  // corner to corner
             Case{3, 4, 3, 4, 0},    // the same cell
             Case{2, 6, 9, 6, 7},    // one row: the step count
             Case{9, 6, 2, 6, 7},    // either way
             Case{1, 1, 3, 5, 4},    // a and b of one sign: the larger
             Case{5, 0, 2, 4, 5},    // of opposite signs: the sum
         }) {
        EXPECT_EQ(BattleCellsDelta(c.x1, c.y1, c.x2, c.y2), c.delta)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

// The measure picks between its two forms without branching; against the plain rule
// (one sign: the larger; else the sum) for every pair of cells on the field and around it.
TEST(BattleGeometry, CellsDeltaFollowsTheSignRuleEverywhere) {
    const auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
    for (int32_t y1 = -2; y1 < BATTLE_FIELD_H + 2; ++y1)
        for (int32_t x1 = -2; x1 < BATTLE_FIELD_W + 2; ++x1)
            for (int32_t y2 = -2; y2 < BATTLE_FIELD_H + 2; ++y2)
                for (int32_t x2 = -2; x2 < BATTLE_FIELD_W + 2; ++x2) {
                    const int32_t a = (x2 - y2 / 2) - (x1 - y1 / 2);
                    const int32_t b = (x2 + (y2 + 1) / 2) - (x1 + (y1 + 1) / 2);
                    const int32_t rule =
                        sign(a) == sign(b) ? std::max(std::abs(a), std::abs(b)) : std::abs(a) + std::abs(b);
                    ASSERT_EQ(BattleCellsDelta(x1, y1, x2, y2), rule) << x1 << "," << y1 << " -> " << x2 << "," << y2;
                }
}

TEST(BattleGeometry, CellsOrient) {
    struct Case {
        int32_t x1, y1, x2, y2;
        uint8_t facing, result;
    };
    for (const Case& c : {
             Case{5, 4, 5, 3, 0, 1},                          // the up-left neighbour of an even-row cell lies left
             Case{5, 4, 6, 3, 0, 0}, Case{5, 4, 5, 4, 0, 0},  // the own cell keeps the facing
             Case{5, 4, 5, 4, 1, 1}, Case{5, 4, 2, 4, 0, 1}, Case{5, 4, 8, 4, 1, 0},
             Case{5, 3, 5, 4, 0, 0},                          // from an odd row the same x lies ahead
             Case{5, 3, 5, 4, 1, 0},                          // ... and behind a left-facing stack
             Case{5, 3, 4, 2, 1, 1}, Case{5, 4, 5, 3, 7, 1},  // any non-zero facing is left
         }) {
        EXPECT_EQ(BattleCellsOrient(c.x1, c.y1, c.x2, c.y2, c.facing), c.result)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " facing " << int(c.facing);
    }
}

}  // namespace
