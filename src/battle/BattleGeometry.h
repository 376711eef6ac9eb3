// The hex battlefield: 11 columns (x 0..10, left to right) by 9 rows (y 0..8, top to
// bottom), even rows drawn half a cell further right than odd rows. This header holds
// what every battle rule shares about it: the neighbour tables, the twelve melee
// directions, the pass-map cell kinds, the step codes of distance maps, the range
// measure and the facing rule.
//
// A stack faces right (0) or left (1). A two-cell stack lies on one row: its head is
// its position and its tail lies at head x + TAIL_OFFSET[facing].
#pragma once

#include <cstdint>

#include "core/Geometry.h"

inline constexpr int32_t BATTLE_FIELD_W = 11;
inline constexpr int32_t BATTLE_FIELD_H = 9;

// Unsigned compares, so negative coordinates fall outside as well.
constexpr bool IsBattleCell(int32_t x, int32_t y) {
    return uint32_t(x) < uint32_t(BATTLE_FIELD_W) && uint32_t(y) < uint32_t(BATTLE_FIELD_H);
}
constexpr bool IsBattleCell(const iPoint& cell) {
    return IsBattleCell(cell.x, cell.y);
}

// Where an attacker stands relative to the attacked cell T, and so how it faces. The
// odd directions name the positions that touch both cells of a two-cell target (3, 5,
// 9, 11) or let a two-cell attacker lie over the two cells above or below T (1, 7).
enum MELEE_DIR : int32_t {
    MDIR_INVALID = -1,
    MDIR_UPLEFT = 0,         // up-left of T, facing right
    MDIR_ABOVE = 1,          // a two-cell attacker over the two cells above T
    MDIR_UPRIGHT = 2,        // up-right of T, facing left
    MDIR_UPRIGHT_MID = 3,    // T the left cell of a two-cell target: the cell above both
    MDIR_RIGHT = 4,          // right of T, facing left
    MDIR_DOWNRIGHT_MID = 5,  // T the left cell of a two-cell target: the cell below both
    MDIR_DOWNRIGHT = 6,      // down-right of T, facing left
    MDIR_BELOW = 7,          // a two-cell attacker over the two cells below T
    MDIR_DOWNLEFT = 8,       // down-left of T, facing right
    MDIR_DOWNLEFT_MID = 9,   // T the right cell of a two-cell target: the cell below both
    MDIR_LEFT = 10,          // left of T, facing right
    MDIR_UPLEFT_MID = 11,    // T the right cell of a two-cell target: the cell above both
    MDIR_COUNT = 12,
};

// The low seven bits of a battle pass-map cell; bit 0x80 marks the cells the stack
// whose map it is may end its move on.
enum BATTLE_PASS : uint8_t {
    BPASS_BLOCKED = 0,  // obstacle, standing wall or tower, closed gate
    BPASS_MOAT = 1,     // a walker that enters it stops there
    BPASS_FREE = 2,
    BPASS_GATE = 3,    // gate cell open for this stack
    BPASS_FRIEND = 4,  // another stack of the same side
    BPASS_ENEMY = 5,   // an enemy stack; any living stack in the field-wide map
};
inline constexpr uint8_t BPASS_KIND_MASK = 0x7F;
inline constexpr uint8_t BPASS_REACHABLE = 0x80;

constexpr uint8_t PassKind(uint8_t cell) {
    return cell & BPASS_KIND_MASK;
}
// A stack may stand on moat, free and open gate cells.
constexpr bool IsStandable(uint8_t cell) {
    const uint8_t kind = PassKind(cell);
    return kind == BPASS_MOAT || kind == BPASS_FREE || kind == BPASS_GATE;
}

