// Per-surface and map-size tables: the movement costs filled by the move-cost file and
// the fixed surface bits and map side lengths.
#pragma once

#include <cstdint>

#include "core/Enums.h"

// Movement cost of a cell of each SURF_TYPE.
extern uint8_t SURF_MOVE_COST[SURF_COUNT];

// The bit of each SURF_TYPE in a surface mask.
extern const uint32_t SURF_TYPE_MASK[SURF_COUNT];

// Map side length in cells by map size code.
inline constexpr int MAP_SIZE_CODES = 4;
extern const int32_t MAP_SIZ_SIZE[MAP_SIZE_CODES];

// The movement costs back to zeros, as at program start.
void ResetMapDescriptors();
