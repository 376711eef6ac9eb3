// The spell objects: one per MAGIC_SPELL, built once by the spell factory from the
// spell's descriptor row. A spell holds nothing but its id; every number it uses
// comes from SPELL_DESCRIPTORS.
#pragma once

#include "core/Enums.h"
#include "core/TypeAware.h"

class iBaseSpell : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(iBaseSpell)

    explicit iBaseSpell(MAGIC_SPELL spell) : m_spell(spell) {}
    ~iBaseSpell() override;

    MAGIC_SPELL Id() const { return m_spell; }

protected:
    MAGIC_SPELL m_spell;
};

// Cast on a hero on the adventure map.
class iOverlandSpell : public iBaseSpell {
public:
    IMPLEMENT_TYPE_AWARE(iOverlandSpell)

    // Built with the base spell's constructor: an overland spell adds no state.
    using iBaseSpell::iBaseSpell;
    ~iOverlandSpell() override;
};

// Cast in battle on one creature group per call.
class iCombatSpell : public iBaseSpell {
public:
    IMPLEMENT_TYPE_AWARE(iCombatSpell)

    explicit iCombatSpell(MAGIC_SPELL spell) : iBaseSpell(spell) {}
    ~iCombatSpell() override;
};
