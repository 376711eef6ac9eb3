// Death, healing, the new round, spells on a group, perks of a strike, the cells of a
// group and writing survivors back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleGroup.h"
#include "battle/BattleTestBed.h"
#include "core/Random.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::BattleTestBed;
using testing_support::CreatureStats;
using testing_support::RecordingSpell;
using testing_support::SeedForDraw;
using testing_support::SetCreature;

// Fixture for the tests below. Make, driver, sideA and sideB come from the test bed, and Wounded
// adds a ready-made group whose hit points are easy to count by hand.
class BattleGroupLifeTest : public BattleTestBed {
protected:
    // Count creatures of 15 hit points, the first wounded down to top.
    std::unique_ptr<iBattleGroup> Wounded(int count, int top) {
        // The creature data has to be set before Make, because the group is built from it.
        SetCreature(CREAT_PEASANT, {.hp = 15});
        auto group = Make(CREAT_PEASANT, count);
        // A top from 1 to 15 cuts at most 14 hit points, so the wounding itself never kills and
        // the group keeps its full count.
        int cut = 15 - top;
        // ReceiveDamage takes its argument by reference and writes back what was really taken, so
        // the amount must be a variable.
        if (cut > 0) group->ReceiveDamage(cut);
        // Drops what the preparation reported, so that a test sees only the records of its own
        // calls.
        driver.Clear();
        return group;
    }
};

// One row for ReceiveDamage: the group before, the damage asked for, and what must be returned,
// written back, left over and shown. Here taken differs from damage only when the group has fewer
// hit points than the damage.
struct DamageCase {
    const char* name;
    int count;
    int top;
    int damage;
    bool advanced;
    int killed;
    int taken;
    int countAfter;
    int topAfter;
    const char* cellText;
    std::vector<std::string> log;
};

