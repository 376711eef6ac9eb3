// A hero's further skills, its secondary skills and what a worn artifact adds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "core/HeroDesc.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "world/Hero.h"

namespace {

// Checks how a hero's further skills are summed from its prototype, its secondary skills, worn
// artifacts and direct changes, and that taking a source away undoes what it added. A secondary
// skill container writes its amounts into a further skill set handed to it, so several tests work
// on that pair without a hero. The others build a hero and read its totals, some also counting the
// change notices in the recording game. Skill amounts come from global tables, which the fixture
// resets before and after each test.
class HeroSkillsTest : public testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, since it would otherwise undo the amounts written below.
        ResetGameState();
        // ESTATES gives MIN_GOLD 100/250/500; LUCK gives LUCK 1/2/3.
        SEKSKILL_DESC[SECSK_ESTATES].levels[0] = {FSK_MIN_GOLD, 100};
        SEKSKILL_DESC[SECSK_ESTATES].levels[1] = {FSK_MIN_GOLD, 250};
        SEKSKILL_DESC[SECSK_ESTATES].levels[2] = {FSK_MIN_GOLD, 500};
        SEKSKILL_DESC[SECSK_LUCK].levels[0] = {FSK_LUCK, 1};
        SEKSKILL_DESC[SECSK_LUCK].levels[1] = {FSK_LUCK, 2};
        SEKSKILL_DESC[SECSK_LUCK].levels[2] = {FSK_LUCK, 3};
    }
    void TearDown() override { ResetGameState(); }

    // Counts since the last ClearCalls, so a test clears the set-up's notices before relying on
    // it.
    size_t changes() const { return game.CallsOf("OnHeroChanged").size(); }

    testing_support::SeededRandom seeded{1};
    testing_support::RecordingGame game;
};

TEST_F(HeroSkillsTest, SecondarySkillsReplaceTheirLevelsAmount) {
    iFurtSkills var;
    // The container keeps hold of var and changes it in place, which is why the checks read var
    // directly.
    iSecSkillsCtr skills(var);
    EXPECT_EQ(skills.SkillLevel(SECSK_ESTATES), -1);
    skills.Set(SECSK_ESTATES, static_cast<SECSKILL_LEVEL>(0));
    EXPECT_EQ(var[FSK_MIN_GOLD], 100);
    // Without an amount, Inc goes up one level. The gold becomes 100 - 100 + 250 = 250, not 350.
    skills.Inc(SECSK_ESTATES);
    EXPECT_EQ(skills.SkillLevel(SECSK_ESTATES), 1);
    EXPECT_EQ(var[FSK_MIN_GOLD], 250) << "the old level's amount is taken away first";
    skills.Inc(SECSK_ESTATES);
    skills.Inc(SECSK_ESTATES);  // past expert: nothing
    EXPECT_EQ(skills.SkillLevel(SECSK_ESTATES), 2);
    EXPECT_EQ(var[FSK_MIN_GOLD], 500);
    skills.Inc(SECSK_LUCK);  // unknown: learned at basic
    EXPECT_EQ(skills.SkillLevel(SECSK_LUCK), 0);
    EXPECT_EQ(var[FSK_LUCK], 1);
    var[FSK_LUCK] += 7;  // another contribution stays
    // Reset takes back just what the container added: luck stands at 1 + 7 = 8 and keeps the 7.
    skills.Reset();
    EXPECT_EQ(skills.Count(), 0u);
    EXPECT_EQ(var[FSK_MIN_GOLD], 0);
    EXPECT_EQ(var[FSK_LUCK], 7);
}

TEST_F(HeroSkillsTest, AChangeBySeveralLevelsStaysWithinBasicAndExpert) {
    struct Case {
        int32_t start;  // -1: not known
        int32_t delta;
        int32_t level;  // after; -1: not known
        int32_t gold;   // what ESTATES adds then
    };
    // Not known counts as -1, one below basic, so -1 by 3 gives expert (2) and -1 by 5 stops there
    // too. Falling below basic forgets the skill: 1 by -5 ends at -1 with no gold left. The rows
    // with 2147483647 show that huge changes stop at the same ends.
    const Case cases[] = {
        {-1, 3, 2, 500}, {-1, 5, 2, 500}, {-1, 1, 0, 100},         {-1, 0, -1, 0},
        {-1, -1, -1, 0}, {1, -1, 0, 100}, {0, -1, -1, 0},          {1, -5, -1, 0},
        {2, 1, 2, 500},  {0, 1, 1, 250},  {0, 2147483647, 2, 500}, {2, -2147483647, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " by " << c.delta);
        iFurtSkills var;
        iSecSkillsCtr skills(var);
        // Luck goes in before ESTATES and wisdom after it, so a removal from the middle can be
        // checked for the order of what remains.
        skills.Set(SECSK_LUCK, SSLVL_BASIC);
        // A start of -1 is made by leaving the skill out, as Set refuses that level.
        if (c.start >= 0) skills.Set(SECSK_ESTATES, static_cast<SECSKILL_LEVEL>(c.start));
        skills.Set(SECSK_WISDOM, SSLVL_BASIC);
        EXPECT_EQ(skills.Inc(SECSK_ESTATES, c.delta), c.level);
        EXPECT_EQ(skills.SkillLevel(SECSK_ESTATES), c.level);
        EXPECT_EQ(var[FSK_MIN_GOLD], c.gold);
        EXPECT_EQ(var[FSK_LUCK], 1) << "the other skills keep their amounts";
        if (c.start >= 0 && c.level == -1) {
            EXPECT_EQ(skills.Entries(),
                      (std::vector<iSecSkillEntry>{{SECSK_LUCK, SSLVL_BASIC}, {SECSK_WISDOM, SSLVL_BASIC}}))
                << "the entries after it move up";
        }
    }
}

