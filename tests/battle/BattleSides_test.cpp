// The sides of a battle: what the construction sides show, the two sides together, and
// how a wandering guard splits its stack.
#include <gtest/gtest.h>

#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleTestBed.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"

namespace {

using testing_support::BattleTestBed;
using testing_support::SetCreature;

class BattleSidesTest : public BattleTestBed {};

struct SplitCase {
    const char* name;
    int count;
    int guardPower;
    int enemyPower;  // one creature of that power; 0 for an empty army
    std::vector<int> stacks;
};

TEST_F(BattleSidesTest, GuardSplitsByStrength) {
    // A split fills the slots from 0 upwards, and creatures left over go one each to the first
    // slots: 40 in three stacks is 13 each with 1 left, so 14, 13, 13; 20 in six is 3 each with 2
    // left, so 4, 4, 3, 3, 3, 3.
    const SplitCase cases[] = {
        {"three stacks", 40, 100, 5000, {14, 13, 13}},
        {"ten times stronger, five creatures", 5, 1000, 2000, {1, 1, 1, 1, 1}},
        {"much weaker", 40, 10, 60000, {40}},
        {"enemy of no power", 20, 5, 0, {4, 4, 3, 3, 3, 3}},
        {"no creatures", 0, 100, 100, {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetCreature(CREAT_ORC, {.power = c.guardPower});
        SetCreature(CREAT_PEASANT, {.power = c.enemyPower});
        iArmyOwner guard;
        guard.SetArmyGroup(0, iCreatGroup(CREAT_ORC, c.count));
        iArmy enemy;
        // With power 0 no group is placed at all, so the split meets an army without stacks rather
        // than a weak one.
        if (c.enemyPower > 0) enemy.SetGroup(3, CREAT_PEASANT, 1);
        SplitGuardStack(guard, &enemy);
        for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) {
            // Slots past the expected list must be empty too, so a split into too many stacks
            // fails here.
            if (slot < c.stacks.size())
                EXPECT_EQ(guard.Army().At(slot), iCreatGroup(CREAT_ORC, c.stacks[slot])) << slot;
            else
                EXPECT_FALSE(guard.Army().At(slot).IsValid()) << slot;
        }
    }
}

TEST_F(BattleSidesTest, InfoPreparesBothSidesInOrderAndCleansUpForEveryCopy) {
    struct Preparing : testing_support::TestBattleMember {
        Preparing(Side side, std::vector<std::pair<iBattleMember*, iBattleMember*>>& calls, int& deleted)
            : TestBattleMember(side), m_calls(calls), m_deleted(deleted) {}
        ~Preparing() override { ++m_deleted; }
        void OnPrepare(iBattleMember* enemy) override { m_calls.emplace_back(this, enemy); }
        // Both are references to the test's own variables, since the count is read after the
        // members are deleted.
        std::vector<std::pair<iBattleMember*, iBattleMember*>>& m_calls;
        int& m_deleted;
    };
    std::vector<std::pair<iBattleMember*, iBattleMember*>> calls;
    int deleted = 0;
    // Made with new because Cleanup deletes the members it is given.
    auto* a = new Preparing(iBattleMember::ASSAULTER, calls, deleted);
    auto* d = new Preparing(iBattleMember::DEFENDER, calls, deleted);
    iBattleInfo info(a, d);
    // Constructing the info has already prepared both sides, the assaulter first, each with the
    // other as its enemy.
    EXPECT_EQ(calls, (std::vector<std::pair<iBattleMember*, iBattleMember*>>{{a, d}, {d, a}}));
    iBattleInfo copy = info;
    // The copy holds the same two members, so this one Cleanup deletes both; info must not be
    // cleaned up as well.
    copy.Cleanup();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(copy.assaulter, nullptr);
    EXPECT_EQ(copy.defender, nullptr);
    iBattleInfo empty;
    empty.Cleanup();
    EXPECT_EQ(empty.assaulter, nullptr);
}

TEST_F(BattleSidesTest, ConstructionSidesFightWithTheGuardArmy) {
    iOwnCnst mine(nullptr, {3, 4});
    mine.SetArmyGroup(1, iCreatGroup(CREAT_ORC, 7));
    iBattleMember_OwnCnst own(&mine);
    EXPECT_EQ(own.GetType(), iBattleMember::OwnCnst);
    EXPECT_EQ(own.GetSide(), iBattleMember::DEFENDER);
    EXPECT_TRUE(own.FurtSkills().IsZero());
    EXPECT_EQ(own.Owner(), PID_NEUTRAL);
    EXPECT_EQ(own.Army(), &mine.Army());
    EXPECT_EQ(own.ArmyOwner(), &mine);
    EXPECT_EQ(own.BaseMapObject(), &mine);
    EXPECT_EQ(own.SpellCaster(), nullptr);
    EXPECT_TRUE(own.IsValid());
    EXPECT_FALSE(own.CanBeEmpty());
    EXPECT_EQ(own.Name(), iWideString());
    EXPECT_EQ(DynamicCast<iBattleMember_OwnCnst>(static_cast<iBattleMember*>(&own)), &own);
    EXPECT_EQ(DynamicCast<iBattleMember_VisCnst>(static_cast<iBattleMember*>(&own)), nullptr);
    // The cast finds only the concrete type: asked for the base class it gives null, so it cannot
    // stand in for a plain upcast.
    EXPECT_EQ(DynamicCast<iBattleMember>(static_cast<iBattleMember*>(&own)), nullptr);

    iVisCnst site(nullptr, {5, 6}, false);
    iBattleMember_VisCnst vis(&site);
    EXPECT_EQ(vis.GetType(), iBattleMember::VisCnst);
    EXPECT_EQ(vis.Owner(), PID_NEUTRAL);
    EXPECT_EQ(vis.ArmyOwner(), &site);
    EXPECT_EQ(vis.BaseMapObject(), &site);

    // A side built on no construction must answer null for its army instead of reaching through
    // the missing object.
    iBattleMember_OwnCnst none(nullptr);
    EXPECT_EQ(none.Army(), nullptr);
    EXPECT_EQ(none.ArmyOwner(), nullptr);
}

}  // namespace
