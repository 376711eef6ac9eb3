#include <gtest/gtest.h>

#include <memory>

#include "catalogue/HeroProtos.h"
#include "core/Random.h"
#include "support/SeededRandom.h"
#include "world/Hero.h"

namespace {

using testing_support::SeededRandom;

class HeroTest : public ::testing::Test {
protected:
    HeroTest() : proto(9, L"wizard_9", L"HERO_NAME_9", HERO_TYPE_WIZARD, L"hero_9") {
        proto.m_furtSkills[FSK_ATTACK] = 1;
        proto.m_furtSkills[FSK_KNOWLEDGE] = 3;
        proto.m_furtSkills[FSK_SEAFARING] = -2;
    }
    iHeroT proto;
};

TEST_F(HeroTest, APooledHeroHasItsTemplatesSkillsAndNoOwnerOrPosition) {
    SeededRandom seed(4321);
    const iHero hero(&proto, 0, false);
    EXPECT_EQ(hero.Proto(), &proto);
    EXPECT_EQ(hero.Owner(), nullptr);
    EXPECT_EQ(hero.Pos(), cInvalidPoint);
    EXPECT_TRUE(hero.OccupiesCell());
    EXPECT_EQ(hero.Location(), nullptr);
    EXPECT_EQ(hero.Ship(), nullptr);
    EXPECT_EQ(hero.Level(), 1u);
    EXPECT_GE(hero.Experience(), 50);
    EXPECT_LE(hero.Experience(), 149);
    EXPECT_EQ(hero.ConstFurtSkills(), proto.m_furtSkills);
    EXPECT_TRUE(hero.VarFurtSkills().IsZero());
    EXPECT_TRUE(hero.CanDig());
    EXPECT_FALSE(hero.IsMoving());
    EXPECT_FALSE(hero.IsRemoved());
    EXPECT_FALSE(hero.NoExperience());
    EXPECT_TRUE(hero.Charms().empty());
    EXPECT_TRUE(hero.CustomName().Empty());
    EXPECT_TRUE(hero.CustomMessage().Empty());
    EXPECT_GE(hero.Angle(), 0);
    EXPECT_LT(hero.Angle(), 8);
}

TEST_F(HeroTest, TheStartingExperienceAndTheFacingAreDrawnInThatOrder) {
    for (uint32_t s : {1u, 77u, 123456u}) {
        iRandomGen expected(s);
        const uint32_t expDraw = expected.Rand();
        const uint32_t angleDraw = expected.Rand();
        SeededRandom seed(s);
        const iHero hero(&proto, 0, true);
        EXPECT_EQ(hero.Experience(), static_cast<int32_t>(50 + expDraw % 100)) << s;
        EXPECT_EQ(hero.Angle(), static_cast<int8_t>(angleDraw % 8)) << s;
        EXPECT_EQ(GameRand().State(), expected.State()) << s;
    }
}

TEST_F(HeroTest, InitWithAFacingDrawsOnlyTheExperience) {
    SeededRandom seed(55);
    iHero hero(&proto, 0, true);
    const iPoint cell{10, 20};
    iRandomGen expected(GameRand().State());
    expected.Rand();
    hero.Init(nullptr, cell, 5, true);
    EXPECT_EQ(hero.Angle(), 5);
    EXPECT_EQ(hero.Pos(), cell);
    EXPECT_EQ(GameRand().State(), expected.State());
}

TEST_F(HeroTest, AHeroIsItsOwnArmysHeroAndMayNotBeLeftEmpty) {
    SeededRandom seed(2);
    std::unique_ptr<iArmyOwner> owner(new iHero(&proto, 0, true));  // freed through its army base
    EXPECT_EQ(owner->GetArmyOwnerHero(), static_cast<iHero*>(owner.get()));
    EXPECT_EQ(owner->GetArmyOwnerPlayer(), nullptr);
    EXPECT_EQ(owner->GetArmyOwnerCastle(), nullptr);
    EXPECT_FALSE(owner->CanBeEmpty());
}

}  // namespace
