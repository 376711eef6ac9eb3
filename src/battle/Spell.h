// The spell objects: one per MAGIC_SPELL, built once by the spell factory from the
// spell's descriptor row. A spell holds nothing but its id; every number it uses
// comes from SPELL_DESCRIPTORS. Overland spells act on a hero on the adventure map,
// combat spells on one battle group per call. Here are the three family bases, the
// school level and mana cost of a spell for a hero, the caster's values the
// magnitudes read, and the timed-effect entry a spell puts on a group.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/TypeAware.h"
#include "core/WideString.h"

class iBattleGroup;
class iBattleMember;
class iBattleUnit_Hero;
class iHero;
struct SPELL_DESCRIPTOR;
struct SPELL_LEVEL_DESC;
struct iSpellTargetFilter;

class iBaseSpell : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(iBaseSpell)

    explicit iBaseSpell(MAGIC_SPELL spell) : m_spell(spell) {}
    ~iBaseSpell() override;

    MAGIC_SPELL Id() const { return m_spell; }
    // The descriptor's class and disposition; SPC_COUNT and SPD_NEUTRAL for a spell
    // outside the table.
    SPELL_CLASS Class() const;
    SPELL_DISPOS Disposition() const;
    // The localised name ("SPNAME_") and the description of one school level.
    iWideString Name() const;
    iWideString Desc(MAGIC_SCHOOL_LEVEL level) const;

    // The hero's further skill of the spell's school, kept within NONE .. EXPERT; NONE
    // without a hero. A spell or school outside the tables logs a warning and is NONE.
    static MAGIC_SCHOOL_LEVEL GetSchoolLevel(MAGIC_SPELL spell, const iHero* hero);
    // The descriptor's cost kept within 0 .. 255, lowered by the spell's 1-based level
    // from the BASIC school level on, never below 0. A spell outside the table logs a
    // warning and costs 0.
    static uint8_t GetSpellCost(MAGIC_SPELL spell, const iHero* hero);
    // The same cost for a caster whose school level the caller has (GetSchoolLevel).
    static uint8_t GetSpellCostAt(MAGIC_SPELL spell, MAGIC_SCHOOL_LEVEL level);

protected:
    // Null, with a warning, for an id outside the table.
    const SPELL_DESCRIPTOR* Descriptor() const;
    // The descriptor's entry of a school level; null, with a warning, for an id or a
    // level outside the tables.
    const SPELL_LEVEL_DESC* LevelDesc(MAGIC_SCHOOL_LEVEL level) const;
    // The first and second parameter of the entry of a school level; 0 for an entry
    // outside the table.
    int32_t Param1(MAGIC_SCHOOL_LEVEL level) const;
    int32_t Param2(MAGIC_SCHOOL_LEVEL level) const;

    MAGIC_SPELL m_spell;
};

// Cast on a hero on the adventure map. True from Cast means the cast is complete and
// the hero charges its cost.
class iOverlandSpell : public iBaseSpell {
public:
    IMPLEMENT_TYPE_AWARE(iOverlandSpell)

    // Built with the base spell's constructor: an overland spell adds no state.
    using iBaseSpell::iBaseSpell;
    ~iOverlandSpell() override;

    // Any hero may cast; no hero may not.
    virtual bool CanCast(iHero* hero);
    virtual bool Cast(iHero* hero) { return CanCast(hero); }
    // A charm the spell put on the hero has ended; value is what the charm stored.
    virtual void OnRemove(iHero* hero, int32_t value) {
        (void)hero;
        (void)value;
    }
};

// Cast in battle on one creature group per call. The operations are const: one
// object serves every battle.
class iCombatSpell : public iBaseSpell {
public:
    IMPLEMENT_TYPE_AWARE(iCombatSpell)

    explicit iCombatSpell(MAGIC_SPELL spell) : iBaseSpell(spell) {}
    ~iCombatSpell() override;

    // The class of the kind the object was built as (iSpell_Damage: SPC_DAMAGE),
    // SPC_COUNT for a plain combat spell: a caller that needs a kind's own operations
    // tells it without a cast through the type tables. Unlike Class, it never follows
    // a descriptor changed after the object was built.
    SPELL_CLASS Kind() const { return m_kind; }