// The hit points work as one pool of full creatures plus a wounded top. Five creatures of 15 hold
// 75; 37 damage leaves 38, which is two full creatures and a top of 8, so two die. A hit that
// exactly uses up the top moves on to the next creature at 15, not to a top of 0. Three with a top
// of 4 hold 34, so 1000 damage is cut to 34.
TEST_F(BattleGroupLifeTest, ReceiveDamageTable) {
    const DamageCase cases[] = {
        {"kills two, advanced", 5, 15, 37, true, 2, 37, 3, 8, "37 (-2)", {"2 Peasants perish"}},
        {"kills two, plain", 5, 15, 37, false, 2, 37, 3, 8, " -2", {"2 Peasants perish"}},
        {"kills nobody, plain", 5, 15, 5, false, 0, 5, 5, 10, "", {}},
        {"kills nobody, advanced", 5, 15, 5, true, 0, 5, 5, 10, "5", {}},
        {"exact top", 5, 4, 4, false, 1, 4, 4, 15, " -1", {"1 Peasants perish"}},
        {"zero damage", 2, 15, 0, true, 0, 0, 2, 15, "0", {}},
        {"whole group", 3, 4, 1000, false, 3, 34, 0, 0, " -3", {"3 Peasants perish"}},
        {"damage equal to hit points left", 3, 4, 34, false, 3, 34, 0, 0, " -3", {"3 Peasants perish"}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting changes only the text over the cell: advanced shows the damage with the
        // kills in brackets, plain shows just the kills. Kills, counts and log stay the same.
        gSettings.SetEntryValue(CET_ADVANCEDCOMBAT, c.advanced ? 1 : 0);
        auto group = Wounded(c.count, c.top);
        group->Place({6, 2});
        driver.Clear();
        // Compared as a difference, so the check concerns this hit alone.
        const int casualtiesBefore = group->Casualties();
        // The row is const and ReceiveDamage overwrites its argument, hence the copy.
        int damage = c.damage;
        EXPECT_EQ(group->ReceiveDamage(damage), c.killed);
        EXPECT_EQ(damage, c.taken);
        EXPECT_EQ(group->Count(), c.countAfter);
        EXPECT_EQ(group->TopHitPoints(), c.topAfter);
        EXPECT_EQ(group->Casualties() - casualtiesBefore, c.killed);
        EXPECT_EQ(group->IsAlive(), c.countAfter > 0);
        EXPECT_EQ(driver.log, c.log);
        // A hit reports one cell text even when that text is empty, as for a plain hit without
        // kills. The assertion also guards the index below.
        ASSERT_EQ(driver.cells.size(), 1u);
        EXPECT_EQ(driver.cells[0].text, c.cellText);
        EXPECT_EQ(driver.cells[0].cell, (iPoint{6, 2}));
    }
}

// DestroyGroup counts the last creature as a casualty. A later hit must return 0, write 0 back
// over the 40, and leave the casualties at 1, or the same creature would be counted twice.
TEST_F(BattleGroupLifeTest, DeadGroupTakesNothing) {
    auto group = Wounded(1, 15);
    group->DestroyGroup();
    EXPECT_EQ(group->Casualties(), 1);
    int damage = 40;
    EXPECT_EQ(group->ReceiveDamage(damage), 0);
    EXPECT_EQ(damage, 0);
    EXPECT_EQ(group->Casualties(), 1);
}

// An odd count rounds the dead up: of 7, 4 die and 3 stay. The loss is in hit points: 4 times 15
// is 60. With 6 and a top of 3, three die for 45 of the 78 hit points, so the wounded top is not
// what is charged. A single creature at 9 loses only those 9.
TEST_F(BattleGroupLifeTest, HalfKillsTheLargerHalf) {
    const struct {
        int count;
        int top;
        int killed;
        int lost;
        int countAfter;
    } cases[] = {{1, 9, 1, 9, 0}, {7, 15, 4, 60, 3}, {6, 3, 3, 45, 3}};
    for (const auto& c : cases) {
        auto group = Wounded(c.count, c.top);
        // The value -1 cannot be a real loss, so the check below fails if Half leaves the argument
        // unwritten.
        int lost = -1;
        EXPECT_EQ(group->Half(lost), c.killed);
        EXPECT_EQ(lost, c.lost);
        EXPECT_EQ(group->Count(), c.countAfter);
        EXPECT_EQ(group->IsAlive(), c.countAfter > 0);
        EXPECT_EQ(group->Casualties(), c.killed);
        ASSERT_EQ(driver.cells.size(), 1u);
        EXPECT_EQ(driver.cells[0].text, "HALF");
        EXPECT_EQ(driver.log, (std::vector<std::string>{std::to_string(c.killed) + " Peasants perish"}));
    }
}

// The test pins both the effect and the use of random numbers. Halving 7 archers of 10 hit points
// kills 4, and the striking side is credited with 40 rather than with the strike's own damage of
// 1. Equal minimum and maximum damage keep the damage roll from adding a draw.
TEST_F(BattleGroupLifeTest, HalvingStrikeIsOneDrawAndCreditsTheLoss) {
    SetCreature(CREAT_PEASANT, {.hp = 15, .minDamage = 1, .maxDamage = 1, .perks = CPERK_DOHALF});
    SetCreature(CREAT_ARCHER, {.hp = 10});
    auto attacker = Make(CREAT_PEASANT, 1);
    auto target = Make(CREAT_ARCHER, 7, &sideB);
    // A seed whose first draw out of 10 gives 0, the value on which the halving perk works.
    const uint32_t seed = SeedForDraw(0, 10);
    testing_support::SeededRandom fixed(seed);
    driver.Clear();
    attacker->Attack(target.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
    EXPECT_EQ(target->Count(), 3);
    EXPECT_EQ(sideA.DamageDealt(), 40);
    EXPECT_EQ(driver.log, (std::vector<std::string>{"Peasants2 halve", "4 Archers perish"}));
    // A separate generator with the same seed, advanced once. Equal states prove that the strike
    // took exactly one number; one more or one less would shift every later roll of a battle.
    iRandomGen reference(seed);
    reference.Rand();
    EXPECT_EQ(GameRand().State(), reference.State());

    // A draw other than 0 strikes normally, after the same single draw.
    const uint32_t other = SeedForDraw(3, 10);
    GameRand().SetState(other);
    attacker->Attack(target.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
    EXPECT_EQ(target->Count(), 3);
    // The normal strike of 1 takes the top from 10 to 9 and kills nobody.
    EXPECT_EQ(target->TopHitPoints(), 9);
}

// One row for Resurrect: the state before, the healing offered, how many creatures return, and the
// state after.
struct HealCase {
    const char* name;
    int count;      // alive before the healing
    int initCount;  // at the start
    int top;
    int hitPoints;
    int brought;
    int countAfter;
    int topAfter;
};

// Healing first fills the top, and each further 15 or part of it brings one creature back. With a
// top of 5, 21 makes 26: one returns and the top is 11. A dead group starts from a top of 0 and
// gets at least one creature, so 22 gives one with 7, 30 gives one with 15, and only 31 gives two.
// The result stops at the initial count with a full top, so 200 on 2 of 4 brings back just 2.
TEST_F(BattleGroupLifeTest, ResurrectAndItsCount) {
    const HealCase cases[] = {
        {"dead group, less than one creature", 0, 4, 0, 6, 1, 1, 6},
        {"dead group, exactly one creature", 0, 4, 0, 15, 1, 1, 15},
        {"dead group, one and a half", 0, 4, 0, 22, 1, 1, 7},
        {"dead group, two creatures", 0, 4, 0, 30, 1, 1, 15},
        {"dead group, beyond two", 0, 4, 0, 31, 2, 2, 1},
        {"wounded top only", 2, 4, 5, 10, 0, 2, 15},
        {"two back", 2, 4, 15, 30, 2, 4, 15},
        {"one back", 2, 4, 5, 21, 1, 3, 11},
        {"beyond the initial count", 2, 4, 15, 200, 2, 4, 15},
        {"no healing", 0, 4, 0, 0, 0, 0, 0},
    };
    for (const HealCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = Wounded(c.initCount, 15);
        // Kills whole creatures out of an unhurt group, so the survivors' top is still 15 and the
        // second hit can set the wanted top exactly.
        int kill = (c.initCount - c.count) * 15;
        if (kill > 0) group->ReceiveDamage(kill);
        if (c.count > 0 && c.top < 15) {
            int cut = 15 - c.top;
            group->ReceiveDamage(cut);
        }
        ASSERT_EQ(group->Count(), c.count);
        // The forecast must match what Resurrect then does and must not change the group, since
        // the same healing is applied right after it.
        EXPECT_EQ(group->CountResurrected(c.hitPoints), c.brought);
        const int casualties = group->Casualties();
        // Turned against its side's own direction, so that a revived group facing its side's way
        // again can only come from Resurrect.
        group->SetFacing(1 - sideA.GetSide());
        EXPECT_EQ(group->Resurrect(c.hitPoints), c.brought);
        EXPECT_EQ(group->Count(), c.countAfter);
        EXPECT_EQ(group->TopHitPoints(), c.topAfter);
        // Each creature brought back is taken off the casualties.
        EXPECT_EQ(group->Casualties(), casualties - c.brought);
        if (c.countAfter > 0) {
            EXPECT_TRUE(group->IsAlive());
        }
        // Only a return from the dead is checked for facing; a living group that is merely healed
        // is not covered by this row check.
        if (c.count == 0 && c.countAfter > 0) {
            EXPECT_EQ(group->Facing(), sideA.GetSide());
        }
    }
}

// The new round refills the top of a dead regenerating group to 15 but leaves its count at 0, so
// it stays dead. That top counts in a later healing: 15 + 20 is 35, which brings two, while the
// plain group starts from 0 and 20 brings one.
TEST_F(BattleGroupLifeTest, DeadRegeneratingGroupComesBackWithOneMore) {
    SetCreature(CREAT_TROLL, {.hp = 15, .perks = CPERK_REGENERATES});
    SetCreature(CREAT_PEASANT, {.hp = 15});
    auto troll = Make(CREAT_TROLL, 4);
    auto peasant = Make(CREAT_PEASANT, 4);
    troll->DestroyGroup();
    peasant->DestroyGroup();
    troll->NewRound();
    peasant->NewRound();
    EXPECT_EQ(troll->TopHitPoints(), 15);
    EXPECT_EQ(troll->Count(), 0);
    EXPECT_FALSE(troll->IsAlive());
    EXPECT_EQ(peasant->Resurrect(20), 1);
    EXPECT_EQ(troll->Resurrect(20), 2);
}

// A ghost group cannot be resurrected even with a loss and a wounded top: 45 less 20 leaves two
// creatures, the top at 10. For others a single missing hit point is enough. Restore fills the top
// and stops there, so 100 adds no creature to the three.
TEST_F(BattleGroupLifeTest, CanResurrectAndRestore) {
    SetCreature(CREAT_GOBLIN, {.hp = 15, .perks = CPERK_GHOST});
    auto ghost = Make(CREAT_GOBLIN, 3);
    int cut = 20;
    ghost->ReceiveDamage(cut);
    EXPECT_FALSE(ghost->CanResurrect());

    auto group = Wounded(3, 15);
    EXPECT_FALSE(group->CanResurrect());
    group = Wounded(3, 14);
    EXPECT_TRUE(group->CanResurrect());
    group->Restore(100);
    EXPECT_EQ(group->TopHitPoints(), 15);
    EXPECT_EQ(group->Count(), 3);
    EXPECT_FALSE(group->CanResurrect());
}

// The HITS skill is added to the creature's own hit points: 2 + 3 is 5, and two creatures hold 10.
// With -9 the sum would be -7, and the floor of 1 keeps the divisions by full hit points valid: 2
// damage then kills two, and 2 healing brings both back.
TEST_F(BattleGroupLifeTest, HitsSkillSetsFullHitPointsAndNeverStallsBelowOne) {
    SetCreature(CREAT_PEASANT, {.hp = 2});
    iFurtSkills skills;
    skills[FSK_HITS] = 3;
    testing_support::TestBattleMember side(iBattleMember::ASSAULTER, skills);
    auto group = Make(CREAT_PEASANT, 2, &side);
    EXPECT_EQ(group->TopHitPoints(), 5);
    EXPECT_EQ(group->HitPointsLeft(), 10);
    // A HITS that would leave a creature without hit points still counts 1.
    skills[FSK_HITS] = -9;
    testing_support::TestBattleMember weak(iBattleMember::ASSAULTER, skills);
    auto frail = Make(CREAT_PEASANT, 3, &weak);
    EXPECT_EQ(frail->FullHitPoints(), 1);
    int damage = 2;
    EXPECT_EQ(frail->ReceiveDamage(damage), 2);
    EXPECT_EQ(frail->Resurrect(2), 2);
}

// Attack and defence are both 5, so the strikes deal their plain damage. Ten ghosts deal 50, kill
// 5 creatures of 10 hit points and grow by those 5, past the 10 they started with. Growth follows
// the number killed, not the hit points taken.
TEST_F(BattleGroupLifeTest, GhostGrowsBeyondItsInitialCountAndDrainHeals) {
    SetCreature(CREAT_GOBLIN, {.attack = 5, .hp = 15, .minDamage = 5, .maxDamage = 5, .perks = CPERK_GHOST});
    SetCreature(CREAT_ORC, {.attack = 5, .hp = 15, .minDamage = 10, .maxDamage = 10, .perks = CPERK_DRAINLIFES});
    SetCreature(CREAT_PEASANT, {.defence = 5, .hp = 10});
    SetCreature(CREAT_ARCHER, {.defence = 5, .hp = 10, .perks = CPERK_UNDEAD});
    auto ghost = Make(CREAT_GOBLIN, 10);
    auto victims = Make(CREAT_PEASANT, 20, &sideB);
    ghost->Attack(victims.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
    EXPECT_EQ(victims->Count(), 15);
    EXPECT_EQ(ghost->Count(), 15);
    EXPECT_EQ(ghost->Casualties(), 0);

    auto undead = Make(CREAT_ARCHER, 20, &sideB);
    ghost->Attack(undead.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
    // Undead victims add nothing: the ghosts keep their 15 although the strike lands.
    EXPECT_EQ(ghost->Count(), 15);

    auto drainer = Make(CREAT_ORC, 4);
    // Four orcs hold 60 hit points; 40 damage leaves 20, which is one full creature and a top of
    // 5.
    int cut = 40;
    drainer->ReceiveDamage(cut);
    ASSERT_EQ(drainer->Count(), 2);
    auto more = Make(CREAT_PEASANT, 20, &sideB);
    // 20 damage heals 20 on a top of 5: one back, the top at 10.
    drainer->Attack(more.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
    EXPECT_EQ(drainer->Count(), 3);
    EXPECT_EQ(drainer->TopHitPoints(), 10);
    EXPECT_EQ(drainer->Casualties(), 1);
}

// The strike's damage is remembered and a shrinking part of it returns in each of three rounds: a
// quarter, a tenth and a twentieth, so 100 gives 25, 10 and 5. Fractions are dropped, so a strike
// of 3 gives 0 three times, yet the rounds still run and are still logged.
TEST_F(BattleGroupLifeTest, PoisonLingersThreeRoundsForThePoisoner) {
    SetCreature(CREAT_PEASANT, {.minDamage = 100, .maxDamage = 100, .perks = CPERK_POISON});
    SetCreature(CREAT_ARCHER, {.hp = 1000});
    const struct {
        int strike;
        std::vector<int> dealt;
    } cases[] = {{100, {25, 10, 5}}, {3, {0, 0, 0}}};
    for (const auto& c : cases) {
        SetCreature(CREAT_PEASANT, {.minDamage = c.strike, .maxDamage = c.strike, .perks = CPERK_POISON});
        // New sides for each row, so that the damage credited starts from zero.
        testing_support::TestBattleMember poisoner(iBattleMember::ASSAULTER);
        testing_support::TestBattleMember victimSide(iBattleMember::DEFENDER);
        auto attacker = Make(CREAT_PEASANT, 1, &poisoner);
        auto target = Make(CREAT_ARCHER, 5, &victimSide);
        attacker->Attack(target.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
        EXPECT_EQ(target->LingerDamage(), c.strike);
        EXPECT_EQ(target->LingerRounds(), 3);
        int expectedDealt = c.strike;
        for (int dealt : c.dealt) {
            driver.Clear();
            const int before = target->HitPointsLeft();
            target->NewRound();
            EXPECT_EQ(before - target->HitPointsLeft(), dealt);
            // The log names the remembered strike, not the part dealt in this round.
            EXPECT_EQ(driver.log.at(0), "Lingering " + std::to_string(c.strike));
            expectedDealt += dealt;
            // Lingering damage is credited to the side that poisoned, although it falls in the
            // victim's own NewRound.
            EXPECT_EQ(poisoner.DamageDealt(), expectedDealt);
            EXPECT_EQ(victimSide.DamageDealt(), 0);
        }
        EXPECT_EQ(target->LingerRounds(), 0);
        driver.Clear();
        target->NewRound();
        EXPECT_TRUE(driver.log.empty());
    }
}

// The strike of 100 finds only 20 hit points, and the poison remembers the 20 really taken. On a
// dead group the new round still logs and counts down from 3 to 2, but nobody is credited, so
// damage totals do not grow from a corpse.
TEST_F(BattleGroupLifeTest, PoisonOnADeadGroupDealsNothing) {
    SetCreature(CREAT_PEASANT, {.minDamage = 100, .maxDamage = 100, .perks = CPERK_POISON});
    SetCreature(CREAT_ARCHER, {.hp = 10});
    auto attacker = Make(CREAT_PEASANT, 1);
    auto target = Make(CREAT_ARCHER, 2, &sideB);
    attacker->Attack(target.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
    ASSERT_FALSE(target->IsAlive());
    EXPECT_EQ(target->LingerDamage(), 20);
    const int dealtBefore = sideA.DamageDealt();
    driver.Clear();
    target->NewRound();
    EXPECT_EQ(sideA.DamageDealt(), dealtBefore);
    EXPECT_EQ(driver.log, (std::vector<std::string>{"Lingering 20"}));
    EXPECT_EQ(target->LingerRounds(), 2);
}

// Ten orcs drop to 6 without effect; at 5, half the initial count, the perk adds the spell with
// 999 rounds and a value of 3. A further loss below half renews the duration, but adds neither a
// second entry nor another 3 to the attack.
TEST_F(BattleGroupLifeTest, FuryGetsBloodlustOnceAtHalfStrength) {
    SetCreature(CREAT_ORC, {.hp = 10, .perks = CPERK_FURY});
    auto group = Make(CREAT_ORC, 10);
    const int attack = group->FurtSkills()[FSK_ATTACK];
    int damage = 40;
    group->ReceiveDamage(damage);
    EXPECT_TRUE(group->Spells().empty());
    damage = 10;
    group->ReceiveDamage(damage);
    ASSERT_EQ(group->Count(), 5);
    ASSERT_EQ(group->Spells().size(), 1u);
    EXPECT_EQ(group->Spells()[0].spell->Id(), MSP_BLOODLUST);
    EXPECT_EQ(group->Spells()[0].duration, 999);
    EXPECT_EQ(group->Spells()[0].param, 3);
    EXPECT_EQ(group->FurtSkills()[FSK_ATTACK], attack + 3);
    // One round passes so that the duration is 998; without it the renewal back to 999 could not
    // be seen.
    group->NewRound();
    EXPECT_EQ(group->Spells()[0].duration, 998);
    damage = 10;
    group->ReceiveDamage(damage);
    EXPECT_EQ(group->Spells().size(), 1u);
    EXPECT_EQ(group->Spells()[0].duration, 999);
    EXPECT_EQ(group->FurtSkills()[FSK_ATTACK], attack + 3);
}

// A new round lowers each limited duration and removes the entries that have run out, two of them
// in one pass here. On removal the spell receives the group and the value it was added with, which
// is what it needs to undo its effect. A duration of -1 is left alone, through all seven rounds of
// this test.
TEST_F(BattleGroupLifeTest, SpellDurationsRunDownAndOnlyMinusOneLasts) {
    SetCreature(CREAT_PEASANT, {});
    auto group = Make(CREAT_PEASANT, 1);
    RecordingSpell twoRounds(MSP_HASTE), forever(MSP_DISRAY), zero(MSP_SHIELD), one(MSP_PRECISION);
    group->AddSpell(&twoRounds, 2, 7);
    group->AddSpell(&forever, -1, 8);
    group->AddSpell(&zero, 0, 9);
    group->AddSpell(&one, 1, 10);
    group->NewRound();
    // Zero rounds ends at the next round like one round does.
    ASSERT_EQ(group->Spells().size(), 2u);
    EXPECT_EQ(group->Spells()[0].spell, &twoRounds);
    EXPECT_EQ(group->Spells()[0].duration, 1);
    EXPECT_EQ(group->Spells()[1].spell, &forever);
    EXPECT_EQ(zero.removed, (std::vector<std::pair<iBattleGroup*, int32_t>>{{group.get(), 9}}));
    EXPECT_EQ(one.removed, (std::vector<std::pair<iBattleGroup*, int32_t>>{{group.get(), 10}}));
    group->NewRound();
    ASSERT_EQ(group->Spells().size(), 1u);
    EXPECT_EQ(twoRounds.removed, (std::vector<std::pair<iBattleGroup*, int32_t>>{{group.get(), 7}}));
    for (int i = 0; i < 5; ++i) group->NewRound();
    EXPECT_EQ(group->Spells().size(), 1u);
    EXPECT_TRUE(forever.removed.empty());
}

// RemoveSpell takes out every entry with the given id, not just the first. The two matching
// entries stand on both sides of the one that stays, so a loop that loses its place after an erase
// would show here. AddSpell itself does not merge entries of one id.
TEST_F(BattleGroupLifeTest, RemoveSpellKeepsTheOrderOfTheOthers) {
    SetCreature(CREAT_PEASANT, {});
    auto group = Make(CREAT_PEASANT, 1);
    RecordingSpell a(MSP_HASTE), b(MSP_SLOW), c(MSP_HASTE);
    group->AddSpell(&a, 3, 1);
    group->AddSpell(&b, 3, 2);
    group->AddSpell(&c, 3, 3);
    group->RemoveSpell(MSP_HASTE);
    ASSERT_EQ(group->Spells().size(), 1u);
    EXPECT_EQ(group->Spells()[0].spell, &b);
    EXPECT_EQ(a.removed.size(), 1u);
    EXPECT_EQ(c.removed.size(), 1u);
    // An index past the end is ignored.
    group->RemoveSpellAt(5);
    EXPECT_EQ(group->Spells().size(), 1u);
    // Renewing through the list keeps the value and adds nothing.
    EXPECT_FALSE(AddSpellToList(group.get(), &b, 9, 42));
    EXPECT_EQ(group->Spells()[0].duration, 9);
    EXPECT_EQ(group->Spells()[0].param, 2);
    EXPECT_TRUE(AddSpellToList(group.get(), &a, 4, 5));
    EXPECT_EQ(group->Spells().size(), 2u);
}

// The result is -1 with nothing that counts, 1 for good effects only, 2 for bad only and 0 for a
// mix. Neutral spells do not count, so neutral with slow is 2. Lingering poison counts as a bad
// effect: alone it gives 2, with haste 0.
TEST_F(BattleGroupLifeTest, SpellsDisposition) {
    SetCreature(CREAT_PEASANT, {});
    // The test writes the dispositions it depends on into the shared table, so that it does not
    // rest on the loaded spell data.
    SPELL_DESCRIPTORS[MSP_HASTE].disposition = SPD_POSITIVE;
    SPELL_DESCRIPTORS[MSP_SLOW].disposition = SPD_NEGATIVE;
    SPELL_DESCRIPTORS[MSP_SHIELD].disposition = SPD_NEUTRAL;
    RecordingSpell haste(MSP_HASTE), slow(MSP_SLOW), neutral(MSP_SHIELD);
    const struct {
        std::vector<const iCombatSpell*> spells;
        bool poisoned;
        int expected;
    } cases[] = {
        {{}, false, -1},     {{&neutral}, false, -1},       {{&haste}, false, 1},
        {{&slow}, false, 2}, {{&haste, &slow}, false, 0},   {{}, true, 2},
        {{&haste}, true, 0}, {{&neutral, &slow}, false, 2},
    };
    SetCreature(CREAT_ORC, {.minDamage = 50, .maxDamage = 50, .perks = CPERK_POISON});
    for (const auto& c : cases) {
        auto group = Make(CREAT_PEASANT, 100, &sideB);
        for (const iCombatSpell* spell : c.spells) group->AddSpell(spell, 3, 0);
        if (c.poisoned) {
            auto orc = Make(CREAT_ORC, 1);
            orc->Attack(group.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
        }
        EXPECT_EQ(group->SpellsDispos(), c.expected);
    }
}

// CanAct looks the given number of rounds ahead. A blinding spell with 2 rounds left blocks rounds
// 0 and 1, and -1 blocks all five asked about. The blinded flag blocks only the current round, so
// with a spell of 4 rounds it adds nothing.
TEST_F(BattleGroupLifeTest, BlindnessAndCanAct) {
    SetCreature(CREAT_PEASANT, {.hp = 100});
    const iCombatSpell* blind = DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(MSP_BLIND));
    ASSERT_NE(blind, nullptr);
    const struct {
        int duration;
        bool flag;
        std::vector<bool> canAct;  // rounds 0 .. 4
    } cases[] = {
        {2, false, {false, false, true, true, true}},
        {-1, false, {false, false, false, false, false}},
        {0, true, {false, true, true, true, true}},
        {4, true, {false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        auto group = Make(CREAT_PEASANT, 1);
        // A duration of 0 in a row means that no spell is added, which leaves the flag to act
        // alone.
        if (c.duration != 0) group->AddSpell(blind, c.duration, 0);
        group->SetBlinded(c.flag);
        for (int r = 0; r < 5; ++r) EXPECT_EQ(group->CanAct(r), c.canAct[r]) << "round " << r;
    }
    // Damage ends a blinding spell but not a perk's blind entry.
    auto spelled = Make(CREAT_PEASANT, 1);
    spelled->AddSpell(blind, 3, 0);
    // The flag is what tells a cast blinding from a perk's entry: with it set, 1 damage removes
    // the spell, and without it the same entry survives the hit and still blocks the group. The
    // 100 hit points keep both groups alive.
    spelled->SetBlinded(true);
    int damage = 1;
    spelled->ReceiveDamage(damage);
    EXPECT_TRUE(spelled->Spells().empty());
    auto perked = Make(CREAT_PEASANT, 1);
    perked->AddSpell(blind, 3, 0);
    damage = 1;
    perked->ReceiveDamage(damage);
    EXPECT_EQ(perked->Spells().size(), 1u);
    EXPECT_FALSE(perked->CanAct(0));
}

// A draw of 20 out of 100 still blinds and 21 does not, while the curse lands in both cases. The
// monk's immunity to earth magic stops both, even on a draw of 0, but the draw is taken all the
// same.
TEST_F(BattleGroupLifeTest, BlindAndCursePerksAddEntriesOnly) {
    SetCreature(CREAT_PEASANT, {.hp = 100, .minDamage = 1, .maxDamage = 1, .perks = CPERK_BLIND | CPERK_CURSE});
    SetCreature(CREAT_ARCHER, {.hp = 100});
    SetCreature(CREAT_MONK, {.hp = 100, .perks = CPERK_EARTHMAGICIMM});
    const struct {
        CREATURE_TYPE target;
        uint32_t draw;
        bool blinded;
        bool cursed;
    } cases[] = {{CREAT_ARCHER, 20, true, true}, {CREAT_ARCHER, 21, false, true}, {CREAT_MONK, 0, false, false}};
    for (const auto& c : cases) {
        auto attacker = Make(CREAT_PEASANT, 1);
        auto target = Make(c.target, 1, &sideB);
        const uint32_t seed = SeedForDraw(c.draw, 100);
        testing_support::SeededRandom fixed(seed);
        attacker->Attack(target.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
        bool blinded = false, cursed = false;
        for (const auto& entry : target->Spells()) {
            // An entry counts only with the expected 3 rounds; any other duration reads as not
            // blinded.
            if (entry.spell->Id() == MSP_BLIND) blinded = entry.duration == 3;
            if (entry.spell->Id() == MSP_CURSE) cursed = entry.duration == 3;
        }
        EXPECT_EQ(blinded, c.blinded);
        EXPECT_EQ(cursed, c.cursed);
        // The perks put entries in the spell list without applying the spells' effects: the
        // blinded flag, the damage mode and the blind retaliation stay at these values. Code that
        // asks the flag alone therefore does not see a perk's blinding.
        EXPECT_FALSE(target->IsBlinded());
        EXPECT_EQ(target->DamageMode(), 0);
        EXPECT_EQ(target->BlindRetaliation(), 1);
        // One draw for the blind chance, none for the curse.
        iRandomGen reference(seed);
        reference.Rand();
        EXPECT_EQ(GameRand().State(), reference.State());
    }
}

// The bonus is a quarter of creature defence plus skill, rounded up and at least 1. So 8 gives 2,
// 9 gives 3, 5 + 7 gives 3, and a total of 0 or -4 still gives 1. NewRound must subtract the
// stored bonus, since a quarter worked out anew from the raised defence could differ.
TEST_F(BattleGroupLifeTest, DefendAddsAQuarterUntilTheNextRound) {
    const struct {
        int defence;
        int skill;
        int bonus;
    } cases[] = {{0, 0, 1}, {0, -4, 1}, {7, 0, 2}, {8, 0, 2}, {9, 0, 3}, {5, 7, 3}, {1, 0, 1}};
    for (const auto& c : cases) {
        SetCreature(CREAT_PEASANT, {.defence = c.defence});
        auto group = Make(CREAT_PEASANT, 1);
        group->FurtSkills()[FSK_DEFENCE] = c.skill;
        group->Defend();
        EXPECT_EQ(group->DefendBonus(), c.bonus);
        EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], c.skill + c.bonus);
        group->NewRound();
        EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], c.skill);
        EXPECT_EQ(group->DefendBonus(), 0);
    }
}

// The second bonus is worked out on the already raised defence, and both are summed. Remembering
// only the last one would leave 2 behind after the new round.
TEST_F(BattleGroupLifeTest, DefendingTwiceInARoundIsTakenBackInFull) {
    SetCreature(CREAT_PEASANT, {.defence = 8});
    auto group = Make(CREAT_PEASANT, 1);
    group->Defend();
    group->Defend();
    // A quarter of 8, then of 8 + 2.
    EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], 2 + 3);
    group->NewRound();
    EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], 0);
}

TEST_F(BattleGroupLifeTest, NewRoundClearsTheRoundFlags) {
    SetCreature(CREAT_PEASANT, {});
    auto group = Make(CREAT_PEASANT, 1);
    group->Wait();
    // Raises the retaliation count above zero, so that the reset below has something to clear.
    group->AddRetaliation();
    EXPECT_TRUE(group->Waited());
    group->NewRound();
    EXPECT_FALSE(group->Waited());
    EXPECT_EQ(group->Retaliations(), 0);
}

// Entering the moat costs 3 defence and leaving it gives them back. Placing the group again in the
// moat must not take another 3, or leaving would restore only part. For a two-cell group it is
// enough that the tail stands there.
TEST_F(BattleGroupLifeTest, PlaceEntersAndLeavesTheMoat) {
    SetCreature(CREAT_PEASANT, {});
    SetCreature(CREAT_CAVALRY, {.size = 2});
    for (CREATURE_TYPE type : {CREAT_PEASANT, CREAT_CAVALRY}) {
        auto group = Make(type, 1);
        iMapT<uint8_t>& pass = group->PassMap();
        pass.FillMem(2);
        // The one moat cell of the map; the other cells hold 2, so (7, 4) and the tail beside it
        // are dry.
        pass.SetAt(4, 4, 1 | 0x80);
        const int defence = group->FurtSkills()[FSK_DEFENCE];
        driver.Clear();
        // A two-cell group facing right has its tail on the left: head (5, 4) has its
        // tail in the moat.
        const iPoint into = type == CREAT_CAVALRY ? iPoint{5, 4} : iPoint{4, 4};
        group->Place(into);
        EXPECT_TRUE(group->InMoat());
        EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], defence - 3);
        group->Place(into);
        EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], defence - 3);
        group->Place({7, 4});
        EXPECT_FALSE(group->InMoat());
        EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], defence);
        EXPECT_EQ(group->Pos(), (iPoint{7, 4}));
        // Each Place reports the group to the driver, also the one that does not change its cell.
        EXPECT_EQ(driver.added, (std::vector<iBattleGroup*>{group.get(), group.get(), group.get()}));
    }
}

