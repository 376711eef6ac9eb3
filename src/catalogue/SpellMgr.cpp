/*
 * Keeps the spell objects in a vector indexed by spell number and owns them, so a pointer from
 * Spell is good only until Cleanup.
 */
#include "catalogue/SpellMgr.h"

#include "catalogue/SpellFactory.h"
#include "core/Log.h"

void iSpellMgr::InitSpells() {
    // A second run would append another full set behind the first; after Cleanup the list is empty
    // and can be built again.
    if (!m_spells.empty()) {
        LOG_WARN("resources_manager", "Spell objects already built (%d); left as they are",
                 static_cast<int>(m_spells.size()));
        return;
    }
    m_spells.reserve(MSP_COUNT);
    for (int spell = 0; spell < MSP_COUNT; ++spell) m_spells.push_back(CreateSpell(static_cast<MAGIC_SPELL>(spell)));
}

void iSpellMgr::Cleanup() {
    m_spells.clear();
}

iBaseSpell* iSpellMgr::Spell(int spell) const {
    return spell >= 0 && static_cast<size_t>(spell) < m_spells.size() ? m_spells[spell].get() : nullptr;
}

int iSpellMgr::BuiltCount() const {
    int built = 0;
    for (const std::unique_ptr<iBaseSpell>& spell : m_spells)
        if (spell) ++built;
    return built;
}

iWideString iSpellMgr::Summary() const {
    return iFormat("spell objects: %d of %d built", BuiltCount(), static_cast<int>(MSP_COUNT));
}
