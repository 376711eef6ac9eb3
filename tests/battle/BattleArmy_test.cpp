// A side's stacks: built from the world army, summoned, valued and written back.
#include <gtest/gtest.h>

#include <iterator>

#include "battle/BattleArmy.h"
#include "battle/BattleGroup.h"
#include "battle/BattleTestBed.h"
#include "support/CaseDraws.h"
#include "support/LogCapture.h"

namespace {

using testing_support::BattleTestBed;
using testing_support::CaseDraws;
using testing_support::SetCreature;

// Follows a side's stacks from the world army into battle and back, checking slots, morale, value,
// the count of the living and what is written home. SetUp gives four creatures small round prices
// and powers so that expected sums can be worked by hand. A test fills a world army, lets Init
// build the battle groups from it, then changes groups through At and reads the totals again. At
// goes by position in the battle list, while ArmySlot leads back to the world slot, and the two
// differ as soon as a slot is empty or skipped.
class BattleArmyTest : public BattleTestBed {
protected:
    void SetUp() override {
        BattleTestBed::SetUp();
        SetCreature(CREAT_PEASANT, {.gold = 10, .power = 20, .nation = 0});
        SetCreature(CREAT_ARCHER, {.gold = 30, .power = 50, .nation = 0});
        SetCreature(CREAT_GOBLIN, {.gold = 15, .power = 25, .nation = 1});
        SetCreature(CREAT_CAVALRY, {.size = 2, .gold = 100, .power = 300, .nation = 2});
    }
};

TEST_F(BattleArmyTest, InitMakesOneGroupPerTypedSlotWithTheNationsMorale) {
    iArmy army;
    army.SetGroup(0, CREAT_PEASANT, 10);
    army.SetGroup(2, CREAT_GOBLIN, 4);
    army.SetGroup(5, CREAT_CAVALRY, 1);
    iBattleArmy battleArmy(&driver);
    battleArmy.Init(army, &sideA, -2);
    ASSERT_EQ(battleArmy.Count(), 3u);
    EXPECT_EQ(battleArmy.Member(), &sideA);
    // Empty slots leave no gap in the list: positions 0, 1, 2 hold the stacks of slots 0, 2, 5.
    const int slots[] = {0, 2, 5};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(battleArmy.At(i)->ArmySlot(), slots[i]);
        // Three nations: -1, with the bonus of -2.
        EXPECT_EQ(battleArmy.At(i)->FurtSkills()[FSK_MORALE], -3);
        EXPECT_EQ(battleArmy.At(i)->Member(), &sideA);
    }
    // Position 1 is the goblin stack from slot 2, since slot 1 was empty.
    EXPECT_EQ(battleArmy.At(1)->Count(), 4);
}

TEST_F(BattleArmyTest, StacksThatCannotFightAreSkippedWithAWarning) {
    iArmy army;
    // Each bad stack has a single fault, here a known creature with no count and next a full count
    // of a creature id past the table, so either fault alone must cause the skip.
    army.SetGroup(0, CREAT_PEASANT, 0);
    army.SetGroup(1, static_cast<CREATURE_TYPE>(CREAT_COUNT + 3), 5);
    army.SetGroup(2, CREAT_ARCHER, 2);
    // The capture has to exist before Init, which is where the warnings are logged.
    testing_support::LogCapture log;
    iBattleArmy battleArmy(&driver);
    battleArmy.Init(army, &sideA, 0);
    ASSERT_EQ(battleArmy.Count(), 1u);
    EXPECT_EQ(battleArmy.At(0)->ArmySlot(), 2);
    const auto warnings = log.Find(logkit::LEVEL_WARN, "battle_engine");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].message, "army slot 0 (creature 0, count 0) cannot fight: skipped");
    EXPECT_EQ(warnings[1].message,
              "army slot 1 (creature " + std::to_string(CREAT_COUNT + 3) + ", count 5) cannot fight: skipped");
}

TEST_F(BattleArmyTest, CostAndPowerCountOnlyTheLiving) {
    iArmy army;
    army.SetGroup(0, CREAT_PEASANT, 10);
    army.SetGroup(1, CREAT_ARCHER, 3);
    iBattleArmy battleArmy(&driver);
    battleArmy.Init(army, &sideA, 0);
    // Peasants give 100 and archers 90, so 190; power is 200 + 150 = 350.
    EXPECT_EQ(battleArmy.Cost(), 10 * 10 + 3 * 30);
    EXPECT_EQ(battleArmy.ArmyPower(), 10 * 20 + 3 * 50);
    battleArmy.At(1)->DestroyGroup();
    EXPECT_EQ(battleArmy.Cost(), 100);
    EXPECT_EQ(battleArmy.ArmyPower(), 200);
    EXPECT_EQ(battleArmy.AliveCount(), 1u);
    EXPECT_TRUE(battleArmy.AnyAlive());
    // A destroyed group stays in the list, so positions remain valid and the archers can be raised
    // again at position 1.
    EXPECT_EQ(battleArmy.Count(), 2u);
    // The living one last in the list still counts; with it gone, none is left.
    battleArmy.At(1)->Resurrect(30);
    battleArmy.At(0)->DestroyGroup();
    EXPECT_TRUE(battleArmy.AnyAlive());
    battleArmy.At(1)->DestroyGroup();
    EXPECT_FALSE(battleArmy.AnyAlive());
    EXPECT_EQ(battleArmy.AliveCount(), 0u);
    // An army that never went through Init has no groups and so nobody alive.
    EXPECT_FALSE(iBattleArmy(&driver).AnyAlive());
}

