/*
 * Holds the spell table, resets it and recognises a row still at its defaults.
 */
#include "core/SpellDesc.h"

SPELL_DESCRIPTOR SPELL_DESCRIPTORS[MSP_COUNT];

void ResetSpellDescriptors() {
    for (SPELL_DESCRIPTOR& row : SPELL_DESCRIPTORS) row = SPELL_DESCRIPTOR();
}

// A new descriptor field must be tested here too, or a row differing only in it counts as empty.
bool IsEmptyRow(const SPELL_DESCRIPTOR& r) {
    for (const SPELL_LEVEL_DESC& l : r.levels)
        if (l.targetType != 0 || l.targetMode != 0 || l.param1 != 0 || l.param2 != 0) return false;
    return r.type == 0 && r.level == 0 && r.school == 0 && r.spellClass == 0 && r.cost == 0 && r.disposition == 0 &&
           r.animType == 0 && r.frames == 0 && r.sprite.Empty() && r.offset4x == iPoint() && r.sounds.empty();
}
