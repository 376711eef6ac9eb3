// The spell factory: the spell class of each SPELL_CLASS. The spell manager of the
// catalogue is given this function to build its one object per spell.
#pragma once

#include "common/Enums.h"

class iBaseSpell;

// A new object of the class named by the spell's descriptor row, owned by the caller;
// null, silently, for a class outside the table, and null for a number that names no spell.
iBaseSpell* CreateSpell(MAGIC_SPELL spell);
