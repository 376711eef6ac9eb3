/*
 * Checks how a weighted list of treasury variants picks one entry from a single random draw and
 * copies its guard and rewards into a treasury. The tests build lists with Variants, look up a
 * seed for a wanted remainder with SeedFor, and install it in the shared game generator through
 * SeededRandom, which must exist before the choice it steers. Game state is global, so the fixture
 * resets it around each test. Where state or several draws are compared, a second iRandomGen with
 * the same seed runs in step as the reference.
 */
#include "world/TreasureVariants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "catalogue/ItemMgr.h"
#include "core/Random.h"
#include "game/GameState.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"

namespace {

using testing_support::CreatureRow;
using testing_support::SeededRandom;
using testing_support::SetCreature;

// A seed whose first draw modulo 100 is r.
uint32_t SeedFor(uint32_t r) {
    // Seeds are tried upwards from 1, so a given r yields the same seed on each run. The search
    // has no other end than a match, so r must be below 100.
    for (uint32_t seed = 1;; ++seed) {
        iRandomGen gen(seed);
        if (gen.Rand() % 100 == r) return seed;
    }
}

// A treasury's own guard and rewards, before and after its first set-up.
class Treasury : public iArmyOwner {};

class TreasureVariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        SetCreature(CREAT_PEASANT, CreatureRow{});
        SetCreature(CREAT_ARCHER, CreatureRow{});
    }
    void TearDown() override { ResetGameState(); }

    // Variants whose guards tell them apart: variant i holds i + 1 peasants.
    static iTrVarCtr Variants(std::initializer_list<uint32_t> chances) {
        iTrVarCtr variants;
        int32_t n = 1;
        for (uint32_t chance : chances) {
            variants.AddVariant(chance);
            // Last is the variant just added, so it must be filled before the next AddVariant.
            // With {30, 30, 40} the second entry holds 2 peasants and 200 gold.
            variants.Last().PushGroupToArmy(CREAT_PEASANT, n);
            variants.Last().Rewards().Add(iRewardItem(RIT_MINERAL, MINERAL_GOLD, 100 * n));
            ++n;
        }
        return variants;
    }
    // The index of the variant chosen with the seed, -1 for none.
    static int Chosen(const iTrVarCtr& variants, uint32_t seed) {
        SeededRandom random(seed);
        const iTrVarCtr::Item* item = variants.SelectVariant();
        if (!item) return -1;
        // The subtraction needs SelectVariant to return a pointer into the list itself, not to a
        // copy.
        return static_cast<int>(item - &variants[0]);
    }
};

TEST_F(TreasureVariantsTest, AVariantIsTakenWhenTheDrawIsNotAboveItsChance) {
    // The running totals are 30, 60 and 100, and the bounds are inclusive: 30 still takes variant
    // 0, 31 moves on to variant 1. Variant 0 thus owns 31 remainders and variant 2 only 39.
    const iTrVarCtr variants = Variants({30, 30, 40});
    const struct {
        uint32_t r;
        int variant;
    } rows[] = {{0, 0}, {30, 0}, {31, 1}, {60, 1}, {61, 2}, {99, 2}};
    for (const auto& row : rows) EXPECT_EQ(Chosen(variants, SeedFor(row.r)), row.variant) << "r " << row.r;

    const iTrVarCtr all = Variants({100});
    // Chance 0 still wins on remainder 0, because 0 is not above 0.
    const iTrVarCtr none = Variants({0});
    const iTrVarCtr little = Variants({10, 20});
    for (uint32_t r : {0u, 1u, 50u, 99u}) {
        EXPECT_EQ(Chosen(all, SeedFor(r)), 0) << r;
        EXPECT_EQ(Chosen(none, SeedFor(r)), r == 0 ? 0 : -1) << r;
        EXPECT_EQ(Chosen(little, SeedFor(r)), r <= 10 ? 0 : r <= 30 ? 1 : -1) << r;
    }
}

