// The damage rules of one strike, luck and morale rolls, and their draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleGroup.h"
#include "battle/BattleTestBed.h"
#include "core/Random.h"
#include "support/CaseDraws.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::BattleTestBed;
using testing_support::CreatureStats;
using testing_support::SeedForDraw;
using testing_support::SetCreature;

// Builds small battle groups from creature rows written by the test, then checks damage, luck,
// morale and jousting figures against numbers worked out by hand or by a second generator.
// CalcDamage is tested as a plain calculation first, and Attack is then checked to roll between
// its results, spend shots, log and credit the side. Building a group already draws once for
// morale, so tests that count draws seed the game's generator after Make, except the one about
// construction itself. A reference generator started from the same seed shows both the value drawn
// and, by its final state, how many draws were used.
class BattleGroupDamageTest : public BattleTestBed {};

// The damage expected when count creatures strike for baseDamage apiece at a given attack surplus.
struct MultiplierCase {
    int attackMinusDefence;
    int baseDamage;
    int count;
    int expected;
};

// Single-precision products, truncated: 10 x 0.19999999 is 1, 20 x 0.95 rounds to 9.5.
TEST_F(BattleGroupDamageTest, MultiplierStepsInSinglePrecision) {
    // A surplus adds a tenth a point and stops counting at 20, so 30 still triples: 4 x 2 x 3 =
    // 24. A deficit takes a twentieth a point down to 16 points, so -20 uses the same factor as
    // -16. The count is multiplied in before truncation: 7 x 13 x 2.9 is 263.9 and gives 263,
    // whereas truncating per creature would give 260.
    const MultiplierCase cases[] = {
        {20, 10, 1, 30}, {30, 4, 2, 24},  {19, 10, 10, 290}, {19, 7, 13, 263},  {0, 5, 4, 20},
        {5, 7, 3, 31},   {3, 13, 9, 152}, {7, 3, 10, 51},    {-1, 10, 1, 9},    {-3, 11, 7, 65},
        {-7, 9, 3, 17},  {-15, 10, 1, 2}, {-16, 10, 1, 1},   {-20, 10, 10, 19},
    };
    for (const MultiplierCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "d=" << c.attackMinusDefence << " base=" << c.baseDamage);
        // Attack and defence come from the rows; keep both above 0.
        SetCreature(CREAT_PEASANT, {.attack = 40 + c.attackMinusDefence, .defence = 5});
        // With the defence fixed at 40, the lowest case, -20, still leaves an attack of 20, so the
        // rule that lifts low values to 1 cannot disturb the difference under test.
        SetCreature(CREAT_ARCHER, {.attack = 5, .defence = 40});
        auto attacker = Make(CREAT_PEASANT, c.count);
        auto target = Make(CREAT_ARCHER, 1, &sideB);
        EXPECT_EQ(attacker->CalcDamage(target.get(), c.baseDamage, false, 1, 0), c.expected);
    }
}

TEST_F(BattleGroupDamageTest, AttackAndDefenceOfZeroOrLessCountAsOne) {
    SetCreature(CREAT_PEASANT, {.attack = 0, .defence = 0});
    auto attacker = Make(CREAT_PEASANT, 1);
    auto target = Make(CREAT_PEASANT, 1, &sideB);
    // The skills go on the built groups, not on the shared row, and push the sums below zero: 0 -
    // 5 for the attack and 0 - 9 for the defence. Taken unclamped they would differ by 4 and raise
    // the damage.
    attacker->FurtSkills()[FSK_ATTACK] = -5;
    target->FurtSkills()[FSK_DEFENCE] = -9;
    // 1 against 1: the multiplier is exactly 1.
    EXPECT_EQ(attacker->CalcDamage(target.get(), 7, false, 1, 0), 7);
    // The skill of the strike's kind counts: +2 ranged gives 1.2.
    attacker->FurtSkills()[FSK_RANGEATTACK] = 2;
    EXPECT_EQ(attacker->CalcDamage(target.get(), 10, true, 1, 0), 12);
    // The ranged skill is still set here, but a melee strike reads the attack skill of -5, so the
    // factor stays 1.
    EXPECT_EQ(attacker->CalcDamage(target.get(), 10, false, 1, 0), 10);
}

