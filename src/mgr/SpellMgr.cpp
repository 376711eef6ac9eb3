#include "mgr/SpellMgr.h"

// The spell classes' declarations, for their TypeAware base only: the objects are
// freed through it, whose tables are inline, so this library needs no battle code.
#include "battle/Spell.h"
#include "common/Log.h"

void iSpellMgr::InitSpells(Factory factory) {
    if (!factory) {
        LOG_ERROR("resources_manager", "Spell objects not built: no spell factory");
        return;
    }
    if (!m_spells.empty()) {
        LOG_WARN("resources_manager", "Spell objects already built (%d); left as they are",
                 static_cast<int>(m_spells.size()));
        return;
    }
    m_spells.reserve(MSP_COUNT);
    for (int spell = 0; spell < MSP_COUNT; ++spell) m_spells.push_back(factory(static_cast<MAGIC_SPELL>(spell)));
}

void iSpellMgr::Cleanup() {
    for (iBaseSpell* spell : m_spells) delete static_cast<TypeAware*>(spell);
    m_spells.clear();
}

iBaseSpell* iSpellMgr::Spell(int spell) const {
    return spell >= 0 && static_cast<size_t>(spell) < m_spells.size() ? m_spells[spell] : nullptr;
}
