/*
 * Holds the town-construction tables, resets them to default values and tells whether a row still
 * has them.
 */
#include "core/CastleDesc.h"

CTLCNST_DESCRIPTOR CTLCNSTS_DESC[CTLCNST_COUNT];
iWideString CTL_CONST_SPRITES[CTLT_COUNT][CTLCNST_COUNT];

void ResetCastleDescriptors() {
    for (CTLCNST_DESCRIPTOR& row : CTLCNSTS_DESC) row = CTLCNST_DESCRIPTOR();
    for (auto& row : CTL_CONST_SPRITES)
        for (iWideString& name : row) name = iWideString();
}

bool IsEmptyRow(const CTLCNST_DESCRIPTOR& r) {
    // An entry marked empty with -1 also counts as read, since only zeros match the state at
    // program start.
    for (const CTLCNST_DEPEND& d : r.depends)
        if (d.onconstruction != 0 || d.forcastle != 0) return false;
    return r.type == 0 && r.cost.IsZero() && r.sizes == 0 && r.castles == 0 && r.param1 == 0 && r.param2 == 0;
}