TEST_F(HeroSkillsTest, EightKnownSkillsTakeNoNewOneByChangeButALevelUpStillAddsOne) {
    iFurtSkills var;
    iSecSkillsCtr skills(var);
    for (int s = SECSK_AIRMAGIC; s < SECSK_AIRMAGIC + 8; ++s) skills.Set(static_cast<SECONDARY_SKILLS>(s), SSLVL_BASIC);
    // Inc with an amount, even 1, refuses a ninth skill and returns -1. The call without an amount
    // further down does add it, so the two forms cannot be swapped.
    EXPECT_EQ(skills.Inc(SECSK_ESTATES, 1), -1);
    EXPECT_EQ(skills.Count(), 8u);
    EXPECT_EQ(skills.Inc(SECSK_AIRMAGIC, 1), SSLVL_ADVANCED) << "known skills still change";
    skills.Inc(SECSK_ESTATES);
    EXPECT_EQ(skills.SkillLevel(SECSK_ESTATES), SSLVL_BASIC);
    EXPECT_EQ(skills.Count(), 9u);
}

TEST_F(HeroSkillsTest, SecondarySkillsOutsideTheTablesAreRefused) {
    iFurtSkills var;
    iSecSkillsCtr skills(var);
    testing_support::LogCapture log;
    // One bad skill and two bad levels, just above and just below the range 0 to 2. Each refusal
    // leaves one log entry and changes no amount.
    skills.Set(static_cast<SECONDARY_SKILLS>(22), static_cast<SECSKILL_LEVEL>(0));
    skills.Set(SECSK_LUCK, static_cast<SECSKILL_LEVEL>(3));
    skills.Set(SECSK_LUCK, static_cast<SECSKILL_LEVEL>(-1));
    EXPECT_EQ(skills.Count(), 0u);
    EXPECT_TRUE(var.IsZero());
    EXPECT_EQ(log.Count(40), 3u);
}

TEST_F(HeroSkillsTest, FurtherSkillChangesAddUpAndAreAnnounced) {
    iHeroT proto(0, L"h", L"H", HERO_TYPE_KNIGHT, L"p");
    proto.m_furtSkills[FSK_ATTACK] = 2;
    iHero hero(&proto, 0, false);
    game.ClearCalls();  // the set-up's army notices
    EXPECT_EQ(hero.FurtSkill(FSK_ATTACK), 2);
    // The prototype's 2, the constant 3 and the variable -1 add up to 4.
    hero.AddConstFurtSkill(FSK_ATTACK, 3);
    hero.AddVarFurtSkill(FSK_ATTACK, -1);
    EXPECT_EQ(hero.FurtSkill(FSK_ATTACK), 4);
    iFurtSkills more;
    more[FSK_DEFENCE] = 5;
    hero.AddVarFurtSkills(more);
    hero.AddConstFurtSkills(more);
    EXPECT_EQ(hero.FurtSkill(FSK_DEFENCE), 10);
    EXPECT_EQ(hero.GetFullFurtSkills()[FSK_DEFENCE], 10);
    // Two single changes and two whole sets make four notices: one per call, however many skills a
    // set holds.
    EXPECT_EQ(changes(), 4u);
    EXPECT_EQ(game.Calls().front(), "OnHeroChanged hero:h");
    testing_support::LogCapture log;
    hero.AddVarFurtSkill(static_cast<FURTHER_SKILLS>(48), 1);
    EXPECT_EQ(changes(), 4u) << "a refused change is not announced";
    EXPECT_EQ(log.Count(40), 1u);
}

