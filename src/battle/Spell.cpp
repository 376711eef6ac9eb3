#include "battle/Spell.h"

// Out of line so that the tables of the three bases live in one object file.
iBaseSpell::~iBaseSpell() = default;
iOverlandSpell::~iOverlandSpell() = default;
iCombatSpell::~iCombatSpell() = default;
