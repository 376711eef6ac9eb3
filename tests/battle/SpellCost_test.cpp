// A spell's school level and mana cost for a hero, its texts, and the checks on spell
// and school numbers that come from the data.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/SpellTestBed.h"
#include "battle/Spells.h"
#include "support/LogCapture.h"

namespace {

using testing_support::SetSkill;
using testing_support::SetSpell;
using testing_support::SpellTestBed;

// These cases write descriptor rows and hero skills, then check what the spell code derives from
// them. The hero's skill in the spell's school becomes a school level, and that level decides
// whether the mana cost is reduced. The later cases read texts, class, disposition and target mode
// through spell objects. Numbers outside the tables must give a neutral result and a warning.
class SpellCostTest : public SpellTestBed {};

TEST_F(SpellCostTest, SchoolLevelIsTheSchoolsSkillKeptWithinNoneToExpert) {
    // Skills are clamped at both ends: 90 gives expert and -2 gives none. In the first row heroA
    // still gets skill 3, so only the null hero explains the result of none.
    const struct {
        const char* name;
        bool hero;
        int skill;
        MAGIC_SCHOOL_LEVEL level;
    } cases[] = {
        {"no hero", false, 3, MSL_NONE},
        {"none", true, 0, MSL_NONE},
        {"basic", true, 1, MSL_BASIC},
        {"advanced", true, 2, MSL_ADVANCED},
        {"expert", true, 3, MSL_EXPERT},
        {"above expert", true, 4, MSL_EXPERT},
        {"far above expert", true, 90, MSL_EXPERT},
        {"below none", true, -2, MSL_NONE},
    };
    SetSpell(MSP_FIREBALL, {.school = MSCH_FIRE});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSkill(heroA, FSK_MAG_FIRE, c.skill);
        // Another school's skill never counts.
        SetSkill(heroA, FSK_MAG_WATER, 3);
        EXPECT_EQ(iBaseSpell::GetSchoolLevel(MSP_FIREBALL, c.hero ? &heroA : nullptr), c.level);
    }
}

TEST_F(SpellCostTest, EachSchoolReadsItsOwnSkill) {
    // Indexed by school number below, so the order must follow the MAGIC_SCHOOL values, with one
    // entry for each school.
    const FURTHER_SKILLS skills[] = {FSK_MAG_AIR, FSK_MAG_EARTH, FSK_MAG_FIRE, FSK_MAG_WATER};
    for (int school = 0; school < MSCH_COUNT; ++school) {
        SetSpell(MSP_CURE, {.school = static_cast<MAGIC_SCHOOL>(school)});
        // The school under test gets 2 and the others 1, so reading the wrong skill would show as
        // basic instead of advanced.
        for (int other = 0; other < MSCH_COUNT; ++other) SetSkill(heroA, skills[other], other == school ? 2 : 1);
        EXPECT_EQ(iBaseSpell::GetSchoolLevel(MSP_CURE, &heroA), MSL_ADVANCED) << school;
    }
}