// Turning swaps head and tail: facing 0 with the head at (5, 4) has its tail at (4, 4), and
// afterwards the head is at (4, 4) with the tail at (5, 4). Changing the facing alone would move
// the tail to (6, 4), a cell the group never held. A one-cell group only changes its facing.
TEST_F(BattleGroupLifeTest, RotateKeepsBothCellsOfATwoCellGroup) {
    SetCreature(CREAT_CAVALRY, {.size = 2});
    SetCreature(CREAT_PEASANT, {});
    auto rider = Make(CREAT_CAVALRY, 1);
    rider->Place({5, 4});
    rider->Rotate();
    EXPECT_EQ(rider->Pos(), (iPoint{4, 4}));
    EXPECT_EQ(rider->Facing(), 1);
    EXPECT_EQ(rider->TailPos(), (iPoint{5, 4}));
    EXPECT_TRUE(rider->IsGroupCell({5, 4}));
    EXPECT_TRUE(rider->IsGroupCell({4, 4}));
    EXPECT_FALSE(rider->IsGroupCell({3, 4}));
    rider->Rotate();
    EXPECT_EQ(rider->Pos(), (iPoint{5, 4}));
    EXPECT_EQ(rider->Facing(), 0);
    auto walker = Make(CREAT_PEASANT, 1, &sideB);
    walker->Place({5, 4});
    EXPECT_EQ(walker->Facing(), 1);
    walker->Rotate();
    EXPECT_EQ(walker->Pos(), (iPoint{5, 4}));
    EXPECT_EQ(walker->Facing(), 0);
}