TEST_F(TreasureVariantsTest, EveryChoiceTakesOneDrawEvenFromAnEmptyList) {
    for (const iTrVarCtr& variants : {iTrVarCtr(), Variants({0}), Variants({30, 30, 40})}) {
        SeededRandom random(77);
        variants.SelectVariant();
        iRandomGen expected(77);
        expected.Rand();
        EXPECT_EQ(GameRand().State(), expected.State()) << variants.Count();
    }
}

TEST_F(TreasureVariantsTest, TheChosenVariantsGuardAndRewardsAreCopiedIntoTheTreasury) {
    iTrVarCtr variants = Variants({30, 30, 40});
    Treasury treasury;
    iRewardsCtr rewards;
    {
        // Remainder 45 is above 30 but not above 60, which selects variant 1.
        SeededRandom random(SeedFor(45));
        variants.InitTreasure(treasury, rewards);
    }
    EXPECT_EQ(treasury.Army()[0], iCreatGroup(CREAT_PEASANT, 2));
    ASSERT_EQ(rewards.Count(), 1u);
    EXPECT_EQ(rewards[0], iRewardItem(RIT_MINERAL, MINERAL_GOLD, 200));
    // The copies are the treasury's own.
    variants[1].Rewards().RemoveAll();
    EXPECT_EQ(rewards.Count(), 1u);
}

TEST_F(TreasureVariantsTest, WithoutAChosenVariantTheTreasuryKeepsWhatItHad) {
    const iTrVarCtr variants = Variants({0});
    Treasury treasury;
    treasury.PushGroupToArmy(CREAT_ARCHER, 7);
    iRewardsCtr rewards;
    rewards.Add(iRewardItem(RIT_EXPERIENCE, 0, 50));
    SeededRandom random(SeedFor(1));
    variants.InitTreasure(treasury, rewards);
    EXPECT_EQ(treasury.Army()[0], iCreatGroup(CREAT_ARCHER, 7));
    EXPECT_EQ(treasury.Army()[1], iCreatGroup());
    ASSERT_EQ(rewards.Count(), 1u);
    EXPECT_EQ(rewards[0], iRewardItem(RIT_EXPERIENCE, 0, 50));
}

TEST_F(TreasureVariantsTest, EachTreasuryDrawsItsOwnRandomArtifactAtSetUp) {
    for (const wchar_t* id : {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h"}) {
        ItemMgr().ArtifactMgr().add(
            std::make_unique<iArtT_NegSphere>(id, L"ART_NAME", L"ART_DESC", 1, ART_ASSIGN_TYPE(0), 0, SECSK_NONE), id);
    }
    iTrVarCtr variants;
    variants.AddVariant(100);
    variants.Last().Rewards().Add(iRewardItem(RIT_ARTIFACT, 0xFF00, 0));
    SeededRandom random(5);
    // Both generators start at 5 and each treasury costs two draws, variant first and artifact
    // second, so six treasuries take twelve.
    iRandomGen expected(5);
    std::vector<int32_t> arts;
    for (int i = 0; i < 6; ++i) {
        Treasury treasury;
        iRewardsCtr rewards;
        variants.InitTreasure(treasury, rewards);
        expected.Rand();  // the variant
        const uint32_t art = expected.Rand() % 8;
        ASSERT_EQ(rewards.Count(), 1u);
        EXPECT_EQ(rewards[0], iRewardItem(RIT_ARTIFACT, static_cast<int32_t>(art), 0)) << i;
        arts.push_back(rewards[0].m_fParam);
    }
    EXPECT_EQ(GameRand().State(), expected.State());
    EXPECT_EQ(variants[0].Rewards()[0], iRewardItem(RIT_ARTIFACT, 0xFF00, 0));  // the template keeps its placeholder
    // Six equal results would mean that the artifact was drawn once and shared.
    EXPECT_NE(std::count(arts.begin(), arts.end(), arts[0]), 6);
}

}  // namespace
