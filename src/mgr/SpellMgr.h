// The spell objects: exactly one per MAGIC_SPELL, built once per run from the spells'
// descriptor rows by the spell factory of the battle layer (CreateSpell, in
// battle/SpellFactory.h). The catalogue holds the factory as a function so that it
// links without the battle layer.
#pragma once

#include <cstddef>
#include <vector>

#include "common/Enums.h"

class iBaseSpell;

class iSpellMgr {
public:
    // A new spell object for a spell number, or null for a class the factory does not know.
    using Factory = iBaseSpell* (*)(MAGIC_SPELL);

    iSpellMgr() = default;
    iSpellMgr(const iSpellMgr&) = delete;
    iSpellMgr& operator=(const iSpellMgr&) = delete;
    ~iSpellMgr() { Cleanup(); }

    // One object per spell number from 0 to MSP_COUNT - 1, in order, so entry k is spell
    // k; a null answer stays as a null entry and keeps the positions of the others.
    // Runs once: a filled list is left as it is, with a warning, and so is a null factory.
    void InitSpells(Factory factory);
    // Deletes every object and empties the list.
    void Cleanup();

    // Null for a number outside the list and for a spell without an object.
    iBaseSpell* Spell(int spell) const;
    size_t Count() const { return m_spells.size(); }

private:
    std::vector<iBaseSpell*> m_spells;
};
