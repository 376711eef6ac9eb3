// The battlefield's cells by index, row by row (y * BATTLE_FIELD_W + x), with their
// neighbours and the cells a two-cell stack covers, in tables made once. The floods and
// the reach rules run at every turn of every stack and index these instead of working
// out and bounds-testing coordinates. Off the field is OFF, one past the last cell, so
// that a table of the field's size plus one spare entry can be indexed without a test.
#pragma once

#include <cstdint>

#include "battle/BattleGeometry.h"
#include "core/Geometry.h"

class iBattleCells {
public:
    static constexpr int32_t COUNT = BATTLE_FIELD_W * BATTLE_FIELD_H;
    static constexpr uint8_t OFF = uint8_t(COUNT);

    // A two-cell stack's step from a head with a facing to the side's i-th neighbour,
    // which keeps the facing: the new head, its tail and the left one of the two, the
    // index of the pair; all OFF when either cell is off the field.
    struct PairStep {
        uint8_t head;
        uint8_t tail;
        uint8_t pair;
    };

    static const iBattleCells& Get();

    // OFF for a cell off the field.
    static constexpr uint8_t Index(const iPoint& cell) {
        return IsBattleCell(cell) ? uint8_t(cell.y * BATTLE_FIELD_W + cell.x) : OFF;
    }

    // The HEX_NEBS neighbours; OFF has only OFF around it.
    uint8_t neb[COUNT + 1][HEX_NEB_COUNT];
    // The tail of a two-cell stack whose head stands here, by facing; OFF for OFF.
    uint8_t tail[COUNT + 1][2];
    // By head, facing and the i-th neighbour of the facing's side (HEX_NEBS 3 * facing + i).
    PairStep pairStep[COUNT][2][3];

private:
    iBattleCells();
};
