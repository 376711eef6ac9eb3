// The spell objects: one per MAGIC_SPELL, built once by the spell factory from the
// spell's descriptor row. A spell holds nothing but its id; every number it uses
// comes from SPELL_DESCRIPTORS.
#pragma once

#include <cstdint>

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

class iBattleGroup;

// Cast in battle on one creature group per call.
class iCombatSpell : public iBaseSpell {
public:
    IMPLEMENT_TYPE_AWARE(iCombatSpell)

    explicit iCombatSpell(MAGIC_SPELL spell) : iBaseSpell(spell) {}
    ~iCombatSpell() override;

    // The target filter of the spell's descriptor at a school level: the dead, school
    // immunity, antimagic, side and creature kind. friendly: the group is on the
    // caster's side. A level outside the table fails.
    virtual bool CanBeCastOn(const iBattleGroup* group, MAGIC_SCHOOL_LEVEL level, bool friendly) const;
    // The group's entry of this spell ended; value is what the entry stored.
    virtual void OnRemove(iBattleGroup* group, int32_t value) const {
        (void)group;
        (void)value;
    }
    virtual bool AffectsToDead() const { return false; }
};

// Puts a timed effect on a group: an entry of the same spell only gets the new rounds
// (its value stays) and the answer is false; otherwise a new entry is appended and the
// answer is true, so effects never stack.
bool AddSpellToList(iBattleGroup* group, const iCombatSpell* spell, int32_t rounds, int32_t value);
