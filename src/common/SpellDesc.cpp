/*
 * Holds the spell table and resets it row by row to default values.
 */
#include "common/SpellDesc.h"

SPELL_DESCRIPTOR SPELL_DESCRIPTORS[MSP_COUNT];

void ResetSpellDescriptors() {
    for (SPELL_DESCRIPTOR& row : SPELL_DESCRIPTORS) row = SPELL_DESCRIPTOR();
}
