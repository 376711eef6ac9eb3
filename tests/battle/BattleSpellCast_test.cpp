// The battle's part of a cast that works on the two armies: area covers, valid targets,
// the candidates of each target mode, the resistance draws, the earthquake's elements
// and who may still cast this round.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleArmy.h"
#include "battle/BattleSpellCast.h"
#include "battle/SpellTestBed.h"
#include "battle/Spells.h"
#include "core/Random.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::CreatureStats;
using testing_support::SetCreature;
using testing_support::SetSkill;
using testing_support::SetSpell;
using testing_support::SpellTestBed;

using Cells = std::vector<iPoint>;

// The armies are declared here and the driver and the two sides in the base, so the armies are
// built after them and destroyed before them. The groups they hold borrow pointers to both, which
// therefore stay valid for as long as a group exists.
class BattleSpellCastTest : public SpellTestBed {
protected:
    void SetUp() override {
        SpellTestBed::SetUp();
        // Empty braces take the defaults of CreatureStats: one cell and no shots. The next two
        // rows change just one value each, so a peasant, a cavalry and an archer differ only in
        // size and in being able to shoot.
        SetCreature(CREAT_PEASANT, {});
        SetCreature(CREAT_CAVALRY, {.size = 2});
        SetCreature(CREAT_ARCHER, {.shots = 10});
    }

    // Builds a group of five, puts it on its cell and hands it to the army. The raw pointer is
    // taken before the move, because the unique_ptr is empty afterwards. The caller gets it only
    // to compare and to query; it does not own the group.
    iBattleGroup* Add(iBattleArmy& army, CREATURE_TYPE type, iBattleMember* side, const iPoint& cell) {
        auto group = Make(type, 5, side);
        group->Place(cell);
        iBattleGroup* raw = group.get();
        army.AddGroup(std::move(group));
        return raw;
    }

    iBattleArmy armyA{&driver};
    iBattleArmy armyB{&driver};
};

// Turns group pointers into labels, so that a failed comparison prints names in their order
// instead of addresses. A group that is not in the list becomes "?", which matches no expected
// label and so fails the test.
std::vector<std::string> Names(const std::vector<iBattleGroup*>& groups,
                               const std::vector<std::pair<iBattleGroup*, std::string>>& names) {
    std::vector<std::string> out;
    for (const iBattleGroup* g : groups) {
        const auto it = std::find_if(names.begin(), names.end(), [g](const auto& n) { return n.first == g; });
        out.push_back(it == names.end() ? "?" : it->second);
    }
    return out;
}

