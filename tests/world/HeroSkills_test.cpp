// A hero's further skills, its secondary skills and what a worn artifact adds.
#include <gtest/gtest.h>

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

class HeroSkillsTest : public testing::Test {
protected:
    void SetUp() override {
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

    size_t changes() const { return game.CallsOf("OnHeroChanged").size(); }

    testing_support::SeededRandom seeded{1};
    testing_support::RecordingGame game;
};

TEST_F(HeroSkillsTest, SecondarySkillsReplaceTheirLevelsAmount) {
    iFurtSkills var;
    iSecSkillsCtr skills(var);
    EXPECT_EQ(skills.SkillLevel(SECSK_ESTATES), -1);
    skills.Set(SECSK_ESTATES, static_cast<SECSKILL_LEVEL>(0));
    EXPECT_EQ(var[FSK_MIN_GOLD], 100);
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
    skills.Reset();
    EXPECT_EQ(skills.Count(), 0u);
    EXPECT_EQ(var[FSK_MIN_GOLD], 0);
    EXPECT_EQ(var[FSK_LUCK], 7);
}

TEST_F(HeroSkillsTest, SecondarySkillsOutsideTheTablesAreRefused) {
    iFurtSkills var;
    iSecSkillsCtr skills(var);
    testing_support::LogCapture log;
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
    EXPECT_EQ(hero.FurtSkill(FSK_ATTACK), 2);
    hero.AddConstFurtSkill(FSK_ATTACK, 3);
    hero.AddVarFurtSkill(FSK_ATTACK, -1);
    EXPECT_EQ(hero.FurtSkill(FSK_ATTACK), 4);
    iFurtSkills more;
    more[FSK_DEFENCE] = 5;
    hero.AddVarFurtSkills(more);
    hero.AddConstFurtSkills(more);
    EXPECT_EQ(hero.FurtSkill(FSK_DEFENCE), 10);
    EXPECT_EQ(hero.GetFullFurtSkills()[FSK_DEFENCE], 10);
    EXPECT_EQ(changes(), 4u);
    EXPECT_EQ(game.Calls().front(), "OnHeroChanged hero:h");
    testing_support::LogCapture log;
    hero.AddVarFurtSkill(static_cast<FURTHER_SKILLS>(48), 1);
    EXPECT_EQ(changes(), 4u) << "a refused change is not announced";
    EXPECT_EQ(log.Count(40), 1u);
}

TEST_F(HeroSkillsTest, ArtifactsAddWhatTheyTakeAway) {
    iHeroT proto(0, L"h", L"H", HERO_TYPE_WIZARD, L"p");
    iHero hero(&proto, 0, false);
    iFurtSkills bonus;
    bonus[FSK_POWER] = 2;
    bonus[FSK_SPEED] = -1;
    const iArtT_FurtSkill staff(L"staff", L"N", L"D", 1, AAT_HANDS, 0, SECSK_NONE, bonus, iCreatBonus());
    const iFurtSkills before = hero.GetFullFurtSkills();
    staff.Attach(&hero);
    EXPECT_EQ(hero.FurtSkill(FSK_POWER), before[FSK_POWER] + 2);
    EXPECT_EQ(hero.FurtSkill(FSK_SPEED), before[FSK_SPEED] - 1);
    staff.Dettach(&hero);
    EXPECT_EQ(hero.GetFullFurtSkills(), before);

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
    hero.SecSkills().Set(SECSK_LUCK, static_cast<SECSKILL_LEVEL>(0));
    EXPECT_TRUE(needsLuck.CanAttach(&hero));
    EXPECT_FALSE(free.CanAttach(static_cast<const iHero*>(nullptr)));
}

}  // namespace
