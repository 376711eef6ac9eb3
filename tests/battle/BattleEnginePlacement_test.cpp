// The start of a battle: where the armies stand, the fear each side spreads, the
// obstacles drawn in the generator's order, the fields that get none, and a battle the
// placement decides, which ends through the driver like any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/BattleEngineBed.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleMember.h"
#include "battle/BattleWrapper.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/CastleProtos.h"
#include "objects/Castle.h"
#include "objects/CtlCnsts.h"
#include "objects/Ship.h"
#include "support/BattleDoubles.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"

namespace {

using testing_support::AddObstacle;
using testing_support::BattleEngineBed;
using testing_support::FillArmy;
using testing_support::RecordingBattleWrapper;
using testing_support::RecordingGame;
using testing_support::SeededRandom;
using testing_support::Stack;
using testing_support::TestBattleMember;

// Starts battles from many kinds of sides and checks the field that results: cells of the groups,
// changed skills, fort, obstacles and mercenaries. Most tests call the engine's BeginBattle
// directly and read its armies and maps; those about the order of events go through the driver's
// BeginBattle instead. Table tests make a new wrapper for each case, so no field carries over.
// Where draws matter, the generator is seeded right before the battle begins, because each draw
// shifts the ones after it.
class BattleEnginePlacement : public BattleEngineBed {};

struct RowsCase {
    int groups;
    // Entry j is the row of the army's group j, so the list must be as long as groups says.
    std::vector<int> rows;
};

TEST_F(BattleEnginePlacement, ArmiesStandOnTheRowsOfTheirSizeAtTheirEdges) {
    const RowsCase cases[] = {
        {1, {5}}, {2, {3, 7}}, {3, {2, 5, 8}}, {4, {0, 4, 6, 8}}, {5, {0, 2, 5, 6, 8}}, {6, {0, 2, 4, 6, 7, 8}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.groups);
        RecordingBattleWrapper local;
        TestBattleMember a(iBattleMember::ASSAULTER);
        TestBattleMember b(iBattleMember::DEFENDER);
        // Each slot gets a different count, one in the first, two in the second, while the type
        // stays the same within an army.
        for (int slot = 0; slot < c.groups; ++slot) {
            a.Owned().SetArmyGroup(slot, iCreatGroup(CREAT_PEASANT, 1 + slot));
            b.Owned().SetArmyGroup(slot, iCreatGroup(CREAT_ORC, 1 + slot));
        }
        ASSERT_TRUE(local.Engine().BeginBattle(iBattleInfo(&a, &b)));
        for (int j = 0; j < c.groups; ++j) {
            // Both armies use the same rows and differ in the column alone: three groups stand on
            // rows 2, 5 and 8, at column 0 on one side and column 10 on the other.
            EXPECT_EQ(local.Engine().GetAssaulterArmy().At(size_t(j))->Pos(), iPoint(0, c.rows[size_t(j)])) << j;
            EXPECT_EQ(local.Engine().GetDefenderArmy().At(size_t(j))->Pos(), iPoint(10, c.rows[size_t(j)])) << j;
        }
        // Every group is shown as it is placed.
        EXPECT_EQ(local.added.size(), size_t(2 * c.groups));
    }
}

TEST_F(BattleEnginePlacement, TwoCellStacksStandOneColumnInWithTheirTailsOnTheEdge) {
    // Two groups take rows 3 and 7 and a single one takes row 5, whatever their size; size changes
    // just the column.
    FillArmy(sideA.Owned(), {{CREAT_CAVALRY, 2}, {CREAT_PEASANT, 5}});
    FillArmy(sideB.Owned(), {{CREAT_CAVALRY, 3}});
    ASSERT_TRUE(Engine().BeginBattle(Sides()));
    EXPECT_EQ(A(0).Pos(), iPoint(1, 3));
    EXPECT_EQ(A(0).TailPos(), iPoint(0, 3));
    EXPECT_EQ(A(1).Pos(), iPoint(0, 7));
    // Mirrored for the defender: the head is at 9 and the tail behind it at 10, the right edge of
    // the field.
    EXPECT_EQ(B(0).Pos(), iPoint(9, 5));
    EXPECT_EQ(B(0).TailPos(), iPoint(10, 5));
}

TEST_F(BattleEnginePlacement, EachArmyIsShakenByTheFearOfTheOtherSide) {
    iFurtSkills fearful;
    // Must be set before the member is made from these skills on the lines below.
    fearful[FSK_FEAR] = 2;
    TestBattleMember a(iBattleMember::ASSAULTER);
    TestBattleMember b(iBattleMember::DEFENDER, fearful);
    FillArmy(a.Owned(), {{CREAT_PEASANT, 5}});
    FillArmy(b.Owned(), {{CREAT_ORC, 5}});
    ASSERT_TRUE(Engine().BeginBattle(iBattleInfo(&a, &b)));
    // One nation each: the army's own modifier is +1.
    EXPECT_EQ(A(0).FurtSkills()[FSK_MORALE], 1 - 2);
    // The assaulter spreads no fear, so the orcs keep the full +1. It also shows that a side's
    // fear does not fall on its own stacks.
    EXPECT_EQ(B(0).FurtSkills()[FSK_MORALE], 1);
}

TEST_F(BattleEnginePlacement, TheHeroesArtifactsChangeTheStacksAsTheyArePlaced) {
    RecordingGame game;
    iHero heroA{&namedProto, 0, true};
    iHero heroB{&namedProto, 0, true};
    const uint16_t banner =
        testing_support::AddTestArtifact(L"banner", {.assign = AAT_MISC, .bonus = {CREAT_PEASANT, CREAT_ATTACK, 3}});
    const uint16_t ice =
        ItemMgr()
            .ArtifactMgr()
            .add(std::make_unique<iArtT_IceAmulet>(L"ice", L"ART_NAME", L"ART_DESC", 1, AAT_NECK, 0, SECSK_NONE),
                 L"ice")
            .id;
    // The artifacts have to be with the heroes before BeginBattle, because their effects are
    // worked into the stacks as they are placed.
    heroA.Artifacts().Push(banner);
    heroB.Artifacts().Push(ice);
    heroA.SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
    heroA.SetArmyGroup(1, iCreatGroup(CREAT_ORC, 5));
    // Peasants on purpose, the very creature the banner raises: an attack of 0 here proves that
    // the banner does not work across sides, not merely that the type differs.
    heroB.SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
    iBattleMember_Hero a(&heroA, iBattleMember::ASSAULTER);
    iBattleMember_Hero b(&heroB, iBattleMember::DEFENDER);
    ASSERT_TRUE(Engine().BeginBattle(iBattleInfo(&a, &b)));
    // The enemy's ice amulet slows every stack; the own banner raises its creature.
    EXPECT_EQ(A(0).FurtSkills()[FSK_SPEED], -2);
    EXPECT_EQ(A(1).FurtSkills()[FSK_SPEED], -2);
    EXPECT_EQ(A(0).FurtSkills()[FSK_ATTACK], 3);
    EXPECT_EQ(A(1).FurtSkills()[FSK_ATTACK], 0);
    EXPECT_EQ(B(0).FurtSkills()[FSK_SPEED], 0);
    EXPECT_EQ(B(0).FurtSkills()[FSK_ATTACK], 0) << "the banner serves its own side only";
    EXPECT_EQ(Sides().HasArtInBattle(ARTT_ICEAMULET), nullptr) << "the fixture's sides carry nothing";
    // The answer is the hero who carries the artifact, here the defender's, and not the side that
    // suffers from it.
    EXPECT_EQ(iBattleInfo(&a, &b).HasArtInBattle(ARTT_ICEAMULET), &heroB);
}

// A town of the type whose constructions named are built.
class Town {
public:
    // Builds a castle with the given works finished, one turret left unbuilt and a garrison of
    // five orcs in slot 0, which a test may overwrite.
    explicit Town(std::initializer_list<CTL_CONSTR> built)
        : m_proto(0, CTLT_CITADEL, CTLSZ_M, 0, 0, L"citadel"),
          m_castle(&m_proto, iPoint(2, 2), L"CASTLE_NAME", iWideString(), false) {
        for (CTL_CONSTR id : built) {
            auto cnst = std::make_unique<iCtlCnst>(&m_castle, id);
            // The state is set before the construction is moved into the castle, as the pointer is
            // empty after the move.
            cnst->SetState(iCtlCnst::BUILT);
            m_castle.Cnsts().Add(std::move(cnst));
        }
        // Built or not, only the first of a kind counts.
        auto unbuilt = std::make_unique<iCtlCnst>(&m_castle, CTLCNST_COMMON_LTURRET);
        m_castle.Cnsts().Add(std::move(unbuilt));
        m_castle.SetArmyGroup(0, iCreatGroup(CREAT_ORC, 5));
    }
    iCastle& Castle() { return m_castle; }

private:
    // Declared before m_castle because members are made in the order of declaration, and the
    // castle's constructor takes the address of this one.
    iCastleT m_proto;
    iCastle m_castle;
};

TEST_F(BattleEnginePlacement, ATownIsDefendedByTheWorksItHasBuilt) {
    RecordingGame game;
    struct Case {
        const char* name;
        std::vector<CTL_CONSTR> built;
        bool moat;
        bool mainTurret;
        int wallHitPoints;
    };
    const Case cases[] = {
        {"bare walls", {}, false, false, iCastleFort::ELEMENT_HP},
        {"a moat and a turret", {CTLCNST_COMMON_MOAT, CTLCNST_COMMON_MTURRET}, true, true, iCastleFort::ELEMENT_HP},
        {"fortified", {CTLCNST_FORTIFICATION}, false, false, iCastleFort::FORTIFIED_HP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Town town({});
        // Town takes an initializer_list, which a vector cannot be turned into, so the works of
        // the case are added here in the way the constructor does it.
        for (CTL_CONSTR id : c.built) {
            auto cnst = std::make_unique<iCtlCnst>(&town.Castle(), id);
            cnst->SetState(iCtlCnst::BUILT);
            town.Castle().Cnsts().Add(std::move(cnst));
        }
        iBattleMember_Castle side(&town.Castle());
        TestBattleMember a(iBattleMember::ASSAULTER);
        FillArmy(a.Owned(), {{CREAT_PEASANT, 5}});
        RecordingBattleWrapper local;
        ASSERT_TRUE(local.Engine().BeginBattle(iBattleInfo(&a, &side)));
        const iCastleFort* fort = local.Engine().GetFort();
        ASSERT_NE(fort, nullptr);
        EXPECT_EQ(fort->HasMoat(), c.moat);
        EXPECT_EQ(fort->Element(iCastleFort::ET_TOWER_MAIN).hasTurret, c.mainTurret);
        // Every Town holds an unbuilt CTLCNST_COMMON_LTURRET, so a fort that looked only for its
        // presence would fail here.
        EXPECT_FALSE(fort->Element(iCastleFort::ET_TOWER_BOTTOM).hasTurret) << "an unbuilt turret";
        EXPECT_EQ(fort->Element(iCastleFort::ET_WALL_3).hitPoints, c.wallHitPoints);
        // The one group is the garrison from Town's constructor.
        EXPECT_EQ(local.Engine().GetDefenderArmy().Count(), 1u) << "no lodge, no mercenaries";
    }
}

TEST_F(BattleEnginePlacement, NoTwoCellDefenderStandsOnACellTheFortBlocks) {
    RecordingGame game;
    // Six stacks stand on rows 0, 2, 4, 6, 7 and 8; a two-cell one on row 0 would stand
    // on the top tower (9, 0), and row 1 holds a wall at (9, 1): the next free row is 3.
    struct Case {
        const char* what;
        std::vector<CREATURE_TYPE> stacks;
        // Runs parallel to stacks: entry i is the head cell expected for the stack in slot i.
        std::vector<iPoint> cells;
    };
    const Case cases[] = {
        {"a two-cell stack first",
         {CREAT_CAVALRY, CREAT_ORC, CREAT_ORC, CREAT_ORC, CREAT_ORC, CREAT_ORC},
         {{9, 3}, {10, 2}, {10, 4}, {10, 6}, {10, 7}, {10, 8}}},
        {"two-cell stacks only",
         {CREAT_CAVALRY, CREAT_CAVALRY, CREAT_CAVALRY, CREAT_CAVALRY, CREAT_CAVALRY, CREAT_CAVALRY},
         {{9, 3}, {9, 2}, {9, 4}, {9, 6}, {9, 7}, {9, 8}}},
        {"one-cell stacks stay", {CREAT_ORC, CREAT_ORC, CREAT_ORC, CREAT_ORC}, {{10, 0}, {10, 4}, {10, 6}, {10, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Town town({});
        // Starts at slot 0 and so replaces the five orcs that Town puts there.
        for (size_t slot = 0; slot < c.stacks.size(); ++slot)
            town.Castle().SetArmyGroup(static_cast<int32_t>(slot), iCreatGroup(c.stacks[slot], 5));
        iBattleMember_Castle side(&town.Castle());
        TestBattleMember a(iBattleMember::ASSAULTER);
        FillArmy(a.Owned(), {{CREAT_PEASANT, 5}});
        RecordingBattleWrapper local;
        ASSERT_TRUE(local.Engine().BeginBattle(iBattleInfo(&a, &side)));
        const iBattleArmy& defenders = local.Engine().GetDefenderArmy();
        ASSERT_EQ(defenders.Count(), c.cells.size());
        // A second map, all free at first, into which the fort alone writes its walls. The
        // defenders' cells are then compared with the fort itself and not with a map the engine
        // has worked on.
        iMapT<uint8_t> walls;
        walls.Init(BATTLE_FIELD_W, BATTLE_FIELD_H);
        walls.FillMem(BPASS_FREE);
        local.Engine().GetFort()->ProcessPassMap(walls, true);
        for (size_t i = 0; i < defenders.Count(); ++i) {
            const iBattleGroup& group = *defenders.At(i);
            EXPECT_EQ(group.Pos(), c.cells[i]) << i;
            // Head and tail are both looked at, since a two-cell stack at column 9 also covers
            // column 10.
            for (const iPoint& cell : {group.Pos(), group.TailPos()})
                EXPECT_NE(walls.GetAt(cell.x, cell.y), BPASS_BLOCKED) << i << " at " << cell.x << "," << cell.y;
        }
        // The one added to the defenders is the single peasant group. With six defenders that
        // makes seven; a group shown first on its blocked row and again on the free one would make
        // eight.
        EXPECT_EQ(local.added.size(), c.cells.size() + 1) << "each group is shown once, where it stands";
    }
}

TEST_F(BattleEnginePlacement, ATownsLodgeSendsMercenariesDrawnAfterTheArmies) {
    RecordingGame game;
    // Both armies' first morale rolls, then the count, then the row: worked by hand.
    struct Case {
        // The same seed stands in the table twice with different sizes: count 18 and row 6 stay,
        // and just the column moves from 10 to 9, so size has no part in the draws.
        uint32_t seed;
        int size;
        int count;
        iPoint cell;
    };
    const Case cases[] = {
        {99, 1, 23, iPoint(10, 1)},
        {4242, 1, 18, iPoint(10, 6)},
        {4242, 2, 18, iPoint(9, 6)},  // a two-cell stack keeps its tail on the field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // Set again for each case, because the size of the mercenaries is part of the table.
        testing_support::SetCreature(CREAT_MERCENARY, {.speed = 6, .size = c.size, .hp = 20, .power = 100});
        Town town({CTLCNST_LODGE});
        iBattleMember_Castle side(&town.Castle());
        TestBattleMember a(iBattleMember::ASSAULTER);
        FillArmy(a.Owned(), {{CREAT_PEASANT, 5}});
        RecordingBattleWrapper local;
        // Seeded as the last step before the battle, so that no draw of the set-up comes between
        // the seed and the armies' morale rolls.
        SeededRandom seeded(c.seed);
        ASSERT_TRUE(local.Engine().BeginBattle(iBattleInfo(&a, &side)));
        const iBattleArmy& defenders = local.Engine().GetDefenderArmy();
        ASSERT_EQ(defenders.Count(), 2u);
        // Mercenaries follow the garrison in the army, so with one garrison stack they are at
        // index 1.
        const iBattleGroup& mercenaries = *defenders.At(1);
        EXPECT_EQ(mercenaries.Type(), CREAT_MERCENARY);
        EXPECT_EQ(mercenaries.Count(), c.count);
        EXPECT_EQ(mercenaries.Pos(), c.cell);
        EXPECT_TRUE(IsBattleCell(mercenaries.TailPos()));
        EXPECT_EQ(mercenaries.ArmySlot(), -1) << "they go back to no army";
    }
}

// Obstacle draws: one index below the candidates left, then column and row until the
// cell (and the right one of a two-cell obstacle) is free. The expectations come from
// the generator worked by hand; each group's first morale roll draws before them.
struct ObstacleCase {
    const char* name;
    uint32_t seed;
    // 0 is no size but a mark for an entry that does not fit the field. Such an entry still takes
    // up a catalogue index: in {1, 2, 0, 1} the candidates are 0, 1 and 3.
    std::vector<int> sizes;                         // catalogue order; all allowed on grass
    // Listed in the order they are drawn. The index is that of the catalogue, not a position among
    // the candidates.
    std::vector<std::tuple<int, int, int>> placed;  // index, x, y
    // The generator's state once the battle has begun; 0 means that it is not compared.
    uint32_t stateAfter;
};

TEST_F(BattleEnginePlacement, ObstaclesAreDrawnInTheGeneratorsOrder) {
    const ObstacleCase cases[] = {
        {"three candidates, all placed", 12345, {1, 2, 0, 1}, {{1, 7, 5}, {3, 4, 3}, {0, 5, 1}}, 980411738u},
        {"seven candidates, five placed, two redraws",
         14,
         {1, 2, 1, 2, 1, 2, 1},
         {{1, 4, 5}, {6, 7, 6}, {2, 4, 3}, {3, 7, 5}, {5, 2, 7}},
         1111060477u},
        {"no candidate", 5, {0, 0}, {}, 0u},
    };
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the obstacles of earlier cases would stay in the catalogue, and the indices
        // of this case would no longer start at 0.
        ResetItemMgr();
        // Size 0 marks an obstacle of another surface.
        for (int size : c.sizes) AddObstacle(size == 0 ? 1 : size, {size == 0 ? SURF_SNOW : SURF_GRASS});
        RecordingBattleWrapper local(true, SURF_GRASS, 0);
        TestBattleMember a(iBattleMember::ASSAULTER);
        TestBattleMember b(iBattleMember::DEFENDER);
        FillArmy(a.Owned(), {{CREAT_PEASANT, 5}});
        FillArmy(b.Owned(), {{CREAT_ORC, 5}});
        SeededRandom seeded(c.seed);
        ASSERT_TRUE(local.Engine().BeginBattle(iBattleInfo(&a, &b)));

        const iMapT<uint8_t>& pass = local.Engine().PassMap();
        const iMapT<uint8_t>& obstacles = local.Engine().ObstacleMap();
        std::vector<iPoint> blocked;
        for (const auto& [index, x, y] : c.placed) {
            EXPECT_EQ(obstacles.GetAt(x, y), index) << x << "," << y;
            blocked.emplace_back(x, y);
            // A two-cell obstacle also blocks the cell to its right: index 1 at 7,5 takes 7,5 and
            // 8,5. The first case thus blocks four cells with three obstacles.
            if (c.sizes[size_t(index)] == 2) blocked.emplace_back(x + 1, y);
        }
        int marked = 0;
        for (int y = 0; y < BATTLE_FIELD_H; ++y) {
            for (int x = 0; x < BATTLE_FIELD_W; ++x) {
                const bool wanted = std::find(blocked.begin(), blocked.end(), iPoint(x, y)) != blocked.end();
                // Every cell is compared, so a stray blocked one fails too. The groups' own cells,
                // 0,5 and 10,5, must read as free: this map does not hold the stacks.
                EXPECT_EQ(pass.GetAt(x, y), wanted ? BPASS_BLOCKED : BPASS_FREE) << x << "," << y;
                // 0xFF is the value of a cell where no obstacle begins, so it cannot serve as a
                // catalogue index in this map.
                if (obstacles.GetAt(x, y) != 0xFF) ++marked;
            }
        }
        // The index stands on an obstacle's first cell only.
        EXPECT_EQ(marked, int(c.placed.size()));
        if (c.stateAfter != 0) {
            // Catches a draw too many or too few that happens to leave the same field, which would
            // shift everything drawn later in the battle.
            EXPECT_EQ(GameRand().State(), c.stateAfter);
        }
    }
}

TEST_F(BattleEnginePlacement, NoObstaclesAtSeaOrInASiege) {
    // Both obstacles are allowed on grass and on water, so an empty field at sea cannot be put
    // down to the surface.
    AddObstacle(1, {SURF_GRASS, SURF_WATER});
    AddObstacle(2, {SURF_GRASS, SURF_WATER});
    RecordingGame game;
    iHero enemy{nullptr, 0, true};
    iShip ship(iPoint(3, 3), static_cast<SHIP_TYPE>(0));
    enemy.SetShip(&ship);

    struct Defender {
        const char* name;
        // A factory and not a finished member, so that each case gets a new one; the test owns it
        // and deletes it when the case ends.
        std::function<std::unique_ptr<iBattleMember>()> make;
        bool obstacles;
    };
    const Defender defenders[] = {
        {"a hero on land",
         [] {
             auto side = std::make_unique<TestBattleMember>(iBattleMember::DEFENDER);
             FillArmy(side->Owned(), {{CREAT_ORC, 5}});
             return side;
         },
         true},
        {"a hero aboard a ship", [&] { return std::make_unique<iBattleMember_Hero>(&enemy, iBattleMember::DEFENDER); },
         false},
        {"a castle", [] { return std::make_unique<iBattleMember_Castle>(nullptr); }, false},
    };
    for (const Defender& d : defenders) {
        SCOPED_TRACE(d.name);
        RecordingBattleWrapper local(true, SURF_GRASS, 0);
        TestBattleMember a(iBattleMember::ASSAULTER);
        FillArmy(a.Owned(), {{CREAT_PEASANT, 5}});
        std::unique_ptr<iBattleMember> b = d.make();
        // Only the field counts here: a defender without creatures ends the battle at
        // once, after the obstacles.
        local.Engine().BeginBattle(iBattleInfo(&a, b.get()));
        int blocked = 0;
        for (int y = 0; y < BATTLE_FIELD_H; ++y)
            for (int x = 0; x < BATTLE_FIELD_W; ++x)
                if (local.Engine().PassMap().GetAt(x, y) == BPASS_BLOCKED) ++blocked;
        // No seed is set here, so the test asks whether there are obstacles and not how many.
        EXPECT_EQ(blocked > 0, d.obstacles) << blocked;
        // The case names serve as keys here and on the next line, so renaming a case in the table
        // changes what is expected of it.
        EXPECT_EQ(local.Engine().OnShip(), std::string(d.name) == "a hero aboard a ship");
        EXPECT_EQ(local.Engine().GetFort() != nullptr, std::string(d.name) == "a castle");
    }
    // The ship was declared after the hero and is destroyed before it, so the hero must let go of
    // it first.
    enemy.SetShip(nullptr);
}

TEST_F(BattleEnginePlacement, ABattleThePlacementDecidesEndsThroughTheDriver) {
    struct Case {
        const char* name;
        bool assaulterArmy;
        bool defenderArmy;
        int winnerSide;
    };
    const Case cases[] = {
        {"no defender", true, false, 1},
        {"no assaulter", false, true, 2},
        {"nobody: the assaulter wins", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGame game;
        int deleted = 0;
        // Counts its own destruction. The counter is held by reference because it has to outlive
        // the members and be read after they are gone.
        struct Counted : TestBattleMember {
            Counted(Side side, int& deleted) : TestBattleMember(side), m_deleted(deleted) {}
            ~Counted() override { ++m_deleted; }
            int& m_deleted;
        };
        // Made with plain new because the clean-up of the battle deletes the sides; the test
        // itself must not.
        auto* a = new Counted(iBattleMember::ASSAULTER, deleted);
        auto* b = new Counted(iBattleMember::DEFENDER, deleted);
        if (c.assaulterArmy) FillArmy(a->Owned(), {{CREAT_PEASANT, 5}});
        if (c.defenderArmy) FillArmy(b->Owned(), {{CREAT_ORC, 5}});
        RecordingBattleWrapper local;
        // Set before BeginBattle, since the battle ends and is cleaned up inside that call.
        local.cleanUpOnEnd = true;
        local.BeginBattle(iBattleInfo(a, b));

        // OnBeginBattle and OnGroupChanged are missing: a battle decided by the placement goes
        // from its preparation straight to its end.
        EXPECT_EQ(local.events, (std::vector<std::string>{"OnPrepare", "OnEndBattle", "CleanupBattle"}));
        ASSERT_EQ(local.ended.size(), 1u);
        EXPECT_EQ(local.ended[0].winnerSide, c.winnerSide);
        EXPECT_EQ(local.ended[0].resultKind, iBattleResult::DESTROYED);
        // Both members are already deleted at this point, so the result's pointers may be compared
        // but not followed.
        EXPECT_EQ(local.ended[0].winner, c.winnerSide == 1 ? static_cast<iBattleMember*>(a) : b);
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(game.CallsOf("EndBattle"), std::vector<std::string>{"EndBattle"});
        // Nothing more is played: the battle is over.
        EXPECT_TRUE(local.Engine().IsOver());
        // A frame that comes after the clean-up must find nothing to play, although the sides no
        // longer exist.
        local.update(0.f);
        EXPECT_EQ(local.actListSteps, 0);
    }
}

TEST_F(BattleEnginePlacement, AFoughtBattleBeginsAndOpensRoundOne) {
    FillArmy(sideA.Owned(), {{CREAT_PEASANT, 5}});
    FillArmy(sideB.Owned(), {{CREAT_ORC, 5}});
    driver.BeginBattle(Sides());
    // The full opening of a fought battle, in contrast to the decided one above: the first group
    // is announced within BeginBattle, before any update.
    EXPECT_EQ(driver.events, (std::vector<std::string>{"OnPrepare", "OnBeginBattle", "OnGroupChanged"}));
    EXPECT_EQ(Engine().Round(), 1);
    EXPECT_EQ(driver.log, std::vector<std::string>{"Round 1"});
    // The orcs are faster: theirs is the first turn, with their reach made.
    ASSERT_NE(Engine().CurUnit(), nullptr);
    EXPECT_EQ(Engine().CurUnit()->Owner(), &sideB);
    // One filled list is enough; both being empty would mean that the turn opened without the
    // orcs' reach.
    EXPECT_FALSE(B(0).MeleeEntries().empty() && B(0).PotTargets().empty());
}

}  // namespace
