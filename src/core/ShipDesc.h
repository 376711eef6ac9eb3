// The ship kinds, filled by the ships file.
#pragma once

#include "core/Enums.h"
#include "core/MineralSet.h"
#include "core/WideString.h"

struct SHIP_TYPE_DESCRIPTOR {
    iMineralSet cost;
    iWideString id;  // maps and saves name a ship's kind by it, case included
};

extern SHIP_TYPE_DESCRIPTOR SHIP_TYPE_DESC[SHIP_TYPE_COUNT];

// Both rows back to an empty id and a cost of nothing, as at program start.
void ResetShipDescriptors();
