/*
 * Answers what a spell costs, whom it may hit and how strong its caster is, by combining rows of
 * SPELL_DESCRIPTORS with a hero's skills and a group's traits. The hero's skill in the spell's
 * school gives a school level, and that level picks the entry from which parameters, target mode
 * and target filter are read. The targeting calls narrow down step by step: caster to level, level
 * to filter, filter to a mask test, then the spell kind's own check. Ids and levels are
 * range-checked before they index the table. AddSpellToList finally records a timed effect on a
 * group.
 */
#include "battle/Spell.h"

#include <algorithm>

#include "battle/BattleGroup.h"
#include "battle/BattleMember.h"
#include "battle/BattleUnit.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "world/Hero.h"

namespace {

constexpr const char* kLogGroup = "vd";

// Logs the warning itself, so callers just return their fallback value.
bool ValidSpell(MAGIC_SPELL spell) {
    if (spell >= 0 && spell < MSP_COUNT) return true;
    LOG_WARN(kLogGroup, "spell %d has no descriptor", static_cast<int>(spell));
    return false;
}

}  // namespace

// Out of line so that the tables of the three bases live in one object file.
iBaseSpell::~iBaseSpell() = default;
iOverlandSpell::~iOverlandSpell() = default;
iCombatSpell::~iCombatSpell() = default;

iWideString iBaseSpell::Name() const {
    return gTextMgr.GetSpellName(m_spell);
}

iWideString iBaseSpell::Desc(MAGIC_SCHOOL_LEVEL level) const {
    return gTextMgr.GetSpellDesc(m_spell, level);
}

SPELL_CLASS iBaseSpell::Class() const {
    const SPELL_DESCRIPTOR* desc = Descriptor();
    return desc ? static_cast<SPELL_CLASS>(desc->spellClass) : SPC_COUNT;
}

SPELL_DISPOS iBaseSpell::Disposition() const {
    const SPELL_DESCRIPTOR* desc = Descriptor();
    return desc ? static_cast<SPELL_DISPOS>(desc->disposition) : SPD_NEUTRAL;
}

const SPELL_DESCRIPTOR* iBaseSpell::Descriptor() const {
    return ValidSpell(m_spell) ? &SPELL_DESCRIPTORS[m_spell] : nullptr;
}

const SPELL_LEVEL_DESC* iBaseSpell::LevelDesc(MAGIC_SCHOOL_LEVEL level) const {
    const SPELL_DESCRIPTOR* desc = Descriptor();
    if (!desc) return nullptr;
    if (level < MSL_NONE || level >= MSL_COUNT) {
        LOG_WARN(kLogGroup, "spell %d has no school level %d", static_cast<int>(m_spell), static_cast<int>(level));
        return nullptr;
    }
    // Points into the shared descriptor table, so the caller must not free it.
    return &desc->levels[level];
}

MAGIC_SCHOOL_LEVEL iBaseSpell::GetSchoolLevel(MAGIC_SPELL spell, const iHero* hero) {
    if (!hero || !ValidSpell(spell)) return MSL_NONE;
    const int32_t school = SPELL_DESCRIPTORS[spell].school;
    if (school < 0 || school >= MSCH_COUNT) {
        LOG_WARN(kLogGroup, "spell %d has no school %d", static_cast<int>(spell), static_cast<int>(school));
        return MSL_NONE;
    }
    // A skill above EXPERT has no descriptor entry of its own: it casts as an expert.
    const int32_t skill = hero->FurtSkill(static_cast<FURTHER_SKILLS>(FSK_MAG_AIR + school));
    return static_cast<MAGIC_SCHOOL_LEVEL>(std::clamp<int32_t>(skill, MSL_NONE, MSL_EXPERT));
}

uint8_t iBaseSpell::GetSpellCost(MAGIC_SPELL spell, const iHero* hero) {
    // Checked here as well as in the callee, so that a bad id logs one warning and not one from
    // each call below. Without a hero the level is NONE and the full cost applies.
    if (!ValidSpell(spell)) return 0;
    return GetSpellCostAt(spell, GetSchoolLevel(spell, hero));
}

uint8_t iBaseSpell::GetSpellCostAt(MAGIC_SPELL spell, MAGIC_SCHOOL_LEVEL level) {
    if (!ValidSpell(spell)) return 0;
    const SPELL_DESCRIPTOR& desc = SPELL_DESCRIPTORS[spell];
    int32_t cost = std::clamp<int32_t>(desc.cost, 0, 0xFF);
    if (level >= MSL_BASIC) {
        // The 1-based level; a cheap spell of a high level costs nothing rather than 255.
        const int32_t cut = std::clamp<int32_t>(desc.level, -1, 0xFF) + 1;
        cost = std::max(0, cost - cut);
    }
    return static_cast<uint8_t>(cost);
}

bool iOverlandSpell::CanCast(iHero* hero) {
    return hero != nullptr;
}

MAGIC_SCHOOL_LEVEL iCombatSpell::CasterLevel(const iBattleUnit_Hero* caster) const {
    return GetSchoolLevel(m_spell, caster ? caster->GetHero() : nullptr);
}

int32_t iBaseSpell::Param1(MAGIC_SCHOOL_LEVEL level) const {
    const SPELL_LEVEL_DESC* entry = LevelDesc(level);
    // A 0 may be a real table value or a missing entry; the caller cannot tell them apart.
    return entry ? entry->param1 : 0;
}

int32_t iBaseSpell::Param2(MAGIC_SCHOOL_LEVEL level) const {
    const SPELL_LEVEL_DESC* entry = LevelDesc(level);
    return entry ? entry->param2 : 0;
}