// One row for GetMeleePosition: the target cell and direction, the attacker's facing and whether
// cells are free for a tail, then the cell to strike from and the facing to take.
struct MeleeCase {
    iPoint cell;
    int dir;
    int facingBefore;
    bool tailFree;
    iPoint position;
    int facing;
};

// Even rows lie half a cell to the right of odd ones: above (5, 4) are (5, 3) and (6, 3), but
// above (5, 3) are (4, 2) and (5, 2). For the six plain directions the attacker turns to the
// target, so a place on its right gives facing 1. Directions 1 and 7 put the head up or down on
// the side the group faces. Direction 12 is out of range: it yields the invalid point and keeps
// the facing.
TEST_F(BattleGroupLifeTest, MeleePositionTable) {
    const MeleeCase cases[] = {
        // Even row 4: the six neighbours.
        {{5, 4}, 0, 0, true, {5, 3}, 0},
        {{5, 4}, 2, 0, true, {6, 3}, 1},
        {{5, 4}, 4, 0, true, {6, 4}, 1},
        {{5, 4}, 6, 0, true, {6, 5}, 1},
        {{5, 4}, 8, 0, true, {5, 5}, 0},
        {{5, 4}, 10, 1, true, {4, 4}, 0},
        // Odd row 3.
        {{5, 3}, 0, 0, true, {4, 2}, 0},
        {{5, 3}, 2, 0, true, {5, 2}, 1},
        {{5, 3}, 8, 0, true, {4, 4}, 0},
        // Straddling: the head by the current facing.
        {{5, 4}, 1, 0, true, {6, 3}, 0},
        {{5, 4}, 1, 1, true, {5, 3}, 1},
        {{5, 4}, 7, 0, true, {6, 5}, 0},
        {{5, 3}, 7, 1, true, {4, 4}, 1},
        // Beside a two-cell target: the facing flips when the tail cell is not free.
        {{5, 4}, 3, 0, true, {6, 3}, 0},
        {{5, 4}, 3, 0, false, {6, 3}, 1},
        {{5, 4}, 5, 1, true, {6, 5}, 1},
        {{5, 4}, 9, 0, true, {5, 5}, 0},
        {{5, 4}, 11, 1, false, {5, 3}, 0},
        {{5, 4}, 12, 1, true, cInvalidPoint, 1},
    };
    SetCreature(CREAT_PEASANT, {});
    for (const MeleeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir << " at " << c.cell.x << "," << c.cell.y);
        auto group = Make(CREAT_PEASANT, 1);
        group->SetFacing(c.facingBefore);
        // The whole map gets one value: 2 reads as free for the tail, 5 as not free.
        group->PassMap().FillMem(c.tailFree ? 2 : 5);
        iPoint position;
        // No real facing is 9, so a call that leaves the argument unwritten is noticed.
        uint8_t facing = 9;
        group->GetMeleePosition(nullptr, c.cell, c.dir, position, facing);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(facing, c.facing);
    }
}

