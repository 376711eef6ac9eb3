// How strong a spell is: damage with its raises and the target's resistance and
// quartering, hit points healed and raised, creatures summoned, and the spell book's
// line about the damage.
#include <gtest/gtest.h>

#include "battle/SpellTestBed.h"
#include "battle/Spells.h"

namespace {

using testing_support::CreatureStats;
using testing_support::SetCreature;
using testing_support::SetSkill;
using testing_support::SetSpell;
using testing_support::SpellTestBed;

// The tests share one fire damage row, written into the global SPELL_DESCRIPTORS table; a test
// that needs other numbers writes its own row first.
class SpellMagnitudeTest : public SpellTestBed {
protected:
    void SetUp() override {
        SpellTestBed::SetUp();
        // Damage per POWER 3, 4, 5, 6 by school level.
        SetSpell(MSP_FIREBALL, {.cls = SPC_DAMAGE, .school = MSCH_FIRE, .p1 = {3, 4, 5, 6}});
    }
};

struct DamageCase {
    const char* name;
    iCasterMagic caster;
    bool target;
    int resist = 0;  // RES_FIRE of the target
    uint32_t perks = 0;
    int expected = 0;
};

// Raises are percentages and truncate: 15 with 10 percent sorcery is 16. Sphere and spell damage
// are summed before they apply, so 30 with 50 and 10 percent gives 48, not 49. In the row with
// everything, 30 grows to 33 by sorcery, to 49 by the ability and to 83 by the joint 70 percent;
// taking the ability last would give 84.
TEST_F(SpellMagnitudeTest, DamageTable) {
    // On the target's side the resisted part truncates: half of 15 takes off 7 and leaves 8, 10
    // percent of 21 takes off 2 and leaves 19. A resistance of -20 takes off -3, hence 18.
    // Quartering has a floor of 1, reached both by 3 / 4 and by a fully resisted hit.
    const DamageCase cases[] = {
        {"power times damage", {.power = 5}, false, 0, 0, 15},
        {"advanced entry", {.power = 5, .level = MSL_ADVANCED}, false, 0, 0, 25},
        {"expert entry", {.power = 2, .level = MSL_EXPERT}, false, 0, 0, 12},
        {"sorcery", {.power = 5, .sorcery = 20}, false, 0, 0, 18},
        {"sorcery truncates", {.power = 5, .sorcery = 10}, false, 0, 0, 16},
        {"ability 3", {.power = 5, .raisesDamage = true}, false, 0, 0, 22},
        {"spell damage", {.power = 10, .spellDamage = 10}, false, 0, 0, 33},
        {"sphere", {.power = 10, .sphere = true}, false, 0, 0, 45},
        {"sphere and spell damage", {.power = 10, .spellDamage = 10, .sphere = true}, false, 0, 0, 48},
        {"everything, in order",
         {.power = 10, .sorcery = 10, .spellDamage = 20, .sphere = true, .raisesDamage = true},
         false,
         0,
         0,
         83},
        {"target without resistance", {.power = 5}, true, 0, 0, 15},
        {"half resisted, odd damage rounds up", {.power = 5}, true, 50, 0, 8},
        {"resistance truncates toward zero", {.power = 7}, true, 10, 0, 19},
        {"fully resisted", {.power = 5}, true, 100, 0, 0},
        {"more than fully resisted leaves nothing", {.power = 5}, true, 150, 0, 0},
        {"weakness adds", {.power = 5}, true, -20, 0, 18},
        {"quartered, base 3", {.power = 1}, true, 0, CPERK_QUARTERDMG, 1},
        {"quartered, base 12", {.power = 4}, true, 0, CPERK_QUARTERDMG, 3},
        {"quartered, fully resisted", {.power = 5}, true, 100, CPERK_QUARTERDMG, 1},
        {"quartered, no target", {.power = 4}, false, 0, CPERK_QUARTERDMG, 12},
        {"resistance ignored without a target", {.power = 5}, false, 50, 0, 15},
        {"no power", {}, true, 0, 0, 0},
    };
    iSpell_Damage spell(MSP_FIREBALL);
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetCreature(CREAT_ORC, {.perks = c.perks});
        auto group = Make(CREAT_ORC, 3, &sideB);
        group->FurtSkills()[FSK_RES_FIRE] = c.resist;
        // Resistance to other schools never counts.
        group->FurtSkills()[FSK_RES_WATER] = 80;
        EXPECT_EQ(spell.Damage(c.caster, c.target ? group.get() : nullptr), c.expected);
    }
}

