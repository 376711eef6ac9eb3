/*
 * Holds the town-construction tables and resets them by assigning a default-made value to every
 * entry.
 */
#include "common/CastleDesc.h"

CTLCNST_DESCRIPTOR CTLCNSTS_DESC[CTLCNST_COUNT];
iWideString CTL_CONST_SPRITES[CTLT_COUNT][CTLCNST_COUNT];

void ResetCastleDescriptors() {
    for (CTLCNST_DESCRIPTOR& row : CTLCNSTS_DESC) row = CTLCNST_DESCRIPTOR();
    for (auto& row : CTL_CONST_SPRITES)
        for (iWideString& name : row) name = iWideString();
}