TEST_F(BattleGroupLifeTest, FacingFlipsWhenTheTailCellIsOffTheField) {
    SetCreature(CREAT_PEASANT, {});
    auto group = Make(CREAT_PEASANT, 1);
    group->PassMap().FillMem(2);
    iPoint position;
    uint8_t facing = 0;
    // Up-right of (10, 4) is (11, 3), whose left tail cell (10, 3) is free.
    group->GetMeleePosition(nullptr, {10, 4}, 3, position, facing);
    EXPECT_EQ(position, (iPoint{11, 3}));
    EXPECT_EQ(facing, 0);
    // Facing 1 puts the tail on the right, at (12, 3), which lies outside the field. That counts
    // as not free although the map is filled with free cells, so the facing flips to 0.
    group->SetFacing(1);
    group->GetMeleePosition(nullptr, {10, 4}, 3, position, facing);
    EXPECT_EQ(facing, 0);
}

// A value of 2 alone does not make a cell reachable; the cell with bit 0x80 set is. The group's
// own head (3, 3) and tail (2, 3) are accepted without that bit. Columns -1 and 11 are off the
// field and refused.
TEST_F(BattleGroupLifeTest, CanMoveOnReachableAndOwnCells) {
    SetCreature(CREAT_CAVALRY, {.size = 2});
    auto rider = Make(CREAT_CAVALRY, 1);
    rider->PassMap().FillMem(2);
    rider->PassMap().SetAt(7, 2, 2 | 0x80);
    rider->Place({3, 3});
    EXPECT_TRUE(rider->CanMove(7, 2));
    EXPECT_TRUE(rider->CanMove(3, 3));
    EXPECT_TRUE(rider->CanMove(2, 3));
    EXPECT_FALSE(rider->CanMove(4, 3));
    EXPECT_FALSE(rider->CanMove(-1, 3));
    EXPECT_FALSE(rider->CanMove(11, 3));
}

