// The fourteen spell kinds, one per SPELL_CLASS. A kind adds behaviour only, never
// state, and carries no type cookie of its own: it answers to its family's
// (iCombatSpell or iOverlandSpell), and a combat kind names its class to its base
// (Kind). A timed effect runs for the caster's POWER in rounds and is renewed, never
// stacked, by a second cast (AddSpellToList); its OnRemove takes back exactly what its
// Cast added.
#pragma once

#include <cstdint>

#include "battle/BattleMember.h"
#include "battle/Spell.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MapT.h"
#include "core/WideString.h"

class iCastle;

// SPELL_CLASS DAMAGE: POWER times the entry's damage, raised by SORCERY, the ability,
// SPELLDMG and a sphere, lowered by the target's resistance to the school.
class iSpell_Damage : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_DAMAGE;
    explicit iSpell_Damage(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;
    // "MSG_SPELL_DOES_DAMAGE" with the untargeted damage.
    iWideString ActionText(iHero* hero) const override;

    // The damage to the target; without a target, before its resistance and perks.
    // Never below 0.
    int32_t Damage(const iCasterMagic& caster, const iBattleGroup* target) const;
    // Damage in two steps, for a caller that weighs one cast on many targets: the
    // caster's amount before any target, then what a target takes of it.
    int64_t CasterDamage(const iCasterMagic& caster) const;
    int32_t DamageTo(int64_t casterDamage, const iBattleGroup* target) const;
    int32_t EstimateDamage(iHero* hero, const iBattleGroup* target) const;
    int32_t SpellBookDamage(iHero* hero) const { return EstimateDamage(hero, nullptr); }
};

// SPELL_CLASS FURTSKILL: the NONE entry's first parameter names the further skill, the
// caster level's second parameter is added to it.
class iSpell_FurtSkill : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_FURTSKILL;
    explicit iSpell_FurtSkill(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;
    void OnRemove(iBattleGroup* group, int32_t value) const override;
};

// SPELL_CLASS DISRAY: takes defence away for the rest of the battle; every cast adds
// its own entry, so the effect stacks.
class iSpell_DisRay : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_DISRAY;
    explicit iSpell_DisRay(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;
    void OnRemove(iBattleGroup* group, int32_t value) const override;
};

// SPELL_CLASS RESURRECT: brings back creatures, dead groups included.
class iSpell_Resurrect : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_RESURRECT;
    explicit iSpell_Resurrect(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;
    iWideString ActionText(iHero* hero) const override {
        (void)hero;
        return iWideString();
    }
    bool AffectsToDead() const override { return true; }

    int32_t HitPoints(const iCasterMagic& caster) const;
    int32_t EstimateHitPoints(iHero* hero) const;

protected:
    bool AdmitsTarget(const iBattleGroup& group) const override;
};

// SPELL_CLASS SUMMON: a new stack of the NONE entry's creature for the caster's side,
// placed on a free cell near its edge. The group it is cast on only carries the cast
// to the battle.
class iSpell_Summon : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_SUMMON;
    explicit iSpell_Summon(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;

    // CREAT_UNKNOWN, with a warning, for an entry that names no creature.
    CREATURE_TYPE CreatType() const;
    int32_t Quantity(const iCasterMagic& caster) const;
    int32_t EstimateQuant(iHero* hero) const;
};

// SPELL_CLASS BLESS: replaces its opposite spell and sets the group's damage mode.
class iSpell_Bless : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_BLESS;
    explicit iSpell_Bless(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;
    void OnRemove(iBattleGroup* group, int32_t value) const override;
};

// SPELL_CLASS BLIND: replaces its opposite spell; the group cannot act and strikes
// back with the entry's strength until the spell ends or the group is hurt.
class iSpell_Blind : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_BLIND;
    explicit iSpell_Blind(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;
    void OnRemove(iBattleGroup* group, int32_t value) const override;
};

// SPELL_CLASS EARTHQUAKE: aimed at the defender of a walled castle; the cast act
// damages the fortification, the spell itself does nothing.
class iSpell_Earthquake : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_EARTHQUAKE;
    explicit iSpell_Earthquake(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;

protected:
    bool AdmitsTarget(const iBattleGroup& group) const override;
};

// SPELL_CLASS DISPEL: ends every spell on the group.
class iSpell_Dispel : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_DISPEL;
    explicit iSpell_Dispel(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;

protected:
    bool AdmitsTarget(const iBattleGroup& group) const override;
};

// SPELL_CLASS CURE: ends the harmful spells and heals the wounded creature.
class iSpell_Cure : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_CURE;
    explicit iSpell_Cure(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;

    int32_t HitPoints(const iCasterMagic& caster) const;
    int32_t EstimateHitPoints(iHero* hero) const;

protected:
    bool AdmitsTarget(const iBattleGroup& group) const override;
};

// SPELL_CLASS TOWNPORTAL: takes the hero to a castle of its owner chosen on the map
// screen; the choice completes and charges the cast.
class iSpell_TownPortal : public iOverlandSpell {
public:
    using iOverlandSpell::iOverlandSpell;

    // A human player's cast asks the world screen for the castle choice; it never
    // completes the cast by itself.
    bool Cast(iHero* hero) override;
    // The chosen castle: the hero steps onto it, the teleport is shown and the cost is
    // charged. A castle of another owner, or one with a hero already inside, is
    // refused with an error (that hero would be lost from the map).
    bool FinishCast(iHero* hero, iCastle* castle) const;
};

// SPELL_CLASS ANTIMAGIC: ends every spell on the group and shields it from the spell
// levels of its entry's mask.
class iSpell_Antimagic : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_ANTIMAGIC;
    explicit iSpell_Antimagic(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;
    void OnRemove(iBattleGroup* group, int32_t value) const override;
};

// SPELL_CLASS PRAYER: raises attack, defence and speed together.
class iSpell_Prayer : public iCombatSpell {
public:
    static constexpr SPELL_CLASS kKind = SPC_PRAYER;
    explicit iSpell_Prayer(MAGIC_SPELL spell) : iCombatSpell(spell, kKind) {}

    bool Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const override;
    void OnRemove(iBattleGroup* group, int32_t value) const override;
};

// SPELL_CLASS VISION: a charm that lets the hero see foreign armies within the entry's
// radius until its next day.
class iSpell_Vision : public iOverlandSpell {
public:
    using iOverlandSpell::iOverlandSpell;

    bool Cast(iHero* hero) override;
    // The charm simply ends with the day.
    void OnRemove(iHero* hero, int32_t value) override {
        (void)hero;
        (void)value;
    }
};

// A free cell for a new stack of the side: the side's edge column first (one column
// in for a two-cell creature, whose tail lies on the edge side), then column by column
// toward the centre; among the free rows of the first column that has any, one drawn
// from the game generator. cInvalidPoint when no column has a free row, and at once
// when a two-cell creature's tail would meet an obstacle.
iPoint FindSummonCell(const iMapT<uint8_t>& passMap, iBattleMember::Side side, bool twoCells);
