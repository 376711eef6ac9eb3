// Where a summoned stack lands and what the summoning spell asks of the battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/SpellTestBed.h"
#include "battle/Spells.h"
#include "core/Random.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::CreatureStats;
using testing_support::SetCreature;
using testing_support::SetSpell;
using testing_support::SpellTestBed;

// 9 rows of 11 cells: '.' free, '#' obstacle, '~' moat, 'x' a stack.
void FillPassMap(iMapT<uint8_t>& map, const std::vector<std::string>& rows) {
    // The picture is read without bounds checks: rows must hold at least 9 strings of at least 11
    // characters.
    map.Init(11, 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 11; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            // Of the four codes only 2 is a place to stand. A character outside the legend becomes
            // 0, an obstacle.
            map.GetAt(x, y) = c == '.' ? 2 : c == '~' ? 1 : c == 'x' ? 5 : 0;
        }
    }
}

const std::vector<std::string> kOpen(9, "...........");

// heroA (power 4, BASIC) summons 4 * 3 = 12 goblins, heroB (power 2, unskilled) 2 * 2 = 4. The 99s
// fill the param1 entries above NONE: if the creature were read at the caster's own level, heroA
// would ask for 99 instead of a goblin.
class SpellSummonTest : public SpellTestBed {
protected:
    void SetUp() override {
        SpellTestBed::SetUp();
        SetCreature(CREAT_GOBLIN, {});
        SetCreature(CREAT_CAVALRY, {.size = 2});
        SetCreature(CREAT_ORC, {});
        // Two goblins per POWER unskilled, three from BASIC on.
        SetSpell(MSP_AIRELEMENTAL,
                 {.cls = SPC_SUMMON, .mode = STM_SUMMON, .p1 = {CREAT_GOBLIN, 99, 99, 99}, .p2 = {2, 3, 3, 3}});
        Skills(heroA, 4, MSL_BASIC);
        Skills(heroB, 2, MSL_NONE);
        // The group handed to Cast stands on side A for both casters, so a stack summoned by
        // casterB can get its side only from the caster.
        carrier = Make(CREAT_ORC, 1, &sideA);
    }
    std::unique_ptr<iBattleGroup> carrier;
};

// The cell must lie in column, on one of the rows in free. These are listed from top to bottom,
// and the order matters because the random draw indexes the list.
struct CellCase {
    const char* name;
    std::vector<std::string> rows;
    iBattleMember::Side side;
    bool twoCells;
    int column;             // -1: no cell
    std::vector<int> free;  // the rows drawn from
};

// The search walks the columns from the caster's own edge towards the far one and stops at the
// first that offers a row; the row is then drawn among all that column offers. A two-cell creature
// has its tail on the edge side of its cell, so side A begins at column 1 and side B at column 9.
TEST_F(SpellSummonTest, FreeCellTable) {
    using S = iBattleMember;
    const CellCase cases[] = {
        {"side A, open field", kOpen, S::ASSAULTER, false, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"side B, open field", kOpen, S::DEFENDER, false, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"side A, two cells", kOpen, S::ASSAULTER, true, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"side B, two cells", kOpen, S::DEFENDER, true, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"only some rows free",
         {"x..........", "#..........", "~..........", "x..........", "...........", "x..........", "#..........",
          "...........", "x.........."},
         S::ASSAULTER,
         false,
         0,
         {4, 7}},
        {"edge column full",
         {"x#.........", "x..........", "x#.........", "x..........", "x~.........", "x..........", "x..........",
          "x..........", "x.........."},
         S::ASSAULTER,
         false,
         1,
         {1, 3, 5, 6, 7, 8}},
        {"only the far column",
         {"xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx",
          "xxxxxxxxxxx", "xxxxxxxxxx."},
         S::ASSAULTER,
         false,
         10,
         {8}},
        {"side B, only the far column",
         {"#xxxxxxxxxx", "xxxxxxxxxxx", ".xxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx",
          "xxxxxxxxxxx", "xxxxxxxxxxx"},
         S::DEFENDER,
         false,
         0,
         {2}},
        {"nothing free",
         {"xxxxxxxxxxx", "###########", "xxxxxxxxxxx", "~~~~~~~~~~~", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx",
          "xxxxxxxxxxx", "xxxxxxxxxxx"},
         S::ASSAULTER,
         false,
         -1,
         {}},
        {"two cells, a stack on a tail cell skips the row",
         {"...........", "...........", "..........x", "...........", "...........", "...........", "...........",
          "...........", "..........."},
         S::DEFENDER,
         true,
         9,
         {0, 1, 3, 4, 5, 6, 7, 8}},
        {"two cells, an obstacle under a tail gives up",
         {"...........", "...........", "...........", "..........#", "...........", "...........", "...........",
          "...........", "..........."},
         S::DEFENDER,
         true,
         -1,
         {}},
        {"two cells, the obstacle of a row already taken",
         {"...........", ".........x#", "...........", "...........", "...........", "...........", "...........",
          "...........", "..........."},
         S::DEFENDER,
         true,
         9,
         {0, 2, 3, 4, 5, 6, 7, 8}},
        {"two cells, side A's tail on the left edge",
         {"...........", "~..........", "x..........", "...........", "...........", "...........", "...........",
          "...........", "#x........."},
         S::ASSAULTER,
         true,
         1,
         {0, 3, 4, 5, 6, 7}},
        {"two cells, a one-cell gap is no place",
         {".xxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx",
          "xxxxxxxxxxx", "xxxxxxxxxxx"},
         S::DEFENDER,
         true,
         -1,
         {}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed : {1u, 77u, 4242u}) {
            testing_support::SeededRandom fixed(seed);
            // Starts from the same seed as the game's generator, so it foretells the draw the
            // search will make.
            iRandomGen reference(seed);
            iMapT<uint8_t> map;
            FillPassMap(map, c.rows);
            const iPoint cell = FindSummonCell(map, c.side, c.twoCells);
            if (c.column < 0) {
                EXPECT_EQ(cell, cInvalidPoint);
            } else {
                // The draw modulo the number of free rows is the index: with rows 4 and 7 free, an
                // even draw gives 4 and an odd one 7.
                const uint32_t draw = reference.Rand();
                EXPECT_EQ(cell, (iPoint{c.column, c.free[draw % c.free.size()]})) << seed;
            }
            // One draw when a cell is found, none otherwise.
            EXPECT_EQ(GameRand().State(), reference.State());
        }
    }
}