// Tail x offset of a two-cell stack by facing: a right-facing stack has its tail on the left.
extern const int16_t TAIL_OFFSET[2];
// (dx, dy) [y & 1][k]: 0 up-right, 1 right, 2 down-right, 3 up-left, 4 left, 5 down-left.
extern const int16_t HEX_NEBS[2][6][2];
// (dx, dy) [y & 1][k]: the six neighbours clockwise from up-left, the positions of the
// melee directions 0, 2, 4, 6, 8, 10.
extern const int16_t HEX_MELEE_NEBS1[2][6][2];
// (dx, dy) [y & 1 of the head][facing][k]: from the head of a two-cell stack to its eight
// neighbours, clockwise from the cell above-left of its left cell; 1 touches both cells
// from above, 5 from below.
extern const int16_t HEX_MELEE_NEBS2[2][2][8][2];
// (dx, dy) [y & 1 of T][MELEE_DIR]: from an attacked cell to the cell behind it as the
// attacker sees it; (0, 0) for directions 1 and 7.
extern const int16_t HEX_THROUGH_NEBS[2][MDIR_COUNT][2];
// The even melee direction that each HEX_NEBS index stands for.
extern const MELEE_DIR HEX_NEB_DIR[6];

inline constexpr uint32_t HEX_NEB_COUNT = 6;

// The neighbour of a cell by HEX_NEBS index (the result may lie off the field);
// cInvalidPoint for an index past the table.
inline iPoint HexNeb(const iPoint& cell, uint32_t index) {
    if (index >= HEX_NEB_COUNT) return cInvalidPoint;
    const int16_t* d = HEX_NEBS[cell.y & 1][index];
    return {cell.x + d[0], cell.y + d[1]};
}

// Step codes of distance maps: bit 0 is the side of the step (0 to a right-side
// neighbour, HEX_NEBS 0-2; 1 to a left-side one, 3-5), bits 1-2 hold 2 - i for the
// neighbour i within that side (2 upward, 1 level, 0 downward). Only codes up to 5 name
// a step.
inline constexpr uint8_t STEP_CODE_LIMIT = 6;
constexpr uint8_t MakeStepCode(uint32_t side, uint32_t i) {
    return uint8_t(((2 - i) << 1) | (side & 1));
}
// The cell a step of the code came from: cell + HEX_NEBS[y & 1][(side ^ 1) * 3 + (code >> 1)].
// False, with the result untouched, for a code that names no step. Inline, as the walks
// along a distance map take one a step.
inline bool StepOrigin(const iPoint& cell, uint8_t code, iPoint& origin) {
    if (code >= STEP_CODE_LIMIT) return false;
    origin = HexNeb(cell, ((code & 1u) ^ 1u) * 3u + (code >> 1));
    return true;
}

// The range measure of shot penalties and the battle AI's shot values. It treats odd
// rows as the shifted ones, so across rows it may differ by one from the step count.
inline int32_t BattleCellsDelta(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t a = (x2 - y2 / 2) - (x1 - y1 / 2);
    const int32_t b = (x2 + (y2 + 1) / 2) - (x1 + (y1 + 1) / 2);
    const int32_t absA = a < 0 ? -a : a;
    const int32_t absB = b < 0 ? -b : b;
    // The same sign (or a zero) takes the larger, opposite signs the sum: selected, not
    // branched on, as the AI measures every target it values.
    const bool opposite = (a > 0 && b < 0) || (a < 0 && b > 0);
    return opposite ? absA + absB : (absA > absB ? absA : absB);
}

// The facing a stack at (x1, y1) with the given facing must take to face (x2, y2); a
// target on its own column and row keeps the facing. Any non-zero facing is left.
uint8_t BattleCellsOrient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t facing);
inline uint8_t BattleCellsOrient(const iPoint& from, const iPoint& to, uint8_t facing) {
    return BattleCellsOrient(from.x, from.y, to.x, to.y, facing);
}

// The cell behind an attacked cell for strikes that reach two cells in a line (the
// result may lie off the field); cInvalidPoint for directions 1 and 7 and for a value
// that names no direction.
iPoint GetThroughHex(const iPoint& cell, uint16_t dir);
