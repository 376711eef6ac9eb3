// The description of a week that every week handler is given: whether it opens a
// month, its kind and the creature and number that some kinds name.
#pragma once

#include <cstdint>

#include "core/Enums.h"

struct iWeekDesc {
    enum Kind : int32_t {
        NORMAL = 0,
        PLAGUE = 1,
        CREATURE_PLUS = 2,
        CREATURE_DOUBLES = 3,
    };

    bool bNewMonth = false;
    int32_t wkType = NORMAL;
    // The creature of the creature weeks; CREAT_UNKNOWN for none.
    CREATURE_TYPE crType = CREAT_UNKNOWN;
    int32_t fparam = 0;
};