    // The target filter at the caster hero's school level, the group being friendly
    // when its side is the caster's, then the kind's own checks (AdmitsTarget). False
    // without a caster, its side or the group.
    bool CanCast(const iBattleUnit_Hero* caster, const iBattleGroup* group) const;
    // CanCast for a caster side whose school level the caller took once
    // (GetSchoolLevel of the side's casting hero): callers that ask of many groups in
    // a row need not ask the hero again for each. False without the group or its side.
    bool CanCastFor(const iBattleMember& casterSide, MAGIC_SCHOOL_LEVEL level, const iBattleGroup* group) const;
    // The same with the level's filter taken once too (TargetFilter of that level).
    bool CanCastFor(const iBattleMember& casterSide, const iSpellTargetFilter& filter, const iBattleGroup* group) const;
    // The same with the group's needs taken once too (iSpellTargetFilter::Needs, its
    // Perks and AntimagicMask); the group has a side.
    inline bool CanCastForNeeds(const iSpellTargetFilter& filter, uint32_t needs, uint32_t perks,
                                uint32_t antimagicMask, const iBattleGroup& group) const;
    // The descriptor's target filter at a school level, for CanCastFor.
    iSpellTargetFilter TargetFilter(MAGIC_SCHOOL_LEVEL level) const;
    // The target filter of the spell's descriptor at a school level: the dead, school
    // immunity, antimagic, side and creature kind. friendly: the group is on the
    // caster's side. A level outside the table fails.
    virtual bool CanBeCastOn(const iBattleGroup* group, MAGIC_SCHOOL_LEVEL level, bool friendly) const;
    // The effect on one group. The base does nothing and succeeds; every kind calls it
    // first.
    virtual bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
        (void)caster;
        (void)group;
        return true;
    }
    // The group's entry of this spell ended; value is what the entry stored.
    virtual void OnRemove(iBattleGroup* group, int32_t value) const {
        (void)group;
        (void)value;
    }
    // The spell book's line about the spell's effect for the hero; empty for most.
    virtual iWideString ActionText(iHero* hero) const {
        (void)hero;
        return iWideString();
    }
    virtual bool AffectsToDead() const { return false; }

    // The target mode of a school level's entry; STM_NONE outside the tables.
    SPELL_TARGET_MODE TargetMode(MAGIC_SCHOOL_LEVEL level) const;

protected:
    // For a kind: its class.
    iCombatSpell(MAGIC_SPELL spell, SPELL_CLASS kind) : iBaseSpell(spell), m_kind(kind) {}

    // The caster's school level in the spell's school (NONE without a hero).
    MAGIC_SCHOOL_LEVEL CasterLevel(const iBattleUnit_Hero* caster) const;
    // What a kind asks of a target beyond the descriptor's filter; the group has a side.
    virtual bool AdmitsTarget(const iBattleGroup& group) const {
        (void)group;
        return true;
    }

private:
    SPELL_CLASS m_kind = SPC_COUNT;
};

// The spell as the kind T (a kind of Spells.h, with its kKind), null when it is another
// kind or none: what dynamic_cast answers, from the kind the object was built as.
template <class T>
const T* AsKind(const iCombatSpell* spell) {
    return spell && spell->Kind() == T::kKind ? static_cast<const T*>(spell) : nullptr;
}

// The target filter of a spell's descriptor at one school level, what CanBeCastOn
// reads of the tables, taken once for a caller that asks of many groups.
struct iSpellTargetFilter {
    bool valid = false;      // the spell and the level lie inside the tables
    bool toDead = false;     // the spell's AffectsToDead
    uint32_t target = 0;     // the level's STT_ bits
    uint32_t immunity = 0;   // the perk that shields from the spell's school; 0 for none
    uint32_t antimagic = 0;  // the bit of the spell's level in an antimagic mask; 0 for none

    // CanBeCastOn of the spell at the level.
    bool Admits(const iBattleGroup& group, bool friendly) const;

    // The same test as masks, for a caller that asks of many spells about the same
    // groups: what the group asks of a filter (Needs) is taken once, and every test
    // folds into one comparison instead of a chain of data-dependent branches.
    static constexpr uint32_t kDeadNeed = 0x80000000u;  // beside the STT_ bits: a dead group
    // The STT_ bits a filter must hold to take the group (its side, kind and whether
    // it shoots), with kDeadNeed for a dead group.
    static uint32_t Needs(const iBattleGroup& group, bool friendly);
    bool AdmitsNeeds(uint32_t needs, uint32_t perks, uint32_t antimagicMask) const {
        const uint32_t allowed = (target & ~kDeadNeed) | (toDead ? kDeadNeed : 0u);
        const uint32_t refused = (needs & ~allowed) | (perks & immunity) | (antimagicMask & antimagic);
        return valid & (refused == 0);
    }
};

// What a spell's magnitude reads of its caster hero.
struct iCasterMagic {
    int32_t power = 0;
    int32_t sorcery = 0;
    int32_t spellDamage = 0;    // SPELLDMG, percent
    bool sphere = false;        // a magic sphere of the spell's school is worn
    bool raisesLife = false;    // ability 1: resurrection and summoning raised by half
    bool raisesDamage = false;  // ability 3: spell damage raised by half
    MAGIC_SCHOOL_LEVEL level = MSL_NONE;
};

// The caster values of a hero for a spell; all zero and NONE without a hero.
iCasterMagic CasterMagicOf(const iHero* hero, MAGIC_SPELL spell);

// Puts a timed effect on a group: an entry of the same spell only gets the new rounds
// (its value stays) and the answer is false; otherwise a new entry is appended and the
// answer is true, so effects never stack.
bool AddSpellToList(iBattleGroup* group, const iCombatSpell* spell, int32_t rounds, int32_t value);

bool iCombatSpell::CanCastForNeeds(const iSpellTargetFilter& filter, uint32_t needs, uint32_t perks,
                                   uint32_t antimagicMask, const iBattleGroup& group) const {
    return filter.AdmitsNeeds(needs, perks, antimagicMask) && AdmitsTarget(group);
}
