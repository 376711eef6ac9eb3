// The fourteen spell kinds, one per SPELL_CLASS. A kind adds behaviour only, never
// state, and carries no type cookie of its own: it answers to its family's
// (iCombatSpell or iOverlandSpell).
#pragma once

#include "battle/Spell.h"

// SPELL_CLASS DAMAGE.
class iSpell_Damage : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS FURTSKILL.
class iSpell_FurtSkill : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS DISRAY.
class iSpell_DisRay : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS RESURRECT.
class iSpell_Resurrect : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS SUMMON.
class iSpell_Summon : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS BLESS.
class iSpell_Bless : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS BLIND.
class iSpell_Blind : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS EARTHQUAKE.
class iSpell_Earthquake : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS DISPEL.
class iSpell_Dispel : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS CURE.
class iSpell_Cure : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS TOWNPORTAL.
class iSpell_TownPortal : public iOverlandSpell {
public:
    using iOverlandSpell::iOverlandSpell;
};

// SPELL_CLASS ANTIMAGIC.
class iSpell_Antimagic : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS PRAYER.
class iSpell_Prayer : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
};

// SPELL_CLASS VISION.
class iSpell_Vision : public iOverlandSpell {
public:
    using iOverlandSpell::iOverlandSpell;
};