// Bonuses of one kind add up: 2 and 1 give 3 attack. The entry of kind 7 changes none of the three
// skills. The speed bonus of 4 must also be part of what Speed() returns.
TEST_F(BattleGroupLifeTest, ArtifactBonusesByKind) {
    SetCreature(CREAT_PEASANT, {});
    auto group = Make(CREAT_PEASANT, 1);
    const std::vector<iCreatBonus> bonuses = {
        {CREAT_PEASANT, CREAT_ATTACK, 2}, {CREAT_PEASANT, CREAT_DEFENCE, 3}, {CREAT_PEASANT, CREAT_SPEED, 4},
        {CREAT_PEASANT, 7, 50},           {CREAT_PEASANT, CREAT_ATTACK, 1},
    };
    group->ApplyBonusList(bonuses);
    EXPECT_EQ(group->FurtSkills()[FSK_ATTACK], 3);
    EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], 3);
    EXPECT_EQ(group->FurtSkills()[FSK_SPEED], 4);
    EXPECT_EQ(group->Speed(), 9);
}

// Five creatures of 10 hit points less 20 damage leave 3, and those go back to slot 1. The dead
// group's slot is emptied instead of keeping the old 2. The group made with slot -1 belongs to no
// slot and must leave no trace in the army.
TEST_F(BattleGroupLifeTest, SynchronizeWritesSurvivorsAndEmptiesDeadSlots) {
    SetCreature(CREAT_PEASANT, {.hp = 10});
    SetCreature(CREAT_ARCHER, {.hp = 10});
    iArmyOwner& owner = sideA.Owned();
    owner.SetArmyGroup(1, iCreatGroup(CREAT_PEASANT, 5));
    owner.SetArmyGroup(3, iCreatGroup(CREAT_ARCHER, 2));
    auto survivors = Make(CREAT_PEASANT, 5, &sideA, 0, 1);
    auto fallen = Make(CREAT_ARCHER, 2, &sideA, 0, 3);
    auto summoned = Make(CREAT_PEASANT, 9, &sideA, 0, -1);
    int damage = 20;
    survivors->ReceiveDamage(damage);
    fallen->DestroyGroup();
    survivors->Synchronize(&owner);
    fallen->Synchronize(&owner);
    summoned->Synchronize(&owner);
    EXPECT_EQ(owner.Army().At(1), iCreatGroup(CREAT_PEASANT, 3));
    EXPECT_EQ(owner.Army().At(3), iCreatGroup(CREAT_UNKNOWN, 0));
    // Synchronize also settles the casualties, so they read 0 afterwards.
    EXPECT_EQ(survivors->Casualties(), 0);
    EXPECT_EQ(fallen->Casualties(), 0);
    // The slots that no group came from must stay empty, above all because of the summoned nine.
    for (uint32_t slot : {0u, 2u, 4u, 5u}) EXPECT_FALSE(owner.Army().At(slot).IsValid());
}