// One strike by a single creature with attack equal to defence, so the multiplier is 1 and base is
// the damage before penalties and percents.
struct ModifierCase {
    const char* name;
    // Above 0 this makes the attacker a shooter, whose melee strikes are halved unless its perks
    // lift the penalty.
    int shots;
    uint32_t attackerPerks;
    uint32_t targetPerks;
    bool ranged;
    int divisor;
    // Percent added by the caller, as a jousting charge does: 15 on a base of 20 gives 23.
    uint32_t bonusPercent;
    int archery, offence, armorer, shield, airShield;
    int base;
    int expected;
};

TEST_F(BattleGroupDamageTest, PenaltiesAndPercentModifiers) {
    // Gains round down, as archery 50 on 11 gives 16, but cuts leave the larger part: armorer 25
    // on 10 leaves 8. Cuts follow one another instead of adding up, so armorer 50 and shield 50
    // take 10 to 5 and then to 3, not to 0. Whatever the penalty or cut, at least 1 point remains.
    const ModifierCase cases[] = {
        {"plain melee", 0, 0, 0, false, 1, 0, 0, 0, 0, 0, 0, 10, 10},
        {"shooter in melee is halved", 3, 0, 0, false, 1, 0, 0, 0, 0, 0, 0, 11, 5},
        {"shooter in melee without penalty", 3, CPERK_NOMELEEPENALTY, 0, false, 1, 0, 0, 0, 0, 0, 0, 11, 11},
        {"halved melee never below 1", 3, 0, 0, false, 1, 0, 0, 0, 0, 0, 0, 1, 1},
        {"shot divisor 2", 3, 0, 0, true, 2, 0, 0, 0, 0, 0, 0, 11, 5},
        {"shot divisor 4 never below 1", 3, 0, 0, true, 4, 0, 0, 0, 0, 0, 0, 3, 1},
        {"archery on a shot", 3, 0, 0, true, 1, 0, 50, 0, 0, 0, 0, 11, 16},
        {"archery ignored in melee", 0, 0, 0, false, 1, 0, 50, 0, 0, 0, 0, 11, 11},
        {"offence in melee", 0, 0, 0, false, 1, 0, 0, 30, 0, 0, 0, 10, 13},
        {"negative offence", 0, 0, 0, false, 1, 0, 0, -30, 0, 0, 0, 10, 7},
        {"jousting percent", 0, 0, 0, false, 1, 15, 0, 0, 0, 0, 0, 20, 23},
        {"armorer cut", 0, 0, 0, false, 1, 0, 0, 0, 25, 0, 0, 10, 8},
        {"armorer of 100 leaves 1", 0, 0, 0, false, 1, 0, 0, 0, 100, 0, 0, 10, 1},
        {"shield of 150 leaves 1", 0, 0, 0, false, 1, 0, 0, 0, 0, 150, 0, 10, 1},
        {"shield only in melee", 3, 0, 0, true, 1, 0, 0, 0, 0, 50, 0, 10, 10},
        {"air shield on a shot", 3, 0, 0, true, 1, 0, 0, 0, 0, 0, 50, 10, 5},
        {"armorer then shield", 0, 0, 0, false, 1, 0, 0, 0, 50, 50, 0, 10, 3},
        {"holy against undead doubles", 0, CPERK_HOLY, CPERK_UNDEAD, false, 1, 0, 0, 0, 0, 0, 0, 10, 20},
        {"holy against the living", 0, CPERK_HOLY, 0, false, 1, 0, 0, 0, 0, 0, 0, 10, 10},
    };
    for (const ModifierCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetCreature(CREAT_PEASANT, {.attack = 5, .shots = c.shots, .perks = c.attackerPerks});
        SetCreature(CREAT_ARCHER, {.defence = 5, .perks = c.targetPerks});
        auto attacker = Make(CREAT_PEASANT, 1);
        auto target = Make(CREAT_ARCHER, 1, &sideB);
        // Both groups are new in each case, so the skills of one case do not carry over into the
        // next.
        attacker->FurtSkills()[FSK_ARCHERY] = c.archery;
        attacker->FurtSkills()[FSK_OFFENCE] = c.offence;
        target->FurtSkills()[FSK_ARMORER] = c.armorer;
        target->FurtSkills()[FSK_SHIELD] = c.shield;
        target->FurtSkills()[FSK_AIRSHIELD] = c.airShield;
        EXPECT_EQ(attacker->CalcDamage(target.get(), c.base, c.ranged, c.divisor, c.bonusPercent), c.expected);
    }
}

