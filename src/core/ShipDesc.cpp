/*
 * Holds the ship table and puts its rows back to defaults.
 */
#include "core/ShipDesc.h"

SHIP_TYPE_DESCRIPTOR SHIP_TYPE_DESC[SHIP_TYPE_COUNT];

void ResetShipDescriptors() {
    for (SHIP_TYPE_DESCRIPTOR& row : SHIP_TYPE_DESC) row = SHIP_TYPE_DESCRIPTOR();
}