TEST_F(SpellCostTest, CostDropsByTheOneBasedLevelFromBasicAndNeverWraps) {
    // From basic upwards the cost drops by level + 1, and a higher skill takes off no more: 10 at
    // level 2 gives 10 - 3 = 7 for basic and expert alike. The result stays within 0 to 255, so 2
    // - 5 gives 0. The cap comes before the reduction: 300 at level 1 becomes 255, then 255 - 2 =
    // 253. Level -1 reduces by nothing.
    const struct {
        const char* name;
        int cost;
        int level;  // 0-based
        // Empty means that a null hero is passed, which differs from a hero with skill 0 though
        // both pay the full cost.
        std::optional<int> skill;
        int expected;
    } cases[] = {
        {"level-3 spell of cost 10, basic", 10, 2, 1, 7},
        {"level-3 spell of cost 10, expert", 10, 2, 3, 7},
        {"level-3 spell of cost 10, unskilled", 10, 2, 0, 10},
        {"level-3 spell of cost 10, no hero", 10, 2, std::nullopt, 10},
        {"level-1 spell, basic", 6, 0, 1, 5},
        {"cheaper than its level", 2, 4, 2, 0},
        {"exactly its level", 3, 2, 1, 0},
        {"free", 0, 0, 3, 0},
        {"above 255", 300, 0, 0, 255},
        {"above 255, basic", 300, 1, 1, 253},
        {"negative", -5, 0, 0, 0},
        {"level below the first", 8, -1, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSpell(MSP_FIREBALL, {.school = MSCH_FIRE, .level = c.level, .cost = c.cost});
        // With no skill given, heroA keeps the value from the row before, which does no harm as
        // the calls below then get a null hero.
        if (c.skill) SetSkill(heroA, FSK_MAG_FIRE, *c.skill);
        EXPECT_EQ(iBaseSpell::GetSpellCost(MSP_FIREBALL, c.skill ? &heroA : nullptr), c.expected);
        // The cost at a level the caller took of the hero is the same.
        const MAGIC_SCHOOL_LEVEL level = iBaseSpell::GetSchoolLevel(MSP_FIREBALL, c.skill ? &heroA : nullptr);
        EXPECT_EQ(iBaseSpell::GetSpellCostAt(MSP_FIREBALL, level), c.expected);
    }
}

TEST_F(SpellCostTest, NumbersOutsideTheTablesWarnAndGiveNoneAndNothing) {
    // Air is school 0 in the test above, so expert air would expose a bad school number being
    // quietly read as the first school.
    SetSkill(heroA, FSK_MAG_AIR, 3);
    const MAGIC_SPELL none = static_cast<MAGIC_SPELL>(MSP_COUNT);
    {
        testing_support::LogCapture log;
        EXPECT_EQ(iBaseSpell::GetSchoolLevel(none, &heroA), MSL_NONE);
        // The cost of an unknown spell is 0, and the call adds a single warning of its own.
        EXPECT_EQ(iBaseSpell::GetSpellCost(MSP_INVALID, &heroA), 0);
        const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[0].message, "spell 46 has no descriptor");
        EXPECT_EQ(warnings[1].message, "spell -1 has no descriptor");
    }
    {
        // The spell itself is valid here and only its school is not, so the cost is still known.
        SetSpell(MSP_HASTE, {.school = static_cast<MAGIC_SCHOOL>(7), .cost = 9});
        testing_support::LogCapture log;
        EXPECT_EQ(iBaseSpell::GetSchoolLevel(MSP_HASTE, &heroA), MSL_NONE);
        // Cast as unskilled: the full cost.
        EXPECT_EQ(iBaseSpell::GetSpellCost(MSP_HASTE, &heroA), 9);
        const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
        // Working out the cost needs the school level too, so the second call repeats the warning
        // of the first.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[0].message, "spell 2 has no school 7");
        EXPECT_EQ(warnings[1].message, "spell 2 has no school 7");
    }
}

TEST_F(SpellCostTest, NameAndDescriptionComeFromTheTexts) {
    iSpell_Prayer prayer(MSP_PRAYER);
    EXPECT_EQ(prayer.Name().toUTF().Std(), "Prayer");
    EXPECT_EQ(prayer.Desc(MSL_EXPERT).toUTF().Std(), "Prayer, expert");
    EXPECT_EQ(prayer.Desc(MSL_NONE).toUTF().Std(), "Prayer, unskilled");
    // The name follows the id given to the constructor, not the class, which also serves other
    // spells such as MSP_FIREBALL.
    iSpell_Damage bolt(MSP_LIGHTNINGBOLT);
    EXPECT_EQ(bolt.Name().toUTF().Std(), "Lightning bolt");
}

TEST_F(SpellCostTest, ClassDispositionAndTargetModeComeFromTheRow) {
    SetSpell(MSP_SLOW, {.cls = SPC_FURTSKILL, .dispos = SPD_NEGATIVE, .mode = STM_ALL});
    // Only the advanced entry is changed, after the row is set, so the two reads below show that
    // the mode is looked up per level.
    SPELL_DESCRIPTORS[MSP_SLOW].levels[MSL_ADVANCED].targetMode = STM_BALL_SET;
    iSpell_FurtSkill slow(MSP_SLOW);
    EXPECT_EQ(slow.Class(), SPC_FURTSKILL);
    EXPECT_EQ(slow.Disposition(), SPD_NEGATIVE);
    EXPECT_EQ(slow.TargetMode(MSL_BASIC), STM_ALL);
    EXPECT_EQ(slow.TargetMode(MSL_ADVANCED), STM_BALL_SET);
    testing_support::LogCapture log;
    // The row has no entry for level 4, so the answer is STM_NONE rather than the mode of the
    // nearest level.
    EXPECT_EQ(slow.TargetMode(static_cast<MAGIC_SCHOOL_LEVEL>(4)), STM_NONE);
    // An object can be built on a number without a descriptor; its queries then answer SPC_COUNT,
    // which is no real class, and a neutral disposition.
    iSpell_Damage none(static_cast<MAGIC_SPELL>(MSP_COUNT));
    EXPECT_EQ(none.Class(), SPC_COUNT);
    EXPECT_EQ(none.Disposition(), SPD_NEUTRAL);
    const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].message, "spell 13 has no school level 4");
    EXPECT_EQ(warnings[1].message, "spell 46 has no descriptor");
}

}  // namespace