// Even rows are shifted half a cell to the right. From an even row the neighbours above and below
// are at x and x+1, from an odd row at x-1 and x, which is why the shapes come in two versions.
// The cells are listed from the top row down, left to right.
TEST_F(BattleSpellCastTest, CoversTable) {
    // Cells outside the field of 11 by 9 are dropped one by one, and the centre gets no special
    // treatment. Around (11, 9), an odd row, the upper neighbours are (10, 8) and (11, 8), and
    // only the first exists. A blast has rows of 3, 4, 5, 4 and 3 cells; at (0, 0) eight of the 19
    // remain.
    const struct {
        const char* name;
        SPELL_TARGET_MODE mode;
        iPoint cell;
        Cells expected;
    } cases[] = {
        {"ball, even row", STM_BALL_SET, {4, 4}, {{4, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}, {4, 5}, {5, 5}}},
        {"ball, odd row", STM_BALL_SET, {4, 3}, {{3, 2}, {4, 2}, {3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}}},
        {"ball, top row clipped", STM_BALL_SET, {4, 0}, {{3, 0}, {4, 0}, {5, 0}, {4, 1}, {5, 1}}},
        {"ball, bottom right corner", STM_BALL_SET, {10, 8}, {{10, 7}, {9, 8}, {10, 8}}},
        {"ball, off the field", STM_BALL_SET, {11, 9}, {{10, 8}}},
        {"ring, even row", STM_RING_SET, {4, 4}, {{4, 3}, {5, 3}, {3, 4}, {5, 4}, {4, 5}, {5, 5}}},
        {"ring, odd row", STM_RING_SET, {4, 3}, {{3, 2}, {4, 2}, {3, 3}, {5, 3}, {3, 4}, {4, 4}}},
        {"ring, left edge of an odd row", STM_RING_SET, {0, 5}, {{0, 4}, {1, 5}, {0, 6}}},
        {"blast, even row",
         STM_BLAST_SET,
         {5, 4},
         {{4, 2},
          {5, 2},
          {6, 2},
          {4, 3},
          {5, 3},
          {6, 3},
          {7, 3},
          {3, 4},
          {4, 4},
          {5, 4},
          {6, 4},
          {7, 4},
          {4, 5},
          {5, 5},
          {6, 5},
          {7, 5},
          {4, 6},
          {5, 6},
          {6, 6}}},
        {"blast, odd row",
         STM_BLAST_SET,
         {5, 3},
         {{4, 1},
          {5, 1},
          {6, 1},
          {3, 2},
          {4, 2},
          {5, 2},
          {6, 2},
          {3, 3},
          {4, 3},
          {5, 3},
          {6, 3},
          {7, 3},
          {3, 4},
          {4, 4},
          {5, 4},
          {6, 4},
          {4, 5},
          {5, 5},
          {6, 5}}},
        {"blast, top left corner",
         STM_BLAST_SET,
         {0, 0},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}}},
        {"one group", STM_CREAT_GROUP, {4, 4}, {}},
        {"all", STM_ALL, {4, 4}, {}},
        {"summon", STM_SUMMON, {4, 4}, {}},
        {"none", STM_NONE, {4, 4}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSpell(MSP_FIREBALL, {.mode = c.mode});
        // The list starts with a cell that no cover can contain, and the expected list starts with
        // the same one. This shows that the covers are appended and that earlier entries survive,
        // also for the modes that cover nothing.
        Cells out{{-1, -1}};
        GetSpellCovers(iSpell_Damage(MSP_FIREBALL), MSL_ADVANCED, c.cell, out);
        Cells expected{{-1, -1}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected);
    }
}

TEST_F(BattleSpellCastTest, CoversFollowTheModeOfTheLevel) {
    SetSpell(MSP_FIREBALL, {.mode = STM_CREAT_GROUP});
    // Only the expert level is switched to a ring, directly in the table and after SetSpell has
    // filled the row. The basic level keeps the single group mode and covers nothing, while the
    // ring around (4, 4) lies wholly inside the field and gives its six cells.
    SPELL_DESCRIPTORS[MSP_FIREBALL].levels[MSL_EXPERT].targetMode = STM_RING_SET;
    Cells out;
    GetSpellCovers(iSpell_Damage(MSP_FIREBALL), MSL_BASIC, {4, 4}, out);
    EXPECT_TRUE(out.empty());
    GetSpellCovers(iSpell_Damage(MSP_FIREBALL), MSL_EXPERT, {4, 4}, out);
    EXPECT_EQ(out.size(), 6u);
}