TEST_F(SpellMagnitudeTest, EachSchoolMeetsItsOwnResistance) {
    // Indexed by school number, so the order has to follow MAGIC_SCHOOL.
    const FURTHER_SKILLS resist[] = {FSK_RES_AIR, FSK_RES_EARTH, FSK_RES_FIRE, FSK_RES_WATER};
    SetCreature(CREAT_ORC, {});
    auto group = Make(CREAT_ORC, 3, &sideB);
    for (int school = 0; school < MSCH_COUNT; ++school) {
        SetSpell(MSP_LIGHTNINGBOLT, {.cls = SPC_DAMAGE, .school = static_cast<MAGIC_SCHOOL>(school), .p1 = {10}});
        // The group is reused, so the other resistances go back to 0 on each pass. The right one
        // halves 2 * 10 to 10; reading another would leave 20.
        for (int other = 0; other < MSCH_COUNT; ++other) group->FurtSkills()[resist[other]] = other == school ? 50 : 0;
        EXPECT_EQ(iSpell_Damage(MSP_LIGHTNINGBOLT).Damage({.power = 2}, group.get()), 10) << school;
    }
}

// The skills pile up on one hero: 6 * 3 is 18, fire level 2 picks entry 5 for 30, sorcery makes 45
// and spell damage 54. The group has the quartering perk, so its estimate is 54 / 4, cut to 13.
TEST_F(SpellMagnitudeTest, HeroEstimatesReadPowerSorcerySpellDamageAndSchoolLevel) {
    SetCreature(CREAT_ORC, {.perks = CPERK_QUARTERDMG});
    auto group = Make(CREAT_ORC, 3, &sideB);
    iSpell_Damage spell(MSP_FIREBALL);
    SetSkill(heroA, FSK_POWER, 6);
    EXPECT_EQ(spell.EstimateDamage(&heroA, nullptr), 18);
    SetSkill(heroA, FSK_MAG_FIRE, 2);
    EXPECT_EQ(spell.EstimateDamage(&heroA, nullptr), 30);
    SetSkill(heroA, FSK_SORCERY, 50);
    EXPECT_EQ(spell.EstimateDamage(&heroA, nullptr), 45);
    SetSkill(heroA, FSK_SPELLDMG, 20);
    EXPECT_EQ(spell.EstimateDamage(&heroA, nullptr), 54);
    EXPECT_EQ(spell.SpellBookDamage(&heroA), 54);
    EXPECT_EQ(spell.EstimateDamage(&heroA, group.get()), 13);
    EXPECT_EQ(spell.EstimateDamage(nullptr, nullptr), 0);
}

TEST_F(SpellMagnitudeTest, CasterValuesOfAHero) {
    SetSkill(heroA, FSK_POWER, 4);
    SetSkill(heroA, FSK_SORCERY, 15);
    SetSkill(heroA, FSK_SPELLDMG, 25);
    // A skill of 5 lies beyond the four school levels; it must stop at MSL_EXPERT, because the
    // level selects one of a row's four entries.
    SetSkill(heroA, FSK_MAG_FIRE, 5);
    const iCasterMagic magic = CasterMagicOf(&heroA, MSP_FIREBALL);
    EXPECT_EQ(magic.power, 4);
    EXPECT_EQ(magic.sorcery, 15);
    EXPECT_EQ(magic.spellDamage, 25);
    EXPECT_EQ(magic.level, MSL_EXPERT);
    EXPECT_FALSE(magic.sphere);
    EXPECT_FALSE(magic.raisesLife);
    EXPECT_FALSE(magic.raisesDamage);
    const iCasterMagic none = CasterMagicOf(nullptr, MSP_FIREBALL);
    EXPECT_EQ(none.power, 0);
    EXPECT_EQ(none.level, MSL_NONE);
}

struct LifeCase {
    const char* name;
    iCasterMagic caster;
    int resurrect;
    int cure;
    int summon;
};

