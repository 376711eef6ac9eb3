/*
 * Builds map constructions, castles and treasure variants directly through their constructors and
 * checks the state each one starts in, before any game event reaches it. The plain tests pass
 * made-up prototype addresses, while a castle gets a real prototype. Further tests delete mixed
 * objects through their common base, follow how castles without a name key use up the shared name
 * list of their type, and fill and copy a treasure variant. The name tests depend on global game
 * state and on the order of random draws, so they run in a fixture that resets the game around
 * them.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/Random.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "objects/VisCnstKinds.h"
#include "support/SeededRandom.h"
#include "world/TreasureVariants.h"

namespace {

// The two coordinates differ, so a constructor that swapped them would fail the position checks.
const iPoint kCell{3, 9};

// Prototypes are only carried, never read, by these constructors: any address does.
// A castle reads its prototype's type and size for its constructions.
iVisCnstT* const kVisProto = reinterpret_cast<iVisCnstT*>(0x1000);
iOwnCnstT* const kOwnProto = reinterpret_cast<iOwnCnstT*>(0x2000);
// Has static storage, so it outlives the castles built on it. The name tests need other castle
// types and make their own prototypes, declared before the castles that use them.
iCastleT kCitadel(0, CTLT_CITADEL, CTLSZ_M, 0, 0, L"m0");
iCastleT* const kCastleProto = &kCitadel;

// Holds the base state shared by plain constructions and their kinds. It uses EXPECT throughout,
// so one run reports every field that differs instead of stopping at the first.
void ExpectFreshVisitable(const iVisCnst& v, bool ownDialogs) {
    EXPECT_EQ(v.Pos(), kCell);
    EXPECT_FALSE(v.OccupiesCell());
    EXPECT_EQ(v.Proto(), kVisProto);
    EXPECT_EQ(v.OwnDialogs(), ownDialogs);
    EXPECT_TRUE(v.Army().IsEmpty());
    // -1 means that no slot has changed; 0 would already name the first slot of the army.
    EXPECT_EQ(v.LastChangedSlot(), -1);
    EXPECT_TRUE(v.CustomMessage().Empty());
    EXPECT_TRUE(v.CurFailMessage().Empty());
    EXPECT_TRUE(v.OkRewardMessage().Empty());
    EXPECT_TRUE(v.PermFailMessage().Empty());
    EXPECT_TRUE(v.Reqs().IsEmpty());
    EXPECT_TRUE(v.OkRewards().IsEmpty());
    EXPECT_TRUE(v.PermFailRewards().IsEmpty());
    EXPECT_EQ(v.OkRewBehaviour(), CRB_USUAL);
    EXPECT_EQ(v.PermFailRewBehaviour(), CRB_USUAL);
    EXPECT_TRUE(v.VisitedBy().empty());
    EXPECT_EQ(v.SeenIntroMask(), 0);
    EXPECT_FALSE(v.IsDisabled());
    EXPECT_TRUE(v.CanBeEmpty());
    // The cast is needed because this getter cannot be called through a const reference. The
    // callers' objects are themselves const, so the getter must not write to them.
    EXPECT_EQ(const_cast<iVisCnst&>(v).GetArmyOwnerPlayer(), nullptr);
}

TEST(VisitableConstruction, StartsWithItsPrototypeCellAndFlagAndNothingElse) {
    // Both values are tried, so a constructor that ignored the flag and stored a constant would
    // fail one round.
    for (bool ownDialogs : {false, true}) {
        const iVisCnst v(kVisProto, kCell, ownDialogs);
        ExpectFreshVisitable(v, ownDialogs);
    }
}

TEST(VisitableConstruction, KindsStartWithTheirValuesLeftOpen) {
    const iVisCnst_WitchHut hut(kVisProto, kCell, true);
    ExpectFreshVisitable(hut, true);
    EXPECT_EQ(hut.Skill(), SECSK_NONE);
    EXPECT_TRUE(hut.VisitingPlayers().empty());

    const iVisCnst_Shrine shrine(kVisProto, kCell, true);
    EXPECT_EQ(shrine.Spell(), MSP_INVALID);
    EXPECT_TRUE(shrine.VisitingPlayers().empty());

    const iVisCnst_Obelisk obelisk(kVisProto, kCell, false);
    ExpectFreshVisitable(obelisk, false);
    EXPECT_TRUE(obelisk.VisitingPlayers().empty());

    const iVisCnst_Windmill mill(kVisProto, kCell, true);
    EXPECT_EQ(mill.Mineral(), MINERAL_UNKNOWN);
    EXPECT_EQ(mill.Amount(), 0);
    EXPECT_FALSE(mill.VisitedThisWeek());

    const iVisCnst_WeeklyMin mine(kVisProto, kCell, true);
    EXPECT_FALSE(mine.VisitedThisWeek());

    const iVisCnst_Treasury treasury(kVisProto, kCell, true);
    EXPECT_FALSE(treasury.IsVisited());
    EXPECT_TRUE(treasury.Treasure().IsEmpty());
    EXPECT_TRUE(treasury.Army().IsEmpty());

    const iVisCnst_NewTeleport teleport(kVisProto, kCell, true);
    EXPECT_EQ(teleport.ExitChannel(), 255);
    EXPECT_EQ(teleport.TargetChannel(), 255);

    const iVisCnst_Harbor harbor(kVisProto, kCell, true);
    EXPECT_EQ(harbor.DockShips(0), 0);
    EXPECT_EQ(harbor.DockShips(1), 0);
}

TEST(VisitableConstruction, ADwellingStartsWithItsCreatureAndGrowthAndNoStock) {
    // A growth of 12 beside a stock of 0 shows that the constructor records the growth without
    // adding a first week's creatures.
    const iVisCnst_Dwelling dwelling(kVisProto, kCell, true, CREAT_MONK, 12);
    ExpectFreshVisitable(dwelling, true);
    EXPECT_EQ(dwelling.Creature(), CREAT_MONK);
    EXPECT_EQ(dwelling.Growth(), 12);
    EXPECT_EQ(dwelling.Stock(), 0);
}

TEST(OwnerableConstruction, StartsUnownedWithNothingToGiveOrAsk) {
    for (bool furtSkill : {false, true}) {
        // Both branches end as a pointer to the base class, so one set of checks serves both
        // types. The object is also deleted through that base, which needs a virtual destructor.
        std::unique_ptr<iOwnCnst> own(furtSkill ? new iOwnCnst_FurtSkill(kOwnProto, kCell)
                                                : new iOwnCnst(kOwnProto, kCell));
        EXPECT_EQ(own->Pos(), kCell);
        EXPECT_FALSE(own->OccupiesCell());
        EXPECT_EQ(own->Proto(), kOwnProto);
        EXPECT_EQ(own->Owner(), PID_NEUTRAL);
        EXPECT_TRUE(own->Army().IsEmpty());
        EXPECT_TRUE(own->IntroMessage().Empty());
        EXPECT_TRUE(own->CurFailMessage().Empty());
        EXPECT_TRUE(own->OkRewardMessage().Empty());
        EXPECT_TRUE(own->PermFailRewardMessage().Empty());
        EXPECT_TRUE(own->Reqs().IsEmpty());
        EXPECT_TRUE(own->OkRewards().IsEmpty());
        EXPECT_TRUE(own->PermFailRewards().IsEmpty());
        EXPECT_EQ(own->OkRewBehaviour(), CRB_USUAL);
        EXPECT_EQ(own->PermFailRewBehaviour(), CRB_USUAL);
        EXPECT_EQ(own->SeenIntroMask(), 0);
        EXPECT_FALSE(own->IsDisabled());
        EXPECT_TRUE(own->CanBeEmpty());
    }
}

TEST(Castle, AGivenNameKeyIsKeptAndTheCastleStartsNeutral) {
    // The given key means that no name is drawn, so this test needs neither a seed nor a reset of
    // the game state.
    const iCastle castle(kCastleProto, kCell, L"CASTLE_NAME_07", L"Stormhold", true);
    EXPECT_EQ(castle.Pos(), kCell);
    EXPECT_FALSE(castle.OccupiesCell());
    EXPECT_EQ(castle.Proto(), kCastleProto);
    EXPECT_EQ(castle.NameKey(), L"CASTLE_NAME_07");
    EXPECT_EQ(castle.CustomName(), L"Stormhold");
    EXPECT_EQ(castle.Owner(), PID_NEUTRAL);
    EXPECT_EQ(castle.ScoutingBonus(), 0);
    EXPECT_TRUE(castle.CanBuildToday());
    EXPECT_EQ(castle.WeeklyShips(), 1);
    EXPECT_TRUE(castle.Army().IsEmpty());
    EXPECT_TRUE(castle.CanBeEmpty());
    // A constant of the class, not a state of this castle. The town construction tests expect the
    // same amount as the owner's FSK_MIN_GOLD bonus.
    EXPECT_EQ(iCastle::CTL_INCOME, 500);
}

TEST(MapConstructions, AreFreedWholeThroughTheirArmyOwnerBase) {
    // A castle's name key and a dwelling's kind both sit beyond the army-owner base;
    // the leak checker sees them if a destructor is skipped.
    std::vector<std::unique_ptr<iArmyOwner>> owners;
    owners.emplace_back(
        new iCastle(kCastleProto, kCell, iFormat(L"CASTLE_NAME_%02d", 12), iFormat(L"Keep %d", 7), false));
    owners.emplace_back(new iVisCnst_Sign(kVisProto, kCell, true));
    owners.emplace_back(new iVisCnst_Treasury(kVisProto, kCell, true));
    owners.emplace_back(new iVisCnst_WitchHut(kVisProto, kCell, true));
    owners.emplace_back(new iVisCnst_Dwelling(kVisProto, kCell, true, CREAT_ARCHER, 5));
    owners.emplace_back(new iOwnCnst_FurtSkill(kOwnProto, kCell));
    for (const auto& owner : owners) {
        EXPECT_TRUE(owner->CanBeEmpty());
        EXPECT_EQ(owner->GetArmyOwnerHero(), nullptr);
        EXPECT_EQ(owner->GetArmyOwnerPlayer(), nullptr);
    }
    // The indexes follow the order of the insertions above: 0 is the castle and 1 the sign. Only
    // the castle may answer as one, though both are asked through the same base.
    EXPECT_NE(owners[0]->GetArmyOwnerCastle(), nullptr);
    EXPECT_EQ(owners[1]->GetArmyOwnerCastle(), nullptr);
}

// Castles take names out of a repository shared by the whole program. Resetting before each test
// gives it full lists, and resetting afterwards keeps the used names from reaching other tests.
class CastleNames : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

TEST_F(CastleNames, ACastleWithoutANameKeyTakesAnUnusedNameOfItsType) {
    iCastleT tower(3, CTLT_TOWER, CTLSZ_M, 0, 0, L"tower_m");
    // Starts the game's generator from the same seed as the separate one below, which lets the
    // test predict each draw without disturbing it.
    testing_support::SeededRandom seed(2024);
    iRandomGen expected(2024);
    // The tower's list holds CASTLE_NAME_33 .. CASTLE_NAME_48 in order.
    std::vector<int> left;
    for (int n = 33; n <= 48; ++n) left.push_back(n);
    // Mirrors the draw on a list of its own: one random number modulo the names left, so modulo
    // 16, then 15, then 14. The chosen entry is erased with the order kept. If index 2 came up
    // twice, the names would be 35 and then 36, because the later entries move down. Filling the
    // gap with the last entry would break the prediction.
    for (int i = 0; i < 3; ++i) {
        const iCastle castle(&tower, kCell, iWideString(), iWideString(), false);
        const size_t pick = expected.Rand() % left.size();
        EXPECT_EQ(castle.NameKey(), iFormat(L"CASTLE_NAME_%02d", left[pick])) << i;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // 16 names less 3 leaves 13. The three castles are already destroyed, so a destroyed castle
    // does not give its name back. The citadel's list is untouched, as each type has its own.
    EXPECT_EQ(ItemMgr().CastleRepos().Names(CTLT_TOWER).size(), 13u);
    EXPECT_EQ(ItemMgr().CastleRepos().Names(CTLT_CITADEL).size(), 16u);
    EXPECT_EQ(GameRand().State(), expected.State());

    // A castle given a name key draws nothing.
    const iCastle named(&tower, kCell, L"CASTLE_NAME_40", iWideString(), false);
    EXPECT_EQ(named.NameKey(), L"CASTLE_NAME_40");
    EXPECT_EQ(GameRand().State(), expected.State());
}

TEST_F(CastleNames, TheSeventeenthCastleOfATypeIsNomine) {
    iCastleT dungeon(4, CTLT_DUNGEON, CTLSZ_S, 0, 0, L"dungeon_s");
    testing_support::SeededRandom seed(7);
    // Uses up the dungeon's 16 names. Each castle dies at the end of its round, yet its name stays
    // taken.
    for (int i = 0; i < 16; ++i) {
        const iCastle castle(&dungeon, kCell, iWideString(), iWideString(), false);
        iWideString number;
        EXPECT_TRUE(castle.NameKey().BeginsWith(L"CASTLE_NAME_", number)) << i;
    }
    // The list is now empty, so there is nothing to pick from and the castle gets the fixed key
    // instead.
    const iCastle last(&dungeon, kCell, iWideString(), iWideString(), false);
    EXPECT_EQ(last.NameKey(), L"Nomine");
}

TEST(TreasureVariants, AddVariantAppendsAnEmptyGuardWithItsChance) {
    iTrVarCtr variants;
    EXPECT_TRUE(variants.IsEmpty());
    variants.AddVariant(30);
    variants.AddVariant(0);
    variants.AddVariant(70);
    // Must stop the test on a mismatch, since the loop below indexes an array of exactly three
    // chances.
    ASSERT_EQ(variants.Count(), 3u);
    // The zero in the middle shows that a variant without any chance is still stored, in its
    // place.
    const uint32_t chances[] = {30, 0, 70};
    size_t i = 0;
    for (const iTrVarCtr::Item& item : variants) {
        EXPECT_EQ(item.Chance(), chances[i]) << i;
        EXPECT_TRUE(item.Army().IsEmpty()) << i;
        EXPECT_EQ(item.LastChangedSlot(), -1) << i;
        EXPECT_TRUE(item.Rewards().IsEmpty()) << i;
        ++i;
    }
}

TEST(TreasureVariants, TheLastVariantIsFilledAndCopiedWhole) {
    iTrVarCtr variants;
    variants.AddVariant(40);
    Attributes guard;
    guard.emplace(L"Type", L"PIKEMAN");
    guard.emplace(L"Count", L"25");
    // Last() means the newest variant, so the filling has to happen before the next AddVariant.
    // The attributes arrive as text and become a group of 25 pikemen in slot 0.
    variants.Last().LoadFromXML(L"Creature", guard, false);
    variants.Last().Rewards().Add(iRewardItem(RIT_EXPERIENCE, 0, 500));
    variants.AddVariant(60);  // a later variant leaves the filled one alone

    // A copy by value, so the checks below show that the army and the rewards come along with the
    // chance.
    const iTrVarCtr::Item copy = variants[0];
    EXPECT_EQ(copy.Chance(), 40u);
    EXPECT_EQ(copy.Army()[0], iCreatGroup(CREAT_PIKEMAN, 25));
    ASSERT_EQ(copy.Rewards().Count(), 1u);
    EXPECT_EQ(copy.Rewards()[0], iRewardItem(RIT_EXPERIENCE, 0, 500));
    EXPECT_TRUE(variants[1].Army().IsEmpty());
    EXPECT_TRUE(variants[1].Rewards().IsEmpty());
    // Nobody stands behind a variant's army.
    iTrVarCtr::Item& item = variants[0];
    EXPECT_EQ(item.GetArmyOwnerHero(), nullptr);
    EXPECT_EQ(item.GetArmyOwnerCastle(), nullptr);
    EXPECT_EQ(item.GetArmyOwnerPlayer(), nullptr);
}

}  // namespace