// A group made after another is destroyed takes over its storage: it must start as
// clean as a group made from fresh memory.
TEST_F(BattleGroupLifeTest, GroupOnStorageOfAFinishedOneStartsClean) {
    SetCreature(CREAT_PEASANT, {});
    RecordingSpell haste(MSP_HASTE);
    auto used = Make(CREAT_PEASANT, 4);
    used->AddSpell(&haste, 3, 1);
    used->AddMeleeMask({2, 3}, 5);
    used->AddPotTargetMask({4, 5}, 6);
    used->AddShootEntry({6, 7}, 2);
    used->DistMap().GetAt(1, 1).data[0] = {3, 4};
    used->PassMap().GetAt(2, 2) = 0x81;
    // Only the addresses are kept, to be compared after the group is gone; they are not read
    // through.
    const void* distCells = used->DistMap().GetPtr();
    const void* passCells = used->PassMap().GetPtr();
    // The first group must be gone before the second is made, because only then is its storage
    // free to be taken over.
    used.reset();

    auto reused = Make(CREAT_PEASANT, 4);
    // Without the same addresses the rest would prove nothing, since fresh memory could hide a
    // missing reset.
    EXPECT_EQ(reused->DistMap().GetPtr(), distCells) << "the finished group's maps are taken over";
    EXPECT_EQ(reused->PassMap().GetPtr(), passCells);
    EXPECT_TRUE(reused->Spells().empty());
    EXPECT_TRUE(reused->MeleeEntries().empty());
    EXPECT_TRUE(reused->PotTargets().empty());
    EXPECT_TRUE(reused->ShootEntries().empty());
    // The sizes are asserted first because the loops below index the maps by the field's size.
    ASSERT_EQ(reused->DistMap().GetWidth(), BATTLE_FIELD_W);
    ASSERT_EQ(reused->DistMap().GetHeight(), BATTLE_FIELD_H);
    ASSERT_EQ(reused->PassMap().GetWidth(), BATTLE_FIELD_W);
    ASSERT_EQ(reused->PassMap().GetHeight(), BATTLE_FIELD_H);
    for (int y = 0; y < BATTLE_FIELD_H; ++y) {
        for (int x = 0; x < BATTLE_FIELD_W; ++x) {
            for (const auto& entry : reused->DistMap().GetAt(x, y).data) {
                // An unset distance entry holds 0xFF in both parts, while a clean pass map holds
                // 0, so the two maps need different fill values when they are reused.
                EXPECT_EQ(entry.dist, 0xFF) << x << "," << y;
                EXPECT_EQ(entry.step, 0xFF) << x << "," << y;
            }
            EXPECT_EQ(reused->PassMap().GetAt(x, y), 0) << x << "," << y;
        }
    }
    EXPECT_EQ(reused->Count(), 4);
    EXPECT_TRUE(reused->CanAct(0));
}

}  // namespace