TEST_F(BattleArmyTest, TheLivingCountFollowsEveryWayAGroupDiesOrComesBack) {
    // The count the groups keep against a count of the living, over a long run of deaths
    // and returns drawn from a fixed seed, summoned groups and the screen's states included.
    iArmy army;
    army.SetGroup(0, CREAT_PEASANT, 10);
    army.SetGroup(3, CREAT_ARCHER, 3);
    army.SetGroup(5, CREAT_CAVALRY, 2);
    iBattleArmy battleArmy(&driver);
    battleArmy.Init(army, &sideA, 0);
    // The summoned goblins become the fourth group, so the draws below can pick them too.
    ASSERT_NE(battleArmy.Summon(iCreatGroup(CREAT_GOBLIN, 4), {2, 4}), nullptr);
    struct Change {
        const char* name;
        // The lambdas capture nothing, which lets them convert to plain function pointers.
        void (*apply)(iBattleGroup&);
    };
    const Change changes[] = {
        {"lethal strike",
         [](iBattleGroup& g) {
             int32_t damage = g.HitPointsLeft() + 1;
             g.ReceiveDamage(damage);
         }},
        {"light strike",
         [](iBattleGroup& g) {
             int32_t damage = 1;
             g.ReceiveDamage(damage);
         }},
        {"halved",
         [](iBattleGroup& g) {
             int32_t lost = 0;
             g.Half(lost);
         }},
        {"destroyed", [](iBattleGroup& g) { g.DestroyGroup(); }},
        {"raised", [](iBattleGroup& g) { g.Resurrect(g.FullHitPoints() * 2); }},
        {"healed", [](iBattleGroup& g) { g.Restore(5); }},
        {"shown dead", [](iBattleGroup& g) { g.SetState(iBattleGroup::ST_DEAD); }},
        {"shown idle", [](iBattleGroup& g) { g.SetState(iBattleGroup::ST_IDLE); }},
        {"shown struck", [](iBattleGroup& g) { g.SetState(iBattleGroup::ST_GETHIT); }},
    };
    CaseDraws draws{2024};
    size_t deaths = 0;
    // With 4 groups and 9 changes, 2000 steps give each pairing about 55 turns.
    for (int step = 0; step < 2000; ++step) {
        // The group is drawn whether alive or dead, so killing the dead and raising the living are
        // covered as well. The order of the two draws fixes the sequence for the seed.
        iBattleGroup& group = *battleArmy.At(draws.Next16(static_cast<uint32_t>(battleArmy.Count())));
        const Change& change = changes[draws.Next16(std::size(changes))];
        SCOPED_TRACE(change.name);
        // Read before the change, so that only a step from alive to dead counts as a death.
        const bool wasAlive = group.IsAlive();
        change.apply(group);
        if (wasAlive && !group.IsAlive()) ++deaths;
        size_t living = 0;
        // Asks each group afresh, independently of AliveCount.
        for (size_t i = 0; i < battleArmy.Count(); ++i) living += battleArmy.At(i)->IsAlive() ? 1 : 0;
        ASSERT_EQ(battleArmy.AliveCount(), living) << "step " << step;
        ASSERT_EQ(battleArmy.AnyAlive(), living != 0) << "step " << step;
    }
    // The run went through deaths and a fully dead army many times over.
    EXPECT_GT(deaths, 100u);
}

TEST_F(BattleArmyTest, SummonedGroupsArePlacedAndNeverWrittenBack) {
    iArmyOwner& owner = sideB.Owned();
    owner.SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 4));
    iBattleArmy battleArmy(&driver);
    battleArmy.Init(owner.Army(), &sideB, 5);
    iBattleGroup* summoned = battleArmy.Summon(iCreatGroup(CREAT_GOBLIN, 12), {10, 3});
    ASSERT_NE(summoned, nullptr);
    EXPECT_EQ(summoned->ArmySlot(), -1);
    EXPECT_EQ(summoned->Pos(), (iPoint{10, 3}));
    // The bonus of 5 given to Init does not reach a summoned group.
    EXPECT_EQ(summoned->FurtSkills()[FSK_MORALE], 0);
    EXPECT_EQ(summoned->Facing(), 1);
    EXPECT_EQ(driver.added.back(), summoned);
    ASSERT_EQ(battleArmy.Count(), 2u);
    EXPECT_EQ(battleArmy.At(1), summoned);

    // Opened after the successful summon, so the two warnings counted belong to the two refusals.
    testing_support::LogCapture log;
    EXPECT_EQ(battleArmy.Summon(iCreatGroup(CREAT_UNKNOWN, 3), {9, 3}), nullptr);
    EXPECT_EQ(battleArmy.Summon(iCreatGroup(CREAT_GOBLIN, 0), {9, 3}), nullptr);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "battle_engine"), 2u);

    // The 15 points cost exactly one of the four peasants, so 3 are written back.
    int damage = 15;
    battleArmy.At(0)->ReceiveDamage(damage);
    battleArmy.Synchronize(&owner);
    EXPECT_EQ(owner.Army().At(0), iCreatGroup(CREAT_PEASANT, 3));
    // The goblins have army slot -1 and must not spill into the owner's free slots.
    for (uint32_t slot = 1; slot < iArmy::SLOTS; ++slot) EXPECT_FALSE(owner.Army().At(slot).IsValid());
}

}  // namespace