SPELL_TARGET_MODE iCombatSpell::TargetMode(MAGIC_SCHOOL_LEVEL level) const {
    const SPELL_LEVEL_DESC* entry = LevelDesc(level);
    return entry ? static_cast<SPELL_TARGET_MODE>(entry->targetMode) : STM_NONE;
}

bool iCombatSpell::CanCast(const iBattleUnit_Hero* caster, const iBattleGroup* group) const {
    if (!caster || !caster->Owner() || !group || !group->Member()) return false;
    // The caster is reduced to its side and school level here; the overloads below never look at
    // the hero again.
    return CanCastFor(*caster->Owner(), CasterLevel(caster), group);
}

bool iCombatSpell::CanCastFor(const iBattleMember& casterSide, MAGIC_SCHOOL_LEVEL level,
                              const iBattleGroup* group) const {
    return CanCastFor(casterSide, TargetFilter(level), group);
}

bool iCombatSpell::CanCastFor(const iBattleMember& casterSide, const iSpellTargetFilter& filter,
                              const iBattleGroup* group) const {
    if (!group || !group->Member()) return false;
    // Friendliness compares sides, not owning players. The kind's own check runs only once the
    // filter has let the group through.
    const bool friendly = casterSide.GetSide() == group->Member()->GetSide();
    return filter.Admits(*group, friendly) && AdmitsTarget(*group);
}

bool iCombatSpell::CanBeCastOn(const iBattleGroup* group, MAGIC_SCHOOL_LEVEL level, bool friendly) const {
    // Asks the descriptor's filter alone: AdmitsTarget is not consulted, so a yes here can still
    // be a no from CanCast.
    return group && TargetFilter(level).Admits(*group, friendly);
}

iSpellTargetFilter iCombatSpell::TargetFilter(MAGIC_SCHOOL_LEVEL level) const {
    iSpellTargetFilter filter;
    // Tests the ranges directly and so logs nothing; the filter returned keeps valid false and
    // admits no group.
    if (level < MSL_NONE || level >= MSL_COUNT || m_spell < 0 || m_spell >= MSP_COUNT) return filter;
    const SPELL_DESCRIPTOR& desc = SPELL_DESCRIPTORS[m_spell];
    filter.valid = true;
    filter.toDead = AffectsToDead();
    filter.target = desc.levels[level].targetType;
    // The shift needs the immunity perks to be consecutive bits in school order, starting with
    // air. A spell of no known school keeps 0, and no perk shields from it.
    if (desc.school >= 0 && desc.school < MSCH_COUNT) filter.immunity = CPERK_AIRMAGICIMM << desc.school;
    // Stored level 3 gives bit 8. The bound of 32 keeps the shift defined for a 32-bit value.
    if (desc.level >= 0 && desc.level < 32) filter.antimagic = 1u << desc.level;
    return filter;
}

// Each bit is a demand the filter has to meet, so one missing bit refuses the group. A living
// enemy shooter with neither perk asks for STT_ENEMY, STT_NORMAL and STT_SHOOTERS.
uint32_t iSpellTargetFilter::Needs(const iBattleGroup& group, bool friendly) {
    const uint32_t perks = group.Perks();
    const bool undead = (perks & CPERK_UNDEAD) != 0;
    const bool lifeless = (perks & CPERK_LIFELESS) != 0;
    uint32_t needs = friendly ? STT_FRIENDLY : STT_ENEMY;
    needs |= undead ? STT_UNDEAD : 0u;
    needs |= lifeless ? STT_LIFELESS : 0u;
    // STT_NORMAL is asked only of groups that are neither undead nor lifeless; a group that is
    // both needs both of those bits in the filter.
    needs |= undead || lifeless ? 0u : STT_NORMAL;
    needs |= group.Desc().shots != 0 ? STT_SHOOTERS : STT_TROOPS;
    needs |= group.IsAlive() ? 0u : kDeadNeed;
    return needs;
}

bool iSpellTargetFilter::Admits(const iBattleGroup& group, bool friendly) const {
    return AdmitsNeeds(Needs(group, friendly), group.Perks(), static_cast<uint32_t>(group.AntimagicMask()));
}

iCasterMagic CasterMagicOf(const iHero* hero, MAGIC_SPELL spell) {
    iCasterMagic magic;
    if (!hero) return magic;
    magic.power = hero->FurtSkill(FSK_POWER);
    magic.sorcery = hero->FurtSkill(FSK_SORCERY);
    magic.spellDamage = hero->FurtSkill(FSK_SPELLDMG);
    magic.level = iBaseSpell::GetSchoolLevel(spell, hero);
    // A spell outside the table gets school -1, which leaves sphere false; the skill values and
    // ability flags are still filled in.
    const int32_t school = spell >= 0 && spell < MSP_COUNT ? SPELL_DESCRIPTORS[spell].school : -1;
    magic.sphere =
        school >= 0 && school < MSCH_COUNT && hero->Artifacts().HasMagicSphere(static_cast<MAGIC_SCHOOL>(school));
    magic.raisesLife = hero->HasSpecFlag(SHF_ABILITY1);
    magic.raisesDamage = hero->HasSpecFlag(SHF_ABILITY3);
    return magic;
}

bool AddSpellToList(iBattleGroup* group, const iCombatSpell* spell, int32_t rounds, int32_t value) {
    if (!group || !spell) return false;
    for (iBattleGroup::iSpellEntry& entry : group->Spells()) {
        if (entry.spell && entry.spell->Id() == spell->Id()) {
            // The new rounds replace the old count even when shorter: 2 rounds cast over 5
            // remaining leave 2. The value passed in is ignored here, so whatever the first cast
            // stored is what the entry keeps.
            entry.duration = rounds;
            return false;
        }
    }
    group->AddSpell(spell, rounds, value);
    return true;
}