TEST_F(SpellSummonTest, AnEmptyMapHasNoFreeCell) {
    // A map that was never given a size has no cells to look at, so the answer must be the invalid
    // point.
    EXPECT_EQ(FindSummonCell(iMapT<uint8_t>(), iBattleMember::ASSAULTER, false), cInvalidPoint);
}

TEST_F(SpellSummonTest, SummonsTheCastersCreaturesOnAFreeCellOfItsSide) {
    const iSpell_Summon summon(MSP_AIRELEMENTAL);
    // Row 4 is the one free cell of column 0, so side A's cell is certain whatever is drawn.
    // Column 10 is open from top to bottom, so for side B just the column is checked.
    FillPassMap(host.passMap, {"x..........", "x..........", "x..........", "x..........", "...........", "x..........",
                               "x..........", "x..........", "x.........."});
    testing_support::SeededRandom fixed(5);
    EXPECT_TRUE(summon.Cast(&casterA, carrier.get()));
    // The carrier's side plays no part: the caster's side gets the stack.
    EXPECT_TRUE(summon.Cast(&casterB, carrier.get()));
    EXPECT_EQ(host.passMapsMade, 2);
    ASSERT_EQ(host.summons.size(), 2u);
    EXPECT_EQ(host.summons[0].side, iBattleMember::ASSAULTER);
    EXPECT_EQ(host.summons[0].type, CREAT_GOBLIN);
    EXPECT_EQ(host.summons[0].count, 12);
    EXPECT_EQ(host.summons[0].cell, (iPoint{0, 4}));
    EXPECT_EQ(host.summons[1].side, iBattleMember::DEFENDER);
    EXPECT_EQ(host.summons[1].count, 4);
    EXPECT_EQ(host.summons[1].cell.x, 10);
    // Two casts make two draws: the row is drawn even when a single one is free, as for side A
    // here.
    iRandomGen reference(5);
    reference.Rand();
    reference.Rand();
    EXPECT_EQ(GameRand().State(), reference.State());
}

TEST_F(SpellSummonTest, ATwoCellCreatureStandsOneColumnIn) {
    // The NONE entry names the creature. Its size of 2 moves side B's cell from column 10 to 9,
    // which leaves 10 for the tail.
    SPELL_DESCRIPTORS[MSP_AIRELEMENTAL].levels[MSL_NONE].param1 = CREAT_CAVALRY;
    const iSpell_Summon summon(MSP_AIRELEMENTAL);
    EXPECT_TRUE(summon.Cast(&casterB, carrier.get()));
    ASSERT_EQ(host.summons.size(), 1u);
    EXPECT_EQ(host.summons[0].type, CREAT_CAVALRY);
    EXPECT_EQ(host.summons[0].cell.x, 9);
}

TEST_F(SpellSummonTest, FailsWithoutACellABattleOrACreature) {
    const iSpell_Summon summon(MSP_AIRELEMENTAL);
    // A field full of stacks: the map is made, no cell is found, and the cast fails without a
    // warning.
    host.passMap.FillMem(5);
    testing_support::LogCapture log;
    EXPECT_FALSE(summon.Cast(&casterA, carrier.get()));
    EXPECT_EQ(host.passMapsMade, 1);

    driver.host = nullptr;
    EXPECT_FALSE(summon.Cast(&casterA, carrier.get()));

    driver.host = &host;
    // The row is read at the time of the call, so this change reaches a spell object that is
    // already built. The creature is checked before a map is requested, which is why passMapsMade
    // stays at 1.
    SPELL_DESCRIPTORS[MSP_AIRELEMENTAL].levels[MSL_NONE].param1 = -5;
    EXPECT_FALSE(summon.Cast(&casterA, carrier.get()));
    EXPECT_EQ(summon.CreatType(), CREAT_UNKNOWN);
    EXPECT_EQ(host.passMapsMade, 1);
    EXPECT_TRUE(host.summons.empty());

    // A null group or caster is turned down without a warning, although the row still names no
    // creature.
    EXPECT_FALSE(summon.Cast(&casterA, nullptr));
    EXPECT_FALSE(summon.Cast(nullptr, carrier.get()));
    // The first warning comes from the missing host. The two about -5 come from Cast and from the
    // direct call to CreatType, which warns on its own.
    const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].message, "spell 11 summons outside a running battle");
    EXPECT_EQ(warnings[1].message, "spell 11 summons no creature (-5)");
    EXPECT_EQ(warnings[2].message, "spell 11 summons no creature (-5)");
}

}  // namespace
