// The spell table: one row per MAGIC_SPELL, filled by the spells file.
#pragma once

#include <cstdint>

#include "core/AudioArray.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"

// The parameters of a spell for one MAGIC_SCHOOL_LEVEL of its caster. The meaning of
// param1 and param2 depends on the spell's class.
struct SPELL_LEVEL_DESC {
    uint32_t targetType = 0;  // SPELL_TARGET_TYPE mask; all bits for a name not in the table
    int32_t targetMode = 0;   // SPELL_TARGET_MODE
    int16_t param1 = 0;
    int16_t param2 = 0;
};

struct SPELL_DESCRIPTOR {
    int32_t type = 0;         // SPELL_TYPE
    int32_t level = 0;        // counted from 0
    int32_t school = 0;       // MAGIC_SCHOOL
    int32_t spellClass = 0;   // SPELL_CLASS: the class the spell factory builds
    int32_t cost = 0;         // mana
    int32_t disposition = 0;  // SPELL_DISPOS
    SPELL_LEVEL_DESC levels[MSL_COUNT];
    int32_t animType = 0;  // SPELL_ANIMATION_TYPE; -1 = no animation
    int32_t frames = 0;
    iWideString sprite;
    iPoint offset4x;  // at the 4x scale
    AudioArray<iWideString> sounds;
};

extern SPELL_DESCRIPTOR SPELL_DESCRIPTORS[MSP_COUNT];

// Every row back to an empty row, as at program start.
void ResetSpellDescriptors();

// True for a row as it is at program start (nothing read into it).
bool IsEmptyRow(const SPELL_DESCRIPTOR& row);
