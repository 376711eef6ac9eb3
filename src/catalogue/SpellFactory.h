// The spell factory: the spell class of each SPELL_CLASS. The spell manager builds its
// one object per spell with it.
#pragma once

#include <memory>

#include "battle/Spell.h"
#include "core/Enums.h"

// A new object of the class named by the spell's descriptor row; null, silently, for a
// class outside the table, and null for a number that names no spell.
std::unique_ptr<iBaseSpell> CreateSpell(MAGIC_SPELL spell);
