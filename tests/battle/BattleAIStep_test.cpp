// The battle AI's step for a unit: which enemy a shooter shoots, which enemy a stack
// strikes and from where, waiting for and walking toward enemies beyond its reach,
// defending when nothing is in reach, and the target of a castle tower.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleAI.h"
#include "battle/BattleAIBed.h"
#include "battle/BattleEngine.h"
#include "battle/BattleFieldReach.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "battle/BattleReach.h"
#include "core/CreatureDesc.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"

namespace {

using battle_text::Picture;
using testing_support::BattleAIBed;
using testing_support::LogCapture;
using testing_support::SeededRandom;
using testing_support::SeedForDraw;
using testing_support::SetCreature;
using testing_support::Stack;

// The ai_battle lines logged, in order.
std::vector<std::string> AILines(const LogCapture& logs) {
    // Other channels and levels are left out, so the tests can compare the whole list and notice
    // an extra line as well as a missing one.
    std::vector<std::string> lines;
    for (const auto& record : logs.Find(logkit::LEVEL_DEBUG, "ai_battle")) lines.push_back(record.message);
    return lines;
}

// Each AI step logs this line first. If it is the only one, the unit shot, struck or walked; a
// wait or a skipped turn adds a second line with its reason.
const std::string kBegin = ">> Begin of Battle AI <\t<\r\n";

class BattleAIStep : public BattleAIBed {
protected:
    void SetUp() override {
        BattleAIBed::SetUp();
        // The first turn is side A's: its monks and pikemen are the fastest.
        SetCreature(CREAT_MONK, {.speed = 9, .shots = 10, .hp = 10});
        // Both of side A's attackers have speed 9 and the fastest creature of the rest has 7, so
        // the stack under test is on turn as soon as the battle begins.
        SetCreature(CREAT_PIKEMAN, {.speed = 9, .hp = 10});
        SetCreature(CREAT_PEASANT, {.speed = 4, .hp = 10});
        SetCreature(CREAT_ARCHER, {.speed = 6, .shots = 10, .hp = 10});
        SetCreature(CREAT_GRIFFIN, {.speed = 7, .hp = 10});
        CREAT_DESC[CREAT_GRIFFIN].transtype = TRANS_FLY;
        SetCreature(CREAT_ORC, {.speed = 5, .hp = 15});
        // Level 2 makes an orc worth 62 - 6 x 2 = 50 to a ghost, against 56 for a creature of
        // level 1.
        CREAT_DESC[CREAT_ORC].level = 2;
        // Being undead, skeletons give nothing to an attacker that drains life, which the draining
        // case relies on.
        SetCreature(CREAT_SKELETON, {.speed = 4, .hp = 10, .perks = CPERK_UNDEAD});
    }
};

// The scores in the case names come from the values listed below. Ten archers make (1 + 5 + 3) x
// 10 = 90, ten griffins (1 + 5 + 1) x 10 = 70, and peasants 5 each, so ten make 50 and twenty make
// 100.
TEST_F(BattleAIStep, AShooterShootsAtTheEnemyWorthMost) {
    const Picture near = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . A . . . P Q . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    // P stands eight columns from A and is hit at half damage, so its ten peasants score 0. Q is
    // four columns away, and its two peasants score 5 x 2 = 10.
    const Picture farAndNear = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . A . . . Q . . . P .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    const Picture level = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . Q . . . . .",  //
        ". . . . . . . . . . .",   //
        " . A . . . P . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    // The seeds are picked by the luck draw they lead to: 3 is below 15 and gives good luck, 50 is
    // not and gives a plain shot.
    const uint32_t good = SeedForDraw(3, 100);
    const uint32_t plain = SeedForDraw(50, 100);
    struct Case {
        const char* name;
        uint32_t seed;
        std::vector<Stack> b;
        Picture picture;
        std::string expected;
    };
    // Side A's stack has a luck of 3: a luck draw below 15 is good luck. Values: 1 the target could strike back next
    // turn, 5 full damage, 3 it shoots, 1 it flies; times its count.
    const Case cases[] = {
        {"a shooter before a walker (50 against 90)",
         plain,
         {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 10}},
         near,
         "Shoot A>Q, Delay"},
        {"the more creatures, the more worth (100 against 90)",
         good,
         {{CREAT_PEASANT, 20}, {CREAT_ARCHER, 10}},
         near,
         "GoodLuck, Shoot A>P luck+, Delay"},
        {"a flier that would reach the shooter (50 against 70)",
         plain,
         {{CREAT_PEASANT, 10}, {CREAT_GRIFFIN, 10}},
         near,
         "Shoot A>Q, Delay"},
        {"a far shot at half damage counts nothing (0 against 10)",
         good,
         {{CREAT_PEASANT, 10}, {CREAT_PEASANT, 2}},
         farAndNear,
         "GoodLuck, Shoot A>Q luck+, Delay"},
        {"of equal worth, the first entry (50 and 50)",
         plain,
         {{CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         level,
         "Shoot A>P, Delay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Begin({{CREAT_MONK, 5}}, c.b, c.picture));
        ASSERT_EQ(Current(), &A(0));
        // Luck belongs to the group in the battle, which Begin makes anew, so it has to be set
        // again after each Begin.
        A(0).FurtSkills()[FSK_LUCK] = 3;
        // The generator is seeded right before the step, because the seed is chosen for the luck
        // draw and any draw in between would shift it.
        SeededRandom seeded(c.seed);
        LogCapture logs;
        EXPECT_TRUE(ProcessBattleStepAI(Engine()));
        EXPECT_EQ(ActsText(), c.expected);
        // No second line: the shooter neither waited nor skipped its turn.
        EXPECT_EQ(AILines(logs), std::vector<std::string>{kBegin});
    }
}

// The first half offers the shooter both a shot and a strike and expects the shot. The second puts
// the enemy on the next cell, where no shot is left and it has to strike.
TEST_F(BattleAIStep, AShooterShootsEvenWithEnemiesInReachButStrikesWhenOneIsBesideIt) {
    const Picture reach = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . A . P . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    const Picture beside = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . A P . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    ASSERT_TRUE(Begin({{CREAT_MONK, 5}}, {{CREAT_PEASANT, 10}}, reach));
    // The automatic battle leaves out a shooter's strikes when it can shoot; the battle
    // screen's AI turn makes them all, and the shot still wins.
    ASSERT_TRUE(PrepareBattleDistMaps(
        Engine().PassMap(), Engine().GetFort(), Engine().AssaulterArmy(), Engine().DefenderArmy(), Current(),
        ReachScope::INTERACTIVE_AI,
        [this](const iBattleGroup& shooter, const iPoint& cell) { return Engine().CalcShotPenalty(shooter, cell); }));
    // Makes sure a strike was really on offer. With no melee entries the shot below would win
    // without a rival and prove nothing.
    ASSERT_FALSE(Current()->MeleeEntries().empty());
    ProcessBattleStepAI(Engine());
    EXPECT_EQ(ActsText(), "Shoot A>P, Delay");

    ASSERT_TRUE(Begin({{CREAT_MONK, 5}}, {{CREAT_PEASANT, 10}}, beside));
    // An enemy beside the shooter takes away all its shots, so the strike that follows is not a
    // matter of score.
    ASSERT_TRUE(Current()->ShootEntries().empty());
    ProcessBattleStepAI(Engine());
    // The ten characters are exactly "Strike A>P". What follows the strike is left open, as this
    // test is about the choice of the act.
    EXPECT_EQ(ActsText().substr(0, 10), "Strike A>P");
}

// In the first picture Q lies behind A and must win by more than the step it costs to turn. In the
// second A reaches both without turning, so equal scores stay equal and the order of the entries
// decides.
TEST_F(BattleAIStep, AStackStrikesTheEnemyWorthMost) {
    // P right of A, Q left of it: A strikes either without moving.
    const Picture sides = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . Q A P . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    // P right of A, Q above right of it: both struck from where A stands.
    const Picture level = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . Q . . . . .",   //
        " . . . . A P . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    const uint32_t good = SeedForDraw(3, 100);
    const uint32_t plain = SeedForDraw(50, 100);
    struct Case {
        const char* name;
        uint32_t seed;
        uint32_t perks;  // of the attacker
        std::vector<Stack> b;
        bool qRetaliated;  // Q has struck back once this round
        bool qBlind;       // Q is blinded and would not strike back
        Picture picture;
        std::string expected;
    };
    // Side A's stack has a luck of 3. Values: 20 a shooter with shots, 10 a flier, 15 no
    // retaliation, 20 draining the living, 62 - 6 x level for a ghost on the living;
    // times the count. Turning to Q costs A a step.
    const std::string turnToQ = "Rotate, Rotate, Strike A>Q";
    // The closest case is the ghost's: nine peasants give 56 x 9 = 504 and ten orcs 50 x 10 = 500,
    // so Q still leads by 3 after the step for turning. For the used-up retaliation it is 15 x 10
    // = 150 against 20 x 5 = 100.
    const Case cases[] = {
        {"a shooter (200) before a walker (0)",
         plain,
         0,
         {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 10}},
         false,
         false,
         sides,
         turnToQ + ", Retaliate Q>A, Rotate, Rotate, Delay"},
        {"a flier (100) before a walker (0)",
         good,
         0,
         {{CREAT_PEASANT, 10}, {CREAT_GRIFFIN, 10}},
         false,
         false,
         sides,
         "Rotate, Rotate, GoodLuck, Strike A>Q luck+, Retaliate Q>A, Rotate, Rotate, Delay"},
        {"one that has struck back already (150) before shooters (100)",
         plain,
         0,
         {{CREAT_ARCHER, 5}, {CREAT_PEASANT, 10}},
         true,
         false,
         sides,
         turnToQ + ", Rotate, Rotate, Delay"},
        {"a blinded one that cannot strike back (150) before shooters (100)",
         plain,
         0,
         {{CREAT_ARCHER, 5}, {CREAT_PEASANT, 10}},
         false,
         true,
         sides,
         turnToQ + ", Rotate, Rotate, Delay"},
        {"no retaliation counts nothing for who takes none",
         plain,
         CPERK_NONRETALATTACK,
         {{CREAT_ARCHER, 5}, {CREAT_PEASANT, 10}},
         true,
         false,
         sides,
         "Strike A>P, Delay"},
        {"draining the living (200), not the undead (0)",
         plain,
         CPERK_DRAINLIFES,
         {{CREAT_SKELETON, 10}, {CREAT_PEASANT, 10}},
         false,
         false,
         sides,
         turnToQ + ", Retaliate Q>A, Rotate, Rotate, Delay"},
        {"a ghost on 9 of level 1 (504) before 10 of level 2 (500)",
         plain,
         CPERK_GHOST,
         {{CREAT_ORC, 10}, {CREAT_PEASANT, 9}},
         false,
         false,
         sides,
         turnToQ + ", Retaliate Q>A, Rotate, Rotate, Delay"},
        {"of equal worth, the first entry",
         plain,
         0,
         {{CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         false,
         false,
         level,
         "Strike A>P, Retaliate P>A, Delay"},
        {"of equal worth, the first entry, with good luck",
         good,
         0,
         {{CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         false,
         false,
         level,
         "GoodLuck, Strike A>P luck+, Retaliate P>A, Delay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned and not added to, so the perks of the case before do not linger.
        CREAT_DESC[CREAT_PIKEMAN].perks = c.perks;
        ASSERT_TRUE(Begin({{CREAT_PIKEMAN, 5}}, c.b, c.picture));
        ASSERT_EQ(Current(), &A(0));
        // The stack's one strike back of the round is marked as used. That is worth 15 a creature
        // to A, unless A's own perk already spares it the retaliation.
        if (c.qRetaliated) B(1).AddRetaliation();
        if (c.qBlind) {
            B(1).SetBlinded(true);
            // The strike back of a blinded stack is set to nothing as well, so that Q counts as
            // one that cannot retaliate.
            B(1).SetBlindRetaliation(0);
        }
        A(0).FurtSkills()[FSK_LUCK] = 3;
        SeededRandom seeded(c.seed);
        ProcessBattleStepAI(Engine());
        EXPECT_EQ(ActsText(), c.expected);
    }
}

// Directions name the side of P on which the attacker stands, and a two-cell strike goes on to the
// cell opposite. From the left that cell is B's, from below left it is Q's, from above left it is
// empty.
TEST_F(BattleAIStep, TheBestDirectionIsTheNearestUnlessAStrikeThroughHitsAnotherEnemy) {
    // A strikes P; B, a friend, stands behind P from the left, Q, an enemy, behind P
    // from below left.
    const Picture field = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . Q . . . .",   //
        " . . . . A P B . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    // One bit for each direction, numbered by its MELEE_DIR value, in the form a melee entry keeps
    // them.
    auto mask = [](std::initializer_list<int> dirs) {
        uint16_t m = 0;
        for (int d : dirs) m = static_cast<uint16_t>(m | (1u << d));
        return m;
    };
    struct Case {
        const char* name;
        bool twoHex;
        std::initializer_list<int> dirs;
        bool allowFriend;
        MELEE_DIR dir;
        int32_t value;
    };
    // The value is minus the steps to the position, with 1000 added for an enemy behind and taken
    // away for a friend where that is allowed. One step to hit Q gives 1000 - 1 = 999; through P
    // onto B from where A stands gives -1000. With no direction left the answer is MDIR_INVALID
    // and -65536.
    const Case cases[] = {
        {"a plain strike from where it stands", false, {MDIR_DOWNLEFT, MDIR_LEFT}, false, MDIR_LEFT, 0},
        {"of two positions a step away, the lower direction",
         false,
         {MDIR_UPLEFT, MDIR_DOWNLEFT},
         false,
         MDIR_UPLEFT,
         -1},
        {"a strike through P onto Q", true, {MDIR_DOWNLEFT, MDIR_LEFT}, false, MDIR_DOWNLEFT, 999},
        {"never through P onto the friend", true, {MDIR_LEFT}, false, MDIR_INVALID, -65536},
        {"the screen may strike through onto the friend", true, {MDIR_LEFT}, true, MDIR_LEFT, -1000},
        {"an empty cell behind counts as a plain strike", true, {MDIR_UPLEFT, MDIR_LEFT}, false, MDIR_UPLEFT, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CREAT_DESC[CREAT_PIKEMAN].perks = c.twoHex ? uint32_t{CPERK_TWOHEXATTACK} : 0u;
        ASSERT_TRUE(Begin({{CREAT_PIKEMAN, 5}, {CREAT_PEASANT, 5}}, {{CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}}, field));
        ASSERT_EQ(Current(), &A(0));
        // The entry is made by hand, so the choice is limited to the directions of the case and
        // not to those the reach map found.
        const iBattleGroup::iMeleeEntry entry{mask(c.dirs), B(0).Pos()};
        MELEE_DIR dir = MDIR_UPLEFT;
        int32_t value = 0;
        CalcBestMeleeDir(&A(0), &B(0), &entry, Engine(), dir, value, c.allowFriend);
        EXPECT_EQ(dir, c.dir);
        EXPECT_EQ(value, c.value);
    }
}

// The nearest direction as the group itself answers it: GetMeleePosition and the
// distance map of every direction of the mask, the lowest of equals.
void NearestByGroup(const iBattleGroup& group, const iPoint& cell, uint16_t mask, MELEE_DIR& dir, int32_t& value) {
    // The same pair that CalcBestMeleeDir gives when no direction is left, so an empty choice
    // compares equal too.
    dir = MDIR_INVALID;
    value = -65536;
    for (int32_t d = 0; d < MDIR_COUNT; ++d) {
        if ((mask & (1u << d)) == 0) continue;
        iPoint pos;
        uint8_t facing = 0;
        // Striking from direction d may need another head cell and facing for a two-cell group, so
        // the group works out both and the distance is looked up for that pair.
        group.GetMeleePosition(nullptr, cell, d, pos, facing);
        // The distance is made signed before it is negated, so that a nearer position has the
        // greater value: 2 steps give -2, which beats -5.
        const int32_t v = -int32_t(DistEntry(group, pos, facing).dist);
        // The first direction of the mask is taken whatever its value. A later one must be
        // strictly better, which leaves the lowest direction among equals.
        if (dir != MDIR_INVALID && v <= value) continue;
        dir = static_cast<MELEE_DIR>(d);
        value = v;
    }
}

// CalcBestMeleeDir is held against the plain reckoning of NearestByGroup, direction and value
// both. The picture only starts the battle, since every round scatters the groups anew.
TEST_F(BattleAIStep, TheNearestDirectionIsTheOneTheGroupsOwnPositionsAndDistancesGive) {
    // Fields scattered from a fixed seed, both facings of a one-cell and a two-cell
    // attacker, every cell on the field and around it, each direction alone and all of
    // them: the tail test beside a two-cell target's middle sees free cells, friends,
    // enemies and the field's edge.
    auto field = [](bool twoCell) {
        // The tail letter a is drawn only for the two-cell attacker. P has one cell, B and Q two,
        // so both kinds are on the field in each run.
        return Picture{
            " . . . . . . . . . . .",                                       //
            ". . . . . . . . . . .",                                        //
            " . . . . . . . . . . .",                                       //
            ". . . . . q Q . . . .",                                        //
            twoCell ? " . . . a A P b B . . ." : " . . . . A P b B . . .",  //
            ". . . . . . . . . . .",                                        //
            " . . . . . . . . . . .",                                       //
            ". . . . . . . . . . .",                                        //
            " . . . . . . . . . . .",                                       //
        };
    };
    // Seeded once for both sizes and all rounds, so the fields differ from one another but are the
    // same in every run.
    SeededRandom seeded(7);
    size_t checked = 0;
    for (const int32_t size : {1, 2}) {
        SCOPED_TRACE(size);
        SetCreature(CREAT_PIKEMAN, {.speed = 9, .size = size, .hp = 10});
        SetCreature(CREAT_ARCHER, {.speed = 6, .size = 2, .hp = 10});
        ASSERT_TRUE(
            Begin({{CREAT_PIKEMAN, 5}, {CREAT_ARCHER, 5}}, {{CREAT_PEASANT, 5}, {CREAT_ARCHER, 5}}, field(size == 2)));
        for (int32_t round = 0; round < 12; ++round) {
            for (iBattleGroup* group : {&A(0), &A(1), &B(0), &B(1)}) {
                const int32_t facing = int32_t(GameRand().Rand(2));
                // Columns 1 to 9 of the 11, so the tail of a two-cell group, one column to either
                // side, stays on the field whichever way it faces.
                const int32_t x = 1 + int32_t(GameRand().Rand(BATTLE_FIELD_W - 2));
                const int32_t y = int32_t(GameRand().Rand(BATTLE_FIELD_H));
                group->SetFacing(facing);
                group->Place({x, y});
            }
            // The distances must be rebuilt after the groups have moved, or both sides of the
            // comparison would read the old field.
            Engine().PrepareDistMap();
            iBattleGroup* attacker = Current();
            ASSERT_NE(attacker, nullptr);
            // From -1 to the height, and likewise for the columns: the cells just outside the
            // field are asked about too, and both reckonings must agree there.
            for (int32_t y = -1; y <= BATTLE_FIELD_H; ++y) {
                for (int32_t x = -1; x <= BATTLE_FIELD_W; ++x) {
                    for (int32_t bit = -1; bit < MDIR_COUNT; ++bit) {
                        // Bit -1 stands for the mask with every direction set; the other values
                        // test one direction alone, where the position itself is compared and not
                        // the choice among several.
                        const auto mask = uint16_t(bit < 0 ? (1u << MDIR_COUNT) - 1 : 1u << bit);
                        const iBattleGroup::iMeleeEntry entry{mask, {x, y}};
                        MELEE_DIR dir = MDIR_INVALID, expectedDir = MDIR_INVALID;
                        int32_t value = 0, expectedValue = 0;
                        // No target group is passed. The cell may be empty or off the field, and
                        // only the way to the position is being compared.
                        CalcBestMeleeDir(attacker, nullptr, &entry, Engine(), dir, value, false);
                        NearestByGroup(*attacker, entry.cell, mask, expectedDir, expectedValue);
                        ASSERT_EQ(dir, expectedDir) << "cell " << x << "," << y << " mask " << mask;
                        ASSERT_EQ(value, expectedValue) << "cell " << x << "," << y << " mask " << mask;
                        // Counts the comparisons in which the position was nearer than 255. Two
                        // answers that agree on an unreachable place say little and are not
                        // counted.
                        checked += value > -255 ? 1 : 0;
                    }
                }
            }
        }
    }
    // Most positions must have been reached, or the comparison would prove little.
    EXPECT_GT(checked, 10000u);
}

// Slow stacks: side A's swordsmen (speed 3) reach no enemy this turn.
class BattleAIApproach : public BattleAIStep {
protected:
    // Changes the creatures after the base has set them up. The griffins drop from speed 7 to 2,
    // so side A's speed of 3 is still the highest on the field and it has the first turn.
    void SetUp() override {
        BattleAIStep::SetUp();
        SetCreature(CREAT_GOBLIN, {.speed = 3, .hp = 10});
        SetCreature(CREAT_ZOMBIE, {.speed = 2, .hp = 10});
        SetCreature(CREAT_GRIFFIN, {.speed = 2, .hp = 10});
        CREAT_DESC[CREAT_GRIFFIN].transtype = TRANS_FLY;
    }

    // The zombies P ahead of A and the griffins Q behind it lie as far; Q are worth
    // more (10 a flier, times 5) than the turn round costs.
    const Picture far = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " Q . . . . A . . . . P",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
};

// A is in column 5, with Q in column 0 and P in column 10. The nearest cell to strike from is four
// steps off on either side and A has a speed of 3, so it can only wait or walk.
TEST_F(BattleAIApproach, AStackWithOnlyFarTargetsWaitsAndThenWalksTowardTheBestOfThem) {
    ASSERT_TRUE(Begin({{CREAT_GOBLIN, 5}}, {{CREAT_ZOMBIE, 10}, {CREAT_GRIFFIN, 5}}, far));
    ASSERT_EQ(Current(), &A(0));
    // The two checks fix the starting point: nothing to strike this turn, but targets for a later
    // one. Without the second the stack would wait for another reason and log another line.
    ASSERT_TRUE(A(0).MeleeEntries().empty());
    ASSERT_FALSE(A(0).PotTargets().empty());
    LogCapture logs;
    ProcessBattleStepAI(Engine());
    EXPECT_EQ(AILines(logs), (std::vector<std::string>{kBegin, "Found potential melee targets. Wait.\r\n"}));
    EXPECT_TRUE(A(0).Waited());
    EXPECT_EQ(ActsText(), "");
    EXPECT_NE(Current(), &A(0)) << "the turn passed on";

    // When its turn comes back in the round, it cannot wait again: it walks as far as
    // it gets this turn toward the position of the best score, the target's value less
    // the steps to it.
    struct Case {
        const char* name;
        std::vector<Stack> b;
        std::string expected;
    };
    // The griffins are worth 10 x 5 = 50, more than the turn and the steps cost, so A goes back to
    // column 2. With zombies on both sides each target is worth 0, the steps decide, and A goes
    // ahead to column 8. Three moves use up its speed in both.
    const Case cases[] = {
        {"toward the griffins behind it, turning round",
         {{CREAT_ZOMBIE, 10}, {CREAT_GRIFFIN, 5}},
         "Begin, Rotate, Move 4,4, Move 3,4, Move 2,4, End, Rotate"},
        {"toward the zombies ahead of it when both are worth nothing",
         {{CREAT_ZOMBIE, 10}, {CREAT_ZOMBIE, 5}},
         "Begin, Move 6,4, Move 7,4, Move 8,4, End"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Begin({{CREAT_GOBLIN, 5}}, c.b, far));
        // Called on the group directly, this marks it as having waited but leaves it on turn, as
        // if its second turn of the round had come.
        A(0).Wait();
        logs.Clear();
        ProcessBattleStepAI(Engine());
        EXPECT_EQ(AILines(logs), std::vector<std::string>{kBegin});
        EXPECT_EQ(ActsText(), c.expected);
    }
}

TEST_F(BattleAIApproach, AStackWithNothingToReachWaitsAndThenDefends) {
    ASSERT_TRUE(Begin({{CREAT_GOBLIN, 5}}, {{CREAT_ZOMBIE, 10}, {CREAT_GRIFFIN, 5}}, far));
    // The field does have far targets, so the list is emptied by hand to stand for a stack with
    // nowhere to go. It must be done after Begin, which fills it.
    A(0).PotTargets().clear();
    LogCapture logs;
    ProcessBattleStepAI(Engine());
    EXPECT_EQ(AILines(logs), (std::vector<std::string>{kBegin, "Nothing to do. Wait.\r\n"}));
    EXPECT_TRUE(A(0).Waited());

    ASSERT_TRUE(Begin({{CREAT_GOBLIN, 5}}, {{CREAT_ZOMBIE, 10}, {CREAT_GRIFFIN, 5}}, far));
    // The same empty list, but with the wait already used. The stack then takes its last resort,
    // which is to defend and end its turn.
    A(0).Wait();
    A(0).PotTargets().clear();
    logs.Clear();
    ProcessBattleStepAI(Engine());
    EXPECT_EQ(AILines(logs), (std::vector<std::string>{kBegin, "Nothing to do. Skip the turn.\r\n"}));
    EXPECT_GT(A(0).DefendBonus(), 0);
    EXPECT_EQ(ActsText(), "");
    EXPECT_NE(Current(), &A(0)) << "the turn passed on";
}

// P is within reach, so the AI starts out with a target and loses it when the direction is chosen.
// It must then go on to wait and not queue a strike from an invalid direction.
TEST_F(BattleAIStep, AStrikeWithNoDirectionLeftFallsBackToWaiting) {
    // The pikemen strike two cells; the only direction left has the friend B behind P.
    const Picture field = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . A P B . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    CREAT_DESC[CREAT_PIKEMAN].perks = CPERK_TWOHEXATTACK;
    ASSERT_TRUE(Begin({{CREAT_PIKEMAN, 5}, {CREAT_PEASANT, 5}}, {{CREAT_PEASANT, 5}}, field));
    // Guards the entry changed next: it has to be there, and it has to be the one for P, side B's
    // single stack.
    ASSERT_EQ(A(0).MeleeEntries().size(), 1u);
    // From the left the second cell of the strike is B's. The AI does not strike through onto a
    // friend, so the only direction offered is refused.
    A(0).MeleeEntries()[0].mask = 1u << MDIR_LEFT;
    LogCapture logs;
    ProcessBattleStepAI(Engine());
    EXPECT_EQ(AILines(logs), (std::vector<std::string>{kBegin, "Nothing to do. Wait.\r\n"}));
    EXPECT_EQ(ActsText(), "");
}

// The tower picks among side A's stacks, and the counts have no part in the score. In the first
// case A is a walker in column 6 of row 4, which makes 1 + 4 = 5 against 3 for the flier; one
// column back, in the second case, it has 1 and loses.
TEST_F(BattleAIStep, ATowerShootsAtFliersShootersAndStacksNearTheWallsFirst) {
    struct Case {
        const char* name;
        // The order matters here: the first stack is A and the second B, and on equal scores the
        // earlier one is chosen.
        std::vector<Stack> a;
        Picture picture;
        char expected;
    };
    // Scores: 3 a flier (else 1), 3 a shooter with shots, 4 at the walls: from column
    // 8 on rows 0, 1; 7 on rows 2, 3, 7, 8; 6 on rows 4 to 6.
    const Case cases[] = {
        {"at the walls (5) before a flier (3)",
         {{CREAT_PEASANT, 5}, {CREAT_GRIFFIN, 5}},
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . B . . . A . . P .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         'A'},
        {"a flier (3) before a walker (1)",
         {{CREAT_PEASANT, 5}, {CREAT_GRIFFIN, 5}},
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . B . . A . . . P .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         'B'},
        {"a shooter (4) before a flier (3)",
         {{CREAT_GRIFFIN, 5}, {CREAT_ARCHER, 5}},
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . A . . B . . . P .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         'B'},
        {"column 6 is at the walls on row 5, not on row 3",
         {{CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}},
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . A . . . .",
          " . . . . . . . . . P .", ". . . . . . B . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         'B'},
        {"column 8 is at the walls on row 0, column 7 is not",
         {{CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}},
         {" . . . . . . . A B . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . P .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         'B'},
        {"of equal scores, the first in army order",
         {{CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}},
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . B . . A . . . P .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Begin(c.a, {{CREAT_PEASANT, 5}}, c.picture));
        // LetterOf answers '?' for a null group, so a tower that finds no target fails the case
        // and does not crash it.
        EXPECT_EQ(LetterOf(SelectTurretTarget(Engine())), c.expected);
    }
    ASSERT_TRUE(Begin({{CREAT_PEASANT, 5}}, {{CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}},
                      {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                       ". . . . . . . . . . .", " . . A . . . . . P Q .", ". . . . . . . . . . .",
                       " . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . ."}));
    // Side A's only stack is destroyed while P and Q still stand. The null answer also shows that
    // the tower does not turn to stacks of its own side.
    A(0).DestroyGroup();
    EXPECT_EQ(SelectTurretTarget(Engine()), nullptr) << "the attacker has no living stack";
}

}  // namespace
