/*
 * Defines the surface and map-size tables; the movement costs alone can change at run time, so
 * they alone have a reset, while masks and side lengths are constant.
 */
#include "core/MapDesc.h"

uint8_t SURF_MOVE_COST[SURF_COUNT];

const uint32_t SURF_TYPE_MASK[SURF_COUNT] = {
    1u << SURF_WATER,    1u << SURF_SAND,       1u << SURF_DIRT,   1u << SURF_GRASS, 1u << SURF_SWAMP,
    1u << SURF_LAVA,     1u << SURF_WASTELAND,  1u << SURF_DESERT, 1u << SURF_SNOW,  1u << SURF_NDESERT,
    1u << SURF_PAVEMENT, 1u << SURF_NWASTELAND, 1u << SURF_MUD,
};

const int32_t MAP_SIZ_SIZE[MAP_SIZE_CODES] = {32, 64, 128, 256};

void ResetMapDescriptors() {
    for (uint8_t& cost : SURF_MOVE_COST) cost = 0;
}
