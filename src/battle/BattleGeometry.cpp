/*
 * Holds the neighbour tables of the hex field and the two rules that go beyond a lookup: which way
 * a stack turns to face a cell, and which cell lies behind an attacked one. Where the row matters,
 * y & 1 picks the offsets, and the order of entries must match the direction numbers that callers
 * index with.
 */
#include "battle/BattleGeometry.h"

const int16_t TAIL_OFFSET[2] = {-1, +1};

const int16_t HEX_NEBS[2][6][2] = {
    {{+1, -1}, {+1, 0}, {+1, +1}, {0, -1}, {-1, 0}, {0, +1}},
    {{0, -1}, {+1, 0}, {0, +1}, {-1, -1}, {-1, 0}, {-1, +1}},
};

const int16_t HEX_MELEE_NEBS1[2][6][2] = {
    {{0, -1}, {+1, -1}, {+1, 0}, {+1, +1}, {0, +1}, {-1, 0}},
    {{-1, -1}, {0, -1}, {+1, 0}, {0, +1}, {-1, +1}, {-1, 0}},
};

const int16_t HEX_MELEE_NEBS2[2][2][8][2] = {
    {
        {{-1, -1}, {0, -1}, {+1, -1}, {+1, 0}, {+1, +1}, {0, +1}, {-1, +1}, {-2, 0}},
        {{0, -1}, {+1, -1}, {+2, -1}, {+2, 0}, {+2, +1}, {+1, +1}, {0, +1}, {-1, 0}},
    },
    {
        {{-2, -1}, {-1, -1}, {0, -1}, {+1, 0}, {0, +1}, {-1, +1}, {-2, +1}, {-2, 0}},
        {{-1, -1}, {0, -1}, {+1, -1}, {+2, 0}, {+1, +1}, {0, +1}, {-1, +1}, {-1, 0}},
    },
};

const int16_t HEX_THROUGH_NEBS[2][MDIR_COUNT][2] = {
    {{+1, +1}, {0, 0}, {0, +1}, {+1, +1}, {-1, 0}, {+1, -1}, {0, -1}, {0, 0}, {+1, -1}, {0, -1}, {+1, 0}, {0, +1}},
    {{0, +1}, {0, 0}, {-1, +1}, {0, +1}, {-1, 0}, {0, -1}, {-1, -1}, {0, 0}, {0, -1}, {-1, -1}, {+1, 0}, {-1, +1}},
};

const MELEE_DIR HEX_NEB_DIR[6] = {MDIR_UPRIGHT, MDIR_RIGHT, MDIR_DOWNRIGHT, MDIR_UPLEFT, MDIR_LEFT, MDIR_DOWNLEFT};

uint8_t BattleCellsOrient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t facing) {
    const bool left = facing != 0;
    // d counts the columns ahead of the stack, so a negative d means the target is behind it.
    // Facing right from (5, 4) to (5, 5), d starts at 0, the half-cell rule makes it -1 and the
    // stack turns left.
    int32_t d = left ? x1 - x2 : x2 - x1;
    const bool evenFrom = (y1 & 1) == 0;
    const bool evenTo = (y2 & 1) == 0;
    // A cell of the other row at the same x lies half a cell left of an even-row cell
    // and half a cell right of an odd-row one: behind the stack in these two cases.
    if ((!left && evenFrom && !evenTo) || (left && !evenFrom && evenTo)) --d;
    const uint8_t own = left ? 1 : 0;
    return d < 0 ? uint8_t(1 - own) : own;
}

iPoint GetThroughHex(const iPoint& cell, uint16_t dir) {
    if (dir >= MDIR_COUNT || dir == MDIR_ABOVE || dir == MDIR_BELOW) return cInvalidPoint;
    const int16_t* d = HEX_THROUGH_NEBS[cell.y & 1][dir];
    return {cell.x + d[0], cell.y + d[1]};
}