TEST_F(BattleSpellCastTest, TargetsAreSideAThenSideBAndTheDeadOnlyWhenUncovered) {
    // Resurrection takes every group, dead or alive.
    SetSpell(MSP_RESURRECT, {.cls = SPC_RESURRECT, .target = 0x7F});
    const iSpell_Resurrect resurrect(MSP_RESURRECT);
    // The side B group is added first on purpose of order: the result must still begin with side
    // A. Within a side the groups come in the order in which they were added.
    iBattleGroup* b1 = Add(armyB, CREAT_PEASANT, &sideB, {9, 1});
    iBattleGroup* a1 = Add(armyA, CREAT_PEASANT, &sideA, {1, 1});
    iBattleGroup* deadCovered = Add(armyA, CREAT_PEASANT, &sideA, {3, 3});
    iBattleGroup* deadFree = Add(armyA, CREAT_PEASANT, &sideA, {3, 5});
    // This cavalry stands on (7, 7) with its tail on (8, 7). The living group on the tail cell
    // belongs to the other army, so a body counts as covered when either of its cells is taken, by
    // a group of either side.
    iBattleGroup* deadTailCovered = Add(armyB, CREAT_CAVALRY, &sideB, {7, 7});
    iBattleGroup* onTop = Add(armyB, CREAT_PEASANT, &sideB, {3, 3});
    iBattleGroup* onTail = Add(armyA, CREAT_PEASANT, &sideA, {8, 7});
    const std::vector<std::pair<iBattleGroup*, std::string>> names = {{b1, "b1"},
                                                                      {a1, "a1"},
                                                                      {deadCovered, "deadCovered"},
                                                                      {deadFree, "deadFree"},
                                                                      {deadTailCovered, "deadTailCovered"},
                                                                      {onTop, "onTop"},
                                                                      {onTail, "onTail"}};
    // Three points are less than the ten hit points of one creature, so the groups are wounded
    // without losing anyone. Here the living are hurt as well as the dead.
    for (iBattleGroup* g : {b1, a1, deadCovered, deadFree, deadTailCovered, onTop, onTail}) {
        int damage = 3;
        g->ReceiveDamage(damage);
    }
    // The three die only after everyone is placed. The first shares (3, 3) with onTop, the second
    // lies alone on (3, 5), and the third has onTail on its tail, so only deadFree may be chosen.
    deadCovered->DestroyGroup();
    deadFree->DestroyGroup();
    deadTailCovered->DestroyGroup();
    std::vector<iBattleGroup*> out;
    SelectSpellTargets(resurrect, casterA, armyA, armyB, out);
    EXPECT_EQ(Names(out, names), (std::vector<std::string>{"a1", "deadFree", "onTail", "b1", "onTop"}));
    Cells cells;
    // The cells follow the same order as the groups above. Each chosen group here is one cell
    // wide, so five groups give exactly five cells.
    GetValidSpellTargets(resurrect, casterA, armyA, armyB, cells);
    EXPECT_EQ(cells, (Cells{{1, 1}, {3, 5}, {8, 7}, {9, 1}, {3, 3}}));

    // A spell for the living takes none of the dead, covered or not.
    SetSpell(MSP_PRAYER, {.cls = SPC_PRAYER, .target = 0x7F});
    out.clear();
    SelectSpellTargets(iSpell_Prayer(MSP_PRAYER), casterA, armyA, armyB, out);
    EXPECT_EQ(Names(out, names), (std::vector<std::string>{"a1", "onTail", "b1", "onTop"}));
}

TEST_F(BattleSpellCastTest, TwoCellTargetsGiveBothCells) {
    // The mask has no STT_SHOOTERS, so the archers on (9, 6) are left out although they are
    // enemies, and the cavalry of side A is left out because it is not an enemy of the caster.
    SetSpell(MSP_FIREBALL, {.target = STT_ENEMY | STT_NORMAL | STT_TROOPS});
    Add(armyA, CREAT_CAVALRY, &sideA, {2, 2});
    iBattleGroup* enemy = Add(armyB, CREAT_CAVALRY, &sideB, {7, 2});
    Add(armyB, CREAT_ARCHER, &sideB, {9, 6});
    Cells cells;
    GetValidSpellTargets(iSpell_Damage(MSP_FIREBALL), casterA, armyA, armyB, cells);
    EXPECT_EQ(cells, (Cells{{7, 2}, enemy->TailPos()}));
    // The expected list above uses TailPos itself and would agree with a wrong tail too. This line
    // pins it to a cell: one to the right of the head for side B.
    EXPECT_EQ(enemy->TailPos(), (iPoint{8, 2}));
}

