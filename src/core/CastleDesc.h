// The town-construction tables, filled by the two castle-constructions files.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/MineralSet.h"
#include "core/WideString.h"

// A construction has at most this many prerequisites.
inline constexpr int CTLCNST_MAX_DEPENDS = 10;

// One prerequisite: the construction that must stand, in the castle types of the mask.
struct CTLCNST_DEPEND {
    int32_t onconstruction = 0;  // CTL_CONSTR; -1 = empty entry
    uint32_t forcastle = 0;      // bit t = CTL_TYPE t
};

struct CTLCNST_DESCRIPTOR {
    int32_t type = 0;  // CASTLE_CNST_TYPE
    iMineralSet cost;
    CTLCNST_DEPEND depends[CTLCNST_MAX_DEPENDS];
    uint16_t sizes = 0;    // bit s = CTL_SIZE s may have it
    uint16_t castles = 0;  // bit t = CTL_TYPE t may have it
    // What the kind is about: the creature of a dwelling, the base dwelling of an
    // upgrade, the level of a mage guild, the mineral of a mine, the further skill of
    // a skill building, the dwelling an enhancement serves.
    int32_t param1 = 0;
    int32_t param2 = 0;  // the kind's quantity or modifier
};

extern CTLCNST_DESCRIPTOR CTLCNSTS_DESC[CTLCNST_COUNT];

// Sprite name of each construction in a castle of each type (RANDOM included).
extern iWideString CTL_CONST_SPRITES[CTLT_COUNT][CTLCNST_COUNT];

// Both tables back to their empty rows, as at program start.
void ResetCastleDescriptors();

// True for a row as it is at program start (nothing read into it).
bool IsEmptyRow(const CTLCNST_DESCRIPTOR& row);