// Sorcery raises all three amounts, raisesLife only resurrection and summoning. In the row that
// halves down, BASIC gives 1 * 20 hit points, 30 with sorcery and 45 with the ability, while 3
// creatures raised by half twice end at 6.
TEST_F(SpellMagnitudeTest, HealingRaisingAndSummoningTable) {
    // Hit points per POWER 10, 20, 30, 40; creatures per POWER 2, 3, 4, 5.
    SetSpell(MSP_RESURRECT, {.cls = SPC_RESURRECT, .p1 = {10, 20, 30, 40}});
    SetSpell(MSP_CURE, {.cls = SPC_CURE, .p1 = {10, 20, 30, 40}});
    SetSpell(MSP_AIRELEMENTAL, {.cls = SPC_SUMMON, .p1 = {CREAT_GOBLIN}, .p2 = {2, 3, 4, 5}});
    const LifeCase cases[] = {
        {"power only", {.power = 3}, 30, 30, 6},
        {"expert", {.power = 3, .level = MSL_EXPERT}, 120, 120, 15},
        {"sorcery", {.power = 3, .sorcery = 50}, 45, 45, 9},
        {"sorcery truncates", {.power = 3, .sorcery = 10}, 33, 33, 6},
        {"ability 1 raises resurrection and summoning, not cure", {.power = 3, .raisesLife = true}, 45, 30, 9},
        {"ability 1 halves down", {.power = 1, .sorcery = 50, .raisesLife = true, .level = MSL_BASIC}, 45, 30, 6},
        {"ability 3 raises none of them", {.power = 3, .raisesDamage = true}, 30, 30, 6},
        {"spell damage and sphere raise none of them", {.power = 3, .spellDamage = 40, .sphere = true}, 30, 30, 6},
        {"no power", {}, 0, 0, 0},
        {"negative power", {.power = -2}, 0, 0, 0},
    };
    const iSpell_Resurrect resurrect(MSP_RESURRECT);
    const iSpell_Cure cure(MSP_CURE);
    const iSpell_Summon summon(MSP_AIRELEMENTAL);
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resurrect.HitPoints(c.caster), c.resurrect);
        EXPECT_EQ(cure.HitPoints(c.caster), c.cure);
        EXPECT_EQ(summon.Quantity(c.caster), c.summon);
    }
    // The three rows keep the default school, fire, so FSK_MAG_FIRE sets the level for all of
    // them: 3 * 20 rises to 90 hit points, and 3 * 3 creatures to 13, the half cut off.
    SetSkill(heroA, FSK_POWER, 3);
    SetSkill(heroA, FSK_SORCERY, 50);
    SetSkill(heroA, FSK_MAG_FIRE, 1);
    EXPECT_EQ(resurrect.EstimateHitPoints(&heroA), 90);
    EXPECT_EQ(cure.EstimateHitPoints(&heroA), 90);
    EXPECT_EQ(summon.EstimateQuant(&heroA), 13);
    // The creature comes from the first param1 entry, whatever the caster's level; the other three
    // entries of this row are 0.
    EXPECT_EQ(summon.CreatType(), CREAT_GOBLIN);
}

TEST_F(SpellMagnitudeTest, HugeNumbersSaturateInsteadOfWrapping) {
    // 30000 still fits the 16-bit param1 that SetSpell writes. Times the power it is 6 * 10^13,
    // and sorcery doubles that, far beyond what an int32 holds.
    SetSpell(MSP_FIREBALL, {.cls = SPC_DAMAGE, .p1 = {30000}});
    EXPECT_EQ(iSpell_Damage(MSP_FIREBALL).Damage({.power = 2000000000, .sorcery = 100}, nullptr), INT32_MAX);
}

TEST_F(SpellMagnitudeTest, OnlyTheDamageKindHasAnActionText) {
    SetSkill(heroA, FSK_POWER, 4);
    EXPECT_EQ(iSpell_Damage(MSP_FIREBALL).ActionText(&heroA).toUTF().Std(), "Does 12 damage");
    SetSpell(MSP_RESURRECT, {.cls = SPC_RESURRECT, .p1 = {10, 20, 30, 40}});
    EXPECT_TRUE(iSpell_Resurrect(MSP_RESURRECT).ActionText(&heroA).Empty());
    EXPECT_TRUE(iSpell_Prayer(MSP_PRAYER).ActionText(&heroA).Empty());
    // The row of MSP_FIREBALL is still a damage row here, so the text depends on the object's
    // class and not on the table.
    EXPECT_TRUE(iCombatSpell(MSP_FIREBALL).ActionText(&heroA).Empty());
}

}  // namespace
