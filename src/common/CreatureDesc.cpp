/*
 * Holds the creature table and resets it row by row to default values.
 */
#include "common/CreatureDesc.h"

CREAT_DESCRIPTOR CREAT_DESC[CREAT_COUNT];

void ResetCreatureDescriptors() {
    for (CREAT_DESCRIPTOR& row : CREAT_DESC) row = CREAT_DESCRIPTOR();
}
