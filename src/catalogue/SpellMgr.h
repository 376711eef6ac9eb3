// The spell objects: exactly one per MAGIC_SPELL, built once per run from the spells'
// descriptor rows by the spell factory (CreateSpell).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "battle/Spell.h"
#include "core/Enums.h"
#include "core/WideString.h"

class iSpellMgr {
public:
    iSpellMgr() = default;
    iSpellMgr(const iSpellMgr&) = delete;
    iSpellMgr& operator=(const iSpellMgr&) = delete;
    ~iSpellMgr() { Cleanup(); }

    // One object per spell number from 0 to MSP_COUNT - 1, in order, so entry k is spell
    // k; a null answer stays as a null entry and keeps the positions of the others.
    // Runs once: a filled list is left as it is, with a warning.
    void InitSpells();
    // Deletes every object and empties the list.
    void Cleanup();

    // Null for a number outside the list and for a spell without an object.
    iBaseSpell* Spell(int spell) const;
    size_t Count() const { return m_spells.size(); }
    // The entries that hold an object.
    int BuiltCount() const;
    // One line for the start-up report: "spell objects: 46 of 46 built".
    iWideString Summary() const;

private:
    std::vector<std::unique_ptr<iBaseSpell>> m_spells;
};
