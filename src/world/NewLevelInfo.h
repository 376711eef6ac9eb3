// What a hero's next level brings: the primary skill that rises and the two secondary
// skills offered to learn or improve. The level-up dialog shows it and its callback
// carries a copy back to the hero.
#pragma once

#include <cstdint>

struct iNewLevelInfo {
    int32_t primary = -1;  // PRSKILL_TYPE, -1 for none
    int32_t first = -1;    // SECONDARY_SKILLS offered, -1 for none
    int32_t second = -1;
    bool operator==(const iNewLevelInfo&) const = default;
};
