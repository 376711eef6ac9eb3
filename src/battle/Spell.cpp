#include "battle/Spell.h"

#include "battle/BattleGroup.h"
#include "core/CreatureDesc.h"
#include "core/SpellDesc.h"

// Out of line so that the tables of the three bases live in one object file.
iBaseSpell::~iBaseSpell() = default;
iOverlandSpell::~iOverlandSpell() = default;
iCombatSpell::~iCombatSpell() = default;

bool iCombatSpell::CanBeCastOn(const iBattleGroup* group, MAGIC_SCHOOL_LEVEL level, bool friendly) const {
    if (!group || level < MSL_NONE || level >= MSL_COUNT || m_spell < 0 || m_spell >= MSP_COUNT) return false;
    const SPELL_DESCRIPTOR& desc = SPELL_DESCRIPTORS[m_spell];
    const uint32_t target = desc.levels[level].targetType;
    if (!AffectsToDead() && !group->IsAlive()) return false;
    const uint32_t perks = group->Perks();
    if (desc.school >= 0 && desc.school < MSCH_COUNT && (perks & (CPERK_AIRMAGICIMM << desc.school)) != 0) return false;
    if (desc.level >= 0 && desc.level < 32 && (static_cast<uint32_t>(group->AntimagicMask()) >> desc.level) & 1u)
        return false;
    if (!(target & (friendly ? STT_FRIENDLY : STT_ENEMY))) return false;
    if ((perks & CPERK_UNDEAD) && !(target & STT_UNDEAD)) return false;
    if ((perks & CPERK_LIFELESS) && !(target & STT_LIFELESS)) return false;
    if (!(perks & (CPERK_UNDEAD | CPERK_LIFELESS)) && !(target & STT_NORMAL)) return false;
    const bool shooter = group->Desc().shots != 0;
    if (!shooter && !(target & STT_TROOPS)) return false;
    if (shooter && !(target & STT_SHOOTERS)) return false;
    return true;
}

bool AddSpellToList(iBattleGroup* group, const iCombatSpell* spell, int32_t rounds, int32_t value) {
    if (!group || !spell) return false;
    for (iBattleGroup::iSpellEntry& entry : group->Spells()) {
        if (entry.spell && entry.spell->Id() == spell->Id()) {
            entry.duration = rounds;
            return false;
        }
    }
    group->AddSpell(spell, rounds, value);
    return true;
}