// Amounts come from files: sums that would pass the 32-bit range stop at its ends.
TEST_F(HeroSkillsTest, SumsOfFurtherSkillsStopAtTheEndsOfTheirRange) {
    iFurtSkills var;
    // There is room for just 50 of the 500 that expert adds, so the sum stops at the top.
    var[FSK_MIN_GOLD] = INT32_MAX - 50;
    var[FSK_LUCK] = INT32_MIN + 1;
    iSecSkillsCtr skills(var);
    skills.Set(SECSK_ESTATES, static_cast<SECSKILL_LEVEL>(2));
    EXPECT_EQ(var[FSK_MIN_GOLD], INT32_MAX);
    skills.Reset();
    // Reset still takes away the full 500, so the result is 450 below the starting value: a sum
    // that hit the end is not restored exactly.
    EXPECT_EQ(var[FSK_MIN_GOLD], INT32_MAX - 500);

    iFurtSkills big;
    big[FSK_LUCK] = INT32_MAX;
    big[FSK_DEFENCE] = INT32_MIN;
    iFurtSkills sum = var;
    sum += big;
    EXPECT_EQ(sum[FSK_LUCK], 0);
    // Luck goes from 0 to INT32_MIN + 1 and then stops at INT32_MIN. Defence goes from INT32_MIN
    // to 0 and then stops at INT32_MAX, because 2147483648 does not fit.
    sum -= big;
    sum -= big;
    EXPECT_EQ(sum[FSK_LUCK], INT32_MIN);
    EXPECT_EQ(sum[FSK_DEFENCE], INT32_MAX);
    // Plain negation of INT32_MIN would overflow, so it too stops at INT32_MAX.
    EXPECT_EQ((-big)[FSK_DEFENCE], INT32_MAX);

    iHeroT proto(0, L"h", L"H", HERO_TYPE_KNIGHT, L"p");
    proto.m_furtSkills[FSK_ATTACK] = INT32_MAX - 1;
    iHero hero(&proto, 0, false);
    hero.AddVarFurtSkill(FSK_ATTACK, INT32_MAX);
    EXPECT_EQ(hero.FurtSkill(FSK_ATTACK), INT32_MAX);
    // With prototype, variable and constant parts all near the top, the total read from the hero
    // must stop there as well.
    hero.AddConstFurtSkill(FSK_ATTACK, INT32_MAX);
    EXPECT_EQ(hero.FurtSkill(FSK_ATTACK), INT32_MAX);
    hero.AddVarFurtSkill(FSK_DEFENCE, INT32_MIN);
    hero.AddConstFurtSkill(FSK_DEFENCE, INT32_MIN);
    EXPECT_EQ(hero.FurtSkill(FSK_DEFENCE), INT32_MIN);
}

TEST_F(HeroSkillsTest, ArtifactsAddWhatTheyTakeAway) {
    iHeroT proto(0, L"h", L"H", HERO_TYPE_WIZARD, L"p");
    iHero hero(&proto, 0, false);
    iFurtSkills bonus;
    bonus[FSK_POWER] = 2;
    bonus[FSK_SPEED] = -1;
    const iArtT_FurtSkill staff(L"staff", L"N", L"D", 1, AAT_HANDS, 0, SECSK_NONE, bonus, iCreatBonus());
    // The whole set is kept, so the checks after removal also catch a change to a skill the
    // artifact should not touch.
    const iFurtSkills before = hero.GetFullFurtSkills();
    staff.Attach(&hero);
    EXPECT_EQ(hero.FurtSkill(FSK_POWER), before[FSK_POWER] + 2);
    EXPECT_EQ(hero.FurtSkill(FSK_SPEED), before[FSK_SPEED] - 1);
    staff.Dettach(&hero);
    EXPECT_EQ(hero.GetFullFurtSkills(), before);

    // Both entries for the wizard name the same skill, so they add up: 4 + 1 = 5.
    ULTART_STDMODIF[HERO_TYPE_WIZARD][0] = {FSK_KNOWLEDGE, 4};
    ULTART_STDMODIF[HERO_TYPE_WIZARD][1] = {FSK_KNOWLEDGE, 1};
    const iArtT_Ultimate ultimate;
    ultimate.Attach(&hero);
    EXPECT_EQ(hero.FurtSkill(FSK_KNOWLEDGE), before[FSK_KNOWLEDGE] + 5);
    ultimate.Dettach(&hero);
    EXPECT_EQ(hero.GetFullFurtSkills(), before);

    staff.Attach(nullptr);  // harmless
}

TEST_F(HeroSkillsTest, WearingNeedsTheLevelAndTheSkill) {
    iHeroT proto(0, L"h", L"H", HERO_TYPE_KNIGHT, L"p");
    iHero hero(&proto, 0, false);
    const iArtT_NegSphere highLevel(L"a", L"N", L"D", 1, AAT_NECK, 6, SECSK_NONE);
    const iArtT_NegSphere needsLuck(L"b", L"N", L"D", 1, AAT_NECK, 0, SECSK_LUCK);
    const iArtT_NegSphere free(L"c", L"N", L"D", 1, AAT_NECK, 0, SECSK_NONE);
    EXPECT_FALSE(highLevel.CanAttach(&hero)) << "a level-1 hero";
    EXPECT_FALSE(needsLuck.CanAttach(&hero));
    EXPECT_TRUE(free.CanAttach(&hero));
    // Basic, level 0, is enough; what counts is that the hero knows the skill.
    hero.SecSkills().Set(SECSK_LUCK, static_cast<SECSKILL_LEVEL>(0));
    EXPECT_TRUE(needsLuck.CanAttach(&hero));
    // The cast gives the null pointer the hero type. With no hero, even the artifact that asks for
    // nothing is refused.
    EXPECT_FALSE(free.CanAttach(static_cast<const iHero*>(nullptr)));
}

}  // namespace