TEST_F(BattleSpellCastTest, CandidatesTable) {
    iBattleGroup* a1 = Add(armyA, CREAT_PEASANT, &sideA, {1, 1});
    iBattleGroup* a2 = Add(armyA, CREAT_PEASANT, &sideA, {4, 4});
    // Both cells of this group lie inside the ball around (5, 4) and the blast around (5, 3). It
    // must still appear once, or the spell would strike it twice.
    iBattleGroup* b1 = Add(armyB, CREAT_CAVALRY, &sideB, {5, 4});  // tail on (6, 4)
    iBattleGroup* b2 = Add(armyB, CREAT_ARCHER, &sideB, {5, 5});
    // The dead group lies on (3, 4), inside both rings and the blast of the table, and the masks
    // do not exclude it. No row expects it, so it is left out because it is dead and not because
    // it is out of reach.
    iBattleGroup* bDead = Add(armyB, CREAT_PEASANT, &sideB, {3, 4});
    bDead->DestroyGroup();
    const std::vector<std::pair<iBattleGroup*, std::string>> names = {
        {a1, "a1"}, {a2, "a2"}, {b1, "b1"}, {b2, "b2"}, {bDead, "bDead"}};
    const uint32_t all = 0x7F;
    // Unlike the mask of the two-cell test this one includes STT_SHOOTERS, so the archers count
    // among the enemies.
    const uint32_t enemies = STT_ENEMY | STT_NORMAL | STT_TROOPS | STT_SHOOTERS;
    // For the single group mode the given group is passed on as it is: a2 belongs to the caster's
    // own side and is returned even under the enemies mask. The area modes and STM_ALL do apply
    // the mask. Modes that need no cell get cInvalidPoint, and the last two rows get a group that
    // they must ignore.
    const struct {
        const char* name;
        SPELL_TARGET_MODE mode;
        uint32_t target;
        iPoint cell;
        iBattleGroup* group;
        std::vector<std::string> expected;
    } cases[] = {
        {"summon carries the first group of side A", STM_SUMMON, all, cInvalidPoint, nullptr, {"a1"}},
        {"one group, as given", STM_CREAT_GROUP, enemies, {4, 4}, a2, {"a2"}},
        {"one group, none given", STM_CREAT_GROUP, all, {4, 4}, nullptr, {}},
        {"ball, every group once", STM_BALL_SET, all, {5, 4}, nullptr, {"a2", "b1", "b2"}},
        {"ball, enemies only", STM_BALL_SET, enemies, {5, 4}, nullptr, {"b1", "b2"}},
        {"ring misses the centre", STM_RING_SET, all, {4, 4}, nullptr, {"b1", "b2"}},
        {"ring, odd row", STM_RING_SET, all, {4, 5}, nullptr, {"a2", "b2"}},
        {"blast takes the two-cell group once", STM_BLAST_SET, all, {5, 3}, nullptr, {"a2", "b1", "b2"}},
        {"all", STM_ALL, all, cInvalidPoint, nullptr, {"a1", "a2", "b1", "b2"}},
        {"all enemies", STM_ALL, enemies, cInvalidPoint, nullptr, {"b1", "b2"}},
        {"earthquake has no groups", STM_EARTHQUAKE, all, {5, 4}, a2, {}},
        {"none", STM_NONE, all, {5, 4}, a2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSpell(MSP_FIREBALL, {.target = c.target, .mode = c.mode});
        std::vector<iBattleGroup*> out;
        CollectSpellCandidates(iSpell_Damage(MSP_FIREBALL), casterA, MSL_BASIC, c.cell, c.group, armyA, armyB, out);
        EXPECT_EQ(Names(out, names), c.expected);
    }
}

TEST_F(BattleSpellCastTest, ResistanceTable) {
    SetSpell(MSP_FIREBALL, {.cls = SPC_DAMAGE});
    // The curse has the same class as a blessing, and only its disposition makes it harmful. It
    // can be resisted, while the positive and the neutral spell reach their targets even against
    // RESIST 100.
    SetSpell(MSP_CURSE, {.cls = SPC_BLESS, .dispos = SPD_NEGATIVE});
    SetSpell(MSP_PRAYER, {.cls = SPC_PRAYER, .dispos = SPD_POSITIVE});
    SetSpell(MSP_DISPEL, {.cls = SPC_DISPEL, .dispos = SPD_NEUTRAL});
    const iSpell_Damage fireball(MSP_FIREBALL);
    const iSpell_Bless curse(MSP_CURSE);
    const iSpell_Prayer prayer(MSP_PRAYER);
    const iSpell_Dispel dispel(MSP_DISPEL);
    const struct {
        const char* name;
        const iCombatSpell* spell;
        int resist;
        bool resistible;
    } cases[] = {
        {"damage, RESIST 100", &fireball, 100, true}, {"damage, RESIST 0", &fireball, 0, true},
        {"damage, RESIST 37", &fireball, 37, true},   {"harmful, RESIST 60", &curse, 60, true},
        {"helpful, RESIST 100", &prayer, 100, false}, {"neutral, RESIST 100", &dispel, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<iBattleGroup>> groups;
        std::vector<iBattleGroup*> candidates;
        // The unique_ptrs keep the six groups alive while the candidates only point at them. Both
        // results must keep the order of the candidates, so the lists are compared as sequences.
        for (int i = 0; i < 6; ++i) {
            groups.push_back(Make(CREAT_PEASANT, 1, &sideB));
            groups.back()->FurtSkills()[FSK_RESIST] = c.resist;
            candidates.push_back(groups.back().get());
        }
        for (uint32_t seed : {3u, 1000u}) {
            // The game's generator and the private reference start from the same seed. Replaying
            // the expected draws on the reference then predicts each outcome, and equal states at
            // the end prove that the same number of draws was taken.
            testing_support::SeededRandom fixed(seed);
            iRandomGen reference(seed);
            std::vector<iBattleGroup*> targets;
            std::vector<iBattleGroup*> resisted;
            std::vector<iBattleGroup*> expectTargets;
            std::vector<iBattleGroup*> expectResisted;
            for (iBattleGroup* g : candidates) {
                // The draw is taken before the condition. Inside it, the check of resistible would
                // skip the draw for helpful spells and the two generators would drift apart.
                const uint32_t draw = reference.Rand();
                if (c.resistible && static_cast<int>(draw % 100) < c.resist)
                    expectResisted.push_back(g);
                else
                    expectTargets.push_back(g);
            }
            ResolveResistance(*c.spell, candidates, targets, resisted);
            EXPECT_EQ(targets, expectTargets);
            EXPECT_EQ(resisted, expectResisted);
            // One draw for every candidate, whatever the spell.
            EXPECT_EQ(GameRand().State(), reference.State());
            // The ends of the range hold for any draw: a remainder of 0 to 99 is always below 100
            // and never below 0. These checks do not depend on the prediction above.
            if (c.resist == 100 && c.resistible) {
                EXPECT_TRUE(targets.empty());
            }
            if (c.resist == 0 || !c.resistible) {
                EXPECT_TRUE(resisted.empty());
            }
        }
    }
}

TEST_F(BattleSpellCastTest, ResistanceDrawIsTheValueModulo100) {
    SetSpell(MSP_FIREBALL, {.cls = SPC_DAMAGE});
    auto group = Make(CREAT_PEASANT, 1, &sideB);
    group->FurtSkills()[FSK_RESIST] = 40;
    const std::vector<iBattleGroup*> candidates{group.get()};
    // With RESIST 40 the remainders 0 to 39 resist and 40 is the first that lets the spell
    // through, so the two values stand on either side of the limit. The seed is searched so that
    // the first draw leaves exactly that remainder.
    for (uint32_t value : {39u, 40u}) {
        testing_support::SeededRandom fixed(testing_support::SeedForDraw(value, 100));
        std::vector<iBattleGroup*> targets;
        std::vector<iBattleGroup*> resisted;
        ResolveResistance(iSpell_Damage(MSP_FIREBALL), candidates, targets, resisted);
        EXPECT_EQ(resisted.size(), value < 40 ? 1u : 0u) << value;
        EXPECT_EQ(targets.size(), value < 40 ? 0u : 1u) << value;
    }
}

TEST_F(BattleSpellCastTest, EarthquakeDrawsAmongTheStandingElements) {
    using F = iCastleFort;
    // The order of the pool decides which element a draw picks, and it is neither the numeric
    // order of the elements nor that of the catapult: wall 3 comes before wall 1, and the gate is
    // last.
    const struct {
        const char* name;
        std::vector<F::ElementType> destroyed;
        int count;
        std::vector<F::ElementType> pool;  // in the order they are drawn from
    } cases[] = {
        {"two of six", {}, 2, {F::ET_WALL_3, F::ET_WALL_1, F::ET_WALL_8, F::ET_WALL_10, F::ET_TOWER_MAIN, F::ET_GATE}},
        {"all six", {}, 6, {F::ET_WALL_3, F::ET_WALL_1, F::ET_WALL_8, F::ET_WALL_10, F::ET_TOWER_MAIN, F::ET_GATE}},
        {"more than stand",
         {F::ET_WALL_1, F::ET_GATE},
         9,
         {F::ET_WALL_3, F::ET_WALL_8, F::ET_WALL_10, F::ET_TOWER_MAIN}},
        {"none asked", {}, 0, {F::ET_WALL_3, F::ET_WALL_1, F::ET_WALL_8, F::ET_WALL_10, F::ET_TOWER_MAIN, F::ET_GATE}},
        {"nothing stands",
         {F::ET_WALL_3, F::ET_WALL_1, F::ET_WALL_8, F::ET_WALL_10, F::ET_TOWER_MAIN, F::ET_GATE},
         3,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iCastleFort fort;
        for (F::ElementType e : c.destroyed) fort.Element(e).elementState = F::ES_DESTROYED;
        // Other elements never take part.
        fort.Element(F::ET_TOWER_TOP).elementState = F::ES_DAMAGED;
        testing_support::SeededRandom fixed(11);
        iRandomGen reference(11);
        std::vector<F::iElement*> expected;
        std::vector<F::iElement*> pool;
        for (F::ElementType e : c.pool) pool.push_back(&fort.Element(e));
        // A picked element leaves the pool, so none is hit twice and the modulus shrinks: 6 for
        // the first draw, 5 for the second. Asked for nine with four standing, it takes four draws
        // and stops. A last lone element still costs a draw; a count of zero or an empty pool
        // costs none.
        for (int n = 0; n < c.count && !pool.empty(); ++n) {
            const uint32_t draw = reference.Rand();
            expected.push_back(pool[draw % pool.size()]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(draw % pool.size()));
        }
        std::vector<F::iElement*> out;
        PickEarthquakeElements(fort, c.count, out);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(GameRand().State(), reference.State());
    }
}

TEST_F(BattleSpellCastTest, OnceARoundAndOnlyWithTheMana) {
    SetSpell(MSP_FIREBALL, {.level = 2, .cost = 10});
    // Casting needs both a caster and a round in which the side has not cast yet. Both are set
    // anew for each row, so no row depends on the one before.
    const struct {
        const char* name;
        bool caster;
        bool castThisRound;
        bool mayCast;
    } sides[] = {
        {"a caster who has not cast", true, false, true},
        {"a caster who has cast", true, true, false},
        {"no caster", false, false, false},
        {"no caster, flag set", false, true, false},
    };
    for (const auto& c : sides) {
        SCOPED_TRACE(c.name);
        sideA.SetCaster(c.caster ? &heroA : nullptr);
        sideA.SetSpellCast(c.castThisRound);
        EXPECT_EQ(SideMayCast(sideA), c.mayCast);
    }
    // The price without the skill is the full 10: ten points pay and nine do not. At level 1 of
    // FSK_MAG_FIRE seven pay and six do not, so the price there is 7. Even level 3 does not make
    // the spell free. The hero is asked directly, so it does not matter that sideA ends the loop
    // above without a caster.
    const struct {
        int mana;
        int level;
        bool pays;
    } mana[] = {{10, 0, true}, {9, 0, false}, {7, 1, true}, {6, 1, false}, {0, 3, false}, {100, 0, true}};
    for (const auto& c : mana) {
        heroA.SetManaPts(c.mana);
        SetSkill(heroA, FSK_MAG_FIRE, c.level);
        EXPECT_EQ(CanPaySpell(heroA, MSP_FIREBALL), c.pays) << c.mana << " mana at level " << c.level;
    }
}

}  // namespace