// The strike's roll lies between the minimum and the maximum strike, both included:
// one draw below (high - low + 1) after the two damage figures.
TEST_F(BattleGroupDamageTest, RandomDamageIsOneDrawBetweenMinimumAndMaximumStrike) {
    // Ten attackers at 2 to 5 apiece give 20 to 50, which is 31 possible results. The target's
    // 5000 hit points keep the loss from being cut short by its death.
    SetCreature(CREAT_PEASANT, {.attack = 5, .hp = 1000, .minDamage = 2, .maxDamage = 5});
    SetCreature(CREAT_ARCHER, {.defence = 5, .hp = 1000});
    for (uint32_t seed : {1u, 7u, 12345u, 99u}) {
        SCOPED_TRACE(seed);
        auto attacker = Make(CREAT_PEASANT, 10);
        auto target = Make(CREAT_ARCHER, 5, &sideB);
        // Seeded after both groups are built, because their morale rolls would otherwise use up
        // the draw the strike is expected to take.
        testing_support::SeededRandom fixed(seed);
        iRandomGen reference(seed);
        const int expected = 20 + static_cast<int>(reference.Rand() % 31);
        const int hpBefore = target->HitPointsLeft();
        attacker->Attack(target.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
        EXPECT_EQ(hpBefore - target->HitPointsLeft(), expected);
        // Equal states mean the strike took exactly one draw; a matching damage figure alone would
        // not show an extra one.
        EXPECT_EQ(GameRand().State(), reference.State());
        EXPECT_EQ(sideA.DamageDealt(), expected);
        // The side outlives the loop's groups and keeps adding up, so its total is brought back to
        // 0 for the next seed.
        sideA.AddDamageDealt(-sideA.DamageDealt());
    }
}

// A strike works out both ends of its range in one pass: each end must come out as the
// one-ended damage of its own base, through every penalty and percent, and the roll
// lies between them.
TEST_F(BattleGroupDamageTest, StrikeRangeEndsMatchTheirOneEndedDamage) {
    // A fixed seed makes the 300 cases the same on every run, so the case number in a failure is
    // enough to find it again.
    testing_support::CaseDraws draws{2718};
    const uint32_t perks[] = {0, CPERK_NOMELEEPENALTY, CPERK_HOLY};
    for (int n = 0; n < 300; ++n) {
        const int minDamage = 1 + static_cast<int>(draws.Next(12));
        const int maxDamage = minDamage + static_cast<int>(draws.Next(20));
        const bool ranged = draws.Next(2) == 1;
        // Gives 1, 2 or 4.
        const int divisor = 1 << draws.Next(3);
        const uint32_t bonus = draws.Next(3) == 0 ? 5 * draws.Next(8) : 0;
        // Braced initialisers are evaluated left to right, so the draws follow the order of the
        // fields. Adding, removing or moving a draw changes all the cases after it.
        SetCreature(CREAT_PEASANT, {.attack = static_cast<int>(1 + draws.Next(40)),
                                    .shots = static_cast<int>(draws.Next(2) * 5),
                                    .hp = 1000,
                                    .minDamage = minDamage,
                                    .maxDamage = maxDamage,
                                    .perks = perks[draws.Next(3)]});
        // 50 creatures of 30000 hit points cannot be killed by these strikes, so the hit points
        // lost equal the damage rolled.
        SetCreature(CREAT_ARCHER, {.defence = static_cast<int>(1 + draws.Next(40)),
                                   .hp = 30000,
                                   .perks = draws.Next(2) == 0 ? CPERK_UNDEAD : 0u});
        auto attacker = Make(CREAT_PEASANT, static_cast<int>(1 + draws.Next(60)));
        auto target = Make(CREAT_ARCHER, 50, &sideB);
        // Runs from -10 to 30, so that skills which lower the damage are covered too.
        attacker->FurtSkills()[FSK_ARCHERY] = static_cast<int>(draws.Next(5) * 10) - 10;
        attacker->FurtSkills()[FSK_OFFENCE] = static_cast<int>(draws.Next(5) * 10) - 10;
        target->FurtSkills()[FSK_ARMORER] = static_cast<int>(draws.Next(4) * 15);
        // The shield is chosen to suit the kind of strike, since the other one would have no
        // effect on it.
        target->FurtSkills()[ranged ? FSK_AIRSHIELD : FSK_SHIELD] = static_cast<int>(draws.Next(4) * 20);
        SCOPED_TRACE(testing::Message() << "case " << n);
        const int low = attacker->CalcDamage(target.get(), minDamage, ranged, divisor, bonus);
        const int high = attacker->CalcDamage(target.get(), maxDamage, ranged, divisor, bonus);
        const uint32_t seed = 1 + draws.Next16(60000);
        testing_support::SeededRandom fixed(seed);
        iRandomGen reference(seed);
        // Both ends can be rolled, hence the + 1. When low equals high the bound is 1 and the roll
        // adds 0.
        const int expected = low + static_cast<int>(reference.Rand(static_cast<uint32_t>(high - low + 1)));
        const int before = target->HitPointsLeft();
        attacker->Attack(target.get(), ranged ? 1u : 0u, divisor, bonus, iBattleGroup::MLM_NONE);
        EXPECT_EQ(before - target->HitPointsLeft(), expected);
    }
}

TEST_F(BattleGroupDamageTest, DamageModeTakesAnEndWithoutADraw) {
    SetCreature(CREAT_PEASANT, {.attack = 5, .hp = 1000, .minDamage = 2, .maxDamage = 5});
    SetCreature(CREAT_ARCHER, {.defence = 5, .hp = 1000});
    const struct {
        int mode;
        int expected;
    } cases[] = {{1, 50}, {-1, 20}};
    // Mode 1 takes the maximum, 10 x 5, and mode -1 the minimum, 10 x 2.
    for (const auto& c : cases) {
        auto attacker = Make(CREAT_PEASANT, 10);
        auto target = Make(CREAT_ARCHER, 5, &sideB);
        attacker->SetDamageMode(c.mode);
        testing_support::SeededRandom fixed(5);
        const int before = target->HitPointsLeft();
        attacker->Attack(target.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
        EXPECT_EQ(before - target->HitPointsLeft(), c.expected);
        // The state is still the seed itself, so no draw was made.
        EXPECT_EQ(GameRand().State(), 5u);
    }
}

TEST_F(BattleGroupDamageTest, LuckDoublesOrHalvesAndShotsAreUsed) {
    // Equal minimum and maximum damage take the roll out of the result, leaving luck as the one
    // thing that varies.
    SetCreature(CREAT_PEASANT, {.attack = 5, .shots = 2, .hp = 1000, .minDamage = 3, .maxDamage = 3});
    SetCreature(CREAT_ARCHER, {.defence = 5, .hp = 1000});
    // Luck acts on the whole strike: three creatures do 9, which doubles to 18 or halves to 4,
    // while a lone creature's 3 halves to 1.
    const struct {
        iBattleGroup::MORLUCK_MOD luck;
        int count;
        int expected;
    } cases[] = {{iBattleGroup::MLM_POSITIVE, 3, 18},
                 {iBattleGroup::MLM_NEGATIVE, 3, 4},
                 {iBattleGroup::MLM_NEGATIVE, 1, 1},
                 {iBattleGroup::MLM_NONE, 3, 9}};
    for (const auto& c : cases) {
        auto attacker = Make(CREAT_PEASANT, c.count);
        auto target = Make(CREAT_ARCHER, 5, &sideB);
        const int before = target->HitPointsLeft();
        attacker->Attack(target.get(), 1, 1, 0, c.luck);
        EXPECT_EQ(before - target->HitPointsLeft(), c.expected);
        EXPECT_EQ(attacker->Shots(), 1);
    }
    // A melee strike uses no shot; shots never go below 0.
    auto attacker = Make(CREAT_PEASANT, 1);
    auto target = Make(CREAT_ARCHER, 5, &sideB);
    attacker->Attack(target.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
    EXPECT_EQ(attacker->Shots(), 2);
    // One more shot than the group has, so the third strike meets a count already at 0.
    for (int i = 0; i < 3; ++i) attacker->Attack(target.get(), 1, 1, 0, iBattleGroup::MLM_NONE);
    EXPECT_EQ(attacker->Shots(), 0);
}

TEST_F(BattleGroupDamageTest, StrikeLogsAndCreditsTheDamageActuallyTaken) {
    SetCreature(CREAT_PEASANT, {.attack = 5, .minDamage = 10, .maxDamage = 10});
    SetCreature(CREAT_ARCHER, {.defence = 5, .hp = 10});
    auto attacker = Make(CREAT_PEASANT, 10);
    auto target = Make(CREAT_ARCHER, 3, &sideB);
    target->Place({9, 4});
    // Drops whatever the setup reported, so that the log and cells below hold the strike alone.
    driver.Clear();
    attacker->Attack(target.get(), 0, 1, 0, iBattleGroup::MLM_NONE);
    // 100 nominal against 30 hit points left.
    EXPECT_EQ(sideA.DamageDealt(), 30);
    EXPECT_EQ(sideB.DamageDealt(), 0);
    EXPECT_FALSE(target->IsAlive());
    // The log names the nominal 100, while the side above is credited with the 30 hit points
    // really lost.
    EXPECT_EQ(driver.log, (std::vector<std::string>{"Peasants do 100", "3 Archers perish"}));
    ASSERT_EQ(driver.cells.size(), 1u);
    // The text over the cell counts creatures lost, not hit points.
    EXPECT_EQ(driver.cells[0].text, " -3");
    EXPECT_EQ(driver.cells[0].cell, (iPoint{9, 4}));
}

// One luck or morale roll with its draw chosen in advance; both tables share these cases.
struct RollCase {
    int value;
    // The draw modulo 100, which must be below the chance: value 3 gives 15 %, so 14 succeeds and
    // 15 fails, and value 5 has the same limit. For 0x10003 the low 16 bits are 3, so 14 succeeds
    // again.
    uint32_t draw;
    iBattleGroup::MORLUCK_MOD expected;
};

// 5 % a point up to 15 %, one draw modulo 100 whatever the value; the value is read as
// a signed 16-bit number.
const RollCase kRollCases[] = {
    {0, 0, iBattleGroup::MLM_NONE},
    {1, 4, iBattleGroup::MLM_POSITIVE},
    {1, 5, iBattleGroup::MLM_NONE},
    {3, 14, iBattleGroup::MLM_POSITIVE},
    {3, 15, iBattleGroup::MLM_NONE},
    {5, 14, iBattleGroup::MLM_POSITIVE},
    {5, 15, iBattleGroup::MLM_NONE},
    {-1, 4, iBattleGroup::MLM_NEGATIVE},
    {-2, 9, iBattleGroup::MLM_NEGATIVE},
    {-2, 10, iBattleGroup::MLM_NONE},
    {-7, 14, iBattleGroup::MLM_NEGATIVE},
    {-7, 15, iBattleGroup::MLM_NONE},
    {0x10003, 14, iBattleGroup::MLM_POSITIVE},
    {0x10000, 0, iBattleGroup::MLM_NONE},
};

TEST_F(BattleGroupDamageTest, LuckRollTable) {
    SetCreature(CREAT_PEASANT, {});
    auto group = Make(CREAT_PEASANT, 1);
    for (const RollCase& c : kRollCases) {
        SCOPED_TRACE(testing::Message() << "luck " << c.value << " draw " << c.draw);
        group->FurtSkills()[FSK_LUCK] = c.value;
        // Finds a seed whose first draw modulo 100 is the wanted one, so the roll can be steered
        // without replacing the generator.
        const uint32_t seed = SeedForDraw(c.draw, 100);
        testing_support::SeededRandom fixed(seed);
        iRandomGen reference(seed);
        reference.Rand();
        EXPECT_EQ(group->CalcLuck(), c.expected);
        // Holds for value 0 as well: the draw is made even when it cannot change the result.
        EXPECT_EQ(GameRand().State(), reference.State());
    }
}

TEST_F(BattleGroupDamageTest, MoraleRollTableAtEachNewRound) {
    SetCreature(CREAT_PEASANT, {});
    auto group = Make(CREAT_PEASANT, 1);
    for (const RollCase& c : kRollCases) {
        SCOPED_TRACE(testing::Message() << "morale " << c.value << " draw " << c.draw);
        group->FurtSkills()[FSK_MORALE] = c.value;
        const uint32_t seed = SeedForDraw(c.draw, 100);
        testing_support::SeededRandom fixed(seed);
        iRandomGen reference(seed);
        reference.Rand();
        // The roll happens here and is stored; MoraleRoll then reads it back, which is why the
        // state below is one draw on.
        group->NewRound();
        EXPECT_EQ(group->MoraleRoll(), c.expected);
        EXPECT_EQ(GameRand().State(), reference.State());
    }
}

TEST_F(BattleGroupDamageTest, MoraleIsRolledOnceAtConstructionWithTheSideAndBonus) {
    SetCreature(CREAT_PEASANT, {});
    iFurtSkills skills;
    skills[FSK_MORALE] = 1;
    testing_support::TestBattleMember side(iBattleMember::ASSAULTER, skills);
    // Side morale 1 and bonus 2 make 3, a chance of 15 %. A draw of 14 succeeds only with the full
    // sum, as 1 or 2 points would give 5 % or 10 %.
    const uint32_t seed = SeedForDraw(14, 100);
    testing_support::SeededRandom fixed(seed);
    // Built after seeding, unlike in the other tests, because the draw made during construction is
    // what is measured.
    auto group = Make(CREAT_PEASANT, 1, &side, 2);
    EXPECT_EQ(group->FurtSkills()[FSK_MORALE], 3);
    EXPECT_EQ(group->MoraleRoll(), iBattleGroup::MLM_POSITIVE);
    iRandomGen reference(seed);
    reference.Rand();
    EXPECT_EQ(GameRand().State(), reference.State());
}

TEST_F(BattleGroupDamageTest, UndeadDrawAndDiscardTheirMorale) {
    SetCreature(CREAT_PEASANT, {.perks = CPERK_UNDEAD});
    auto group = Make(CREAT_PEASANT, 1, nullptr, 10);
    // With a bonus of 10, a draw of 0 would mean good morale for a living creature, so MLM_NONE
    // here comes from the perk. The draw is still used up, which keeps the sequence of later rolls
    // the same.
    const uint32_t seed = SeedForDraw(0, 100);
    testing_support::SeededRandom fixed(seed);
    group->NewRound();
    EXPECT_EQ(group->MoraleRoll(), iBattleGroup::MLM_NONE);
    iRandomGen reference(seed);
    reference.Rand();
    EXPECT_EQ(GameRand().State(), reference.State());
}

TEST_F(BattleGroupDamageTest, MoraleAndLuckLines) {
    SetCreature(CREAT_ORC, {});
    auto group = Make(CREAT_ORC, 4);
    group->GoodMorale();
    group->BadMorale();
    group->GoodLuck();
    group->BadLuck();
    // The log is not cleared first, so this also shows that building the group logged nothing.
    EXPECT_EQ(driver.log,
              (std::vector<std::string>{"Good morale: Orcs", "Bad morale: Orcs", "Good luck: Orcs", "Bad luck: Orcs"}));
}

TEST_F(BattleGroupDamageTest, JoustingBonusFromTheDistanceMap) {
    SetCreature(CREAT_CAVALRY, {.perks = CPERK_JOUSTING});
    SetCreature(CREAT_PEASANT, {});
    auto rider = Make(CREAT_CAVALRY, 1);
    auto walker = Make(CREAT_PEASANT, 1);
    // Facing 0 is reached at 4 and facing 1 at 2. The bonus is 5 % a step and comes from the 4,
    // giving 20.
    iBattleGroup::iDistCell facingRight;
    facingRight.data[0].dist = 4;
    facingRight.data[1].dist = 2;
    iBattleGroup::iDistCell facingLeft;
    // Facing 0 keeps its default here, so the bonus has to come from facing 1: 3 x 5 = 15.
    facingLeft.data[1].dist = 3;
    rider->DistMap().SetAt(3, 3, facingRight);
    rider->DistMap().SetAt(4, 3, facingLeft);
    walker->DistMap().SetAt(3, 3, facingRight);
    EXPECT_EQ(rider->CalcJoustingBonus({3, 3}), 20u);
    EXPECT_EQ(rider->CalcJoustingBonus({4, 3}), 15u);
    // A cell with no distance written, and below it one off the map, give 0.
    EXPECT_EQ(rider->CalcJoustingBonus({5, 3}), 0u);
    EXPECT_EQ(rider->CalcJoustingBonus({-1, 3}), 0u);
    // The same distances without the jousting perk earn nothing.
    EXPECT_EQ(walker->CalcJoustingBonus({3, 3}), 0u);
}

}  // namespace
