/*
 * Checks two stages of preparing a battle turn: the passability map each living stack sees, and
 * the lists of enemies the mover can strike now, could strike later or can shoot.
 * PrepareBattlePassMaps lays the base field, an optional fort layer and then the stacks over one
 * another; PrepareBattleDistMaps goes on to distances and target entries. Maps are compared as
 * drawings and entry lists as strings, so order counts. On random fields AddTargetEntries is
 * checked against ModelTargetEntries, and the lists are emptied before each such call so that a
 * result holds nothing of the last one.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BattleFieldText.h"
#include "battle/BattleFieldReach.h"
#include "battle/BattleReach.h"
#include "support/CaseDraws.h"
#include "support/LogCapture.h"

namespace {

class BattleReach : public testing_support::BattleTestBed {};

using battle_text::Picture;
using battle_text::SamePicture;
using battle_text::Scenario;
using battle_text::StackSetup;
using testing_support::CaseDraws;
using testing_support::LogCapture;
using MeleeEntries = std::vector<iBattleGroup::iMeleeEntry>;
using ShootEntries = std::vector<iBattleGroup::iShootEntry>;

// Masks print in hex and cells in decimal. std::dec has to follow the mask because the hex setting
// stays on the stream, and column 10 would otherwise come out as a. Bits 0, 8 and 10 on cell (5,4)
// give {0x501 5,4}.
std::string Describe(const MeleeEntries& entries) {
    std::ostringstream out;
    for (const auto& e : entries)
        out << "{0x" << std::hex << e.mask << std::dec << " " << e.cell.x << "," << e.cell.y << "} ";
    return out.str();
}

std::string Describe(const ShootEntries& entries) {
    std::ostringstream out;
    for (const auto& e : entries) out << "{" << e.penalty << " " << e.cell.x << "," << e.cell.y << "} ";
    return out.str();
}

// Far shots are halved, as the engine's rule does without walls or heroes.
int32_t RangePenalty(const iBattleGroup& shooter, const iPoint& cell) {
    // Seven cells away is still full strength: a shooter on (0,4) gets 1 for (7,4) and 2 for
    // (8,4).
    return BattleCellsDelta(shooter.Pos().x, shooter.Pos().y, cell.x, cell.y) > 7 ? 2 : 1;
}

// Writes a moat on every cell of one column and opens the gate cell, the castle's own
// stacks seeing it open and the others closed.
class ColumnFort : public iPassMapLayer {
public:
    // The moat goes down the whole column first and the gate cell is written over it; the other
    // way round, (8,4) would end up a moat for both sides.
    void ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const override {
        ++calls;
        lastCastleSide = castleSide;
        for (int32_t y = 0; y < map.GetHeight(); ++y) map.SetAt(8, y, BPASS_MOAT);
        map.SetAt(8, 4, castleSide ? BPASS_GATE : BPASS_BLOCKED);
    }
    mutable int calls = 0;
    mutable bool lastCastleSide = false;
};

// A covers (2,4) and (1,4), D covers (8,5) and (7,5), both with the head on the right. H is on
// (9,8), and the test that lists it makes it dead.
const Picture kStacks = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                         ". . B . . . . . . . .",  " . a A . . . C . . . .", ". . . . . . . d D . .",
                         " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . # . . . . . . H ."};

TEST_F(BattleReach, EachStackSeesFriendsAndEnemies) {
    Scenario field(kStacks, {{'A', 0}, {'B', 0}, {'C', 1}, {'D', 1}, {.letter = 'H', .side = 1, .alive = false}});
    ASSERT_EQ(field.Error(), "");
    iBattleGroup& a = field.Group('A');
    // Entries are planted in all three lists so that the checks further down prove
    // PrepareBattlePassMaps empties them; otherwise the lists could be empty simply because
    // nothing had filled them.
    a.AddMeleeMask({1, 1}, 1);
    a.AddPotTargetMask({1, 1}, 1);
    a.AddShootEntry({1, 1}, 1);
    PrepareBattlePassMaps(field.Base(), nullptr, field.Assaulter(), field.Defender());
    // Neither itself nor the dead stack is written; its own side shows as 4, the other as 5.
    EXPECT_TRUE(SamePicture({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                             ". . f . . . . . . . .", " . . . . . . e . . . .", ". . . . . . . e e . .",
                             " . . . . . . . . . . .", ". . . . . . . . . . .", " . . # . . . . . . . ."},
                            battle_text::RenderPassMap(a.PassMap())));
    // Seen from D the letters change places: its comrade C is now f, while A and B turn into e.
    // D's own cells, (7,5) and (8,5), show the open ground under it.
    EXPECT_TRUE(SamePicture({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                             ". . e . . . . . . . .", " . e e . . . f . . . .", ". . . . . . . . . . .",
                             " . . . . . . . . . . .", ". . . . . . . . . . .", " . . # . . . . . . . ."},
                            battle_text::RenderPassMap(field.Group('D').PassMap())));
    EXPECT_TRUE(a.MeleeEntries().empty());
    EXPECT_TRUE(a.PotTargets().empty());
    EXPECT_TRUE(a.ShootEntries().empty());

    // The field-wide map belongs to no stack, so nobody is left out and nobody is a friend: each
    // living stack is written as e.
    iMapT<unsigned char> all;
    MakeBattlePassMap(all, field.Base(), nullptr, field.Assaulter(), field.Defender());
    EXPECT_TRUE(SamePicture({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                             ". . e . . . . . . . .", " . e e . . . e . . . .", ". . . . . . . e e . .",
                             " . . . . . . . . . . .", ". . . . . . . . . . .", " . . # . . . . . . . ."},
                            battle_text::RenderPassMap(all)));
}

TEST_F(BattleReach, FortIsAppliedBeforeTheStacks) {
    Scenario field({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                    ". . . . . . . . . . .", " . A . . . . . . C . .", ". . . . . . . . . . .",
                    " . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . ."},
                   {{'A', 0}, {'C', 1}}, true);
    ASSERT_EQ(field.Error(), "");
    const ColumnFort fort;
    PrepareBattlePassMaps(field.Base(), &fort, field.Assaulter(), field.Defender());
    EXPECT_EQ(fort.calls, 2);
    EXPECT_TRUE(fort.lastCastleSide) << "side B, the castle, comes last";
    // C stands on the gate cell (8,4), and the map shows e there rather than the fort's value:
    // stacks are written after the layer and cover it.
    EXPECT_TRUE(SamePicture({" . . . . . . . . ~ . .", ". . . . . . . . ~ . .", " . . . . . . . . ~ . .",
                             ". . . . . . . . ~ . .", " . . . . . . . . e . .", ". . . . . . . . ~ . .",
                             " . . . . . . . . ~ . .", ". . . . . . . . ~ . .", " . . . . . . . . ~ . ."},
                            battle_text::RenderPassMap(field.Group('A').PassMap())));
    field.Group('C').Place({5, 4});
    PrepareBattlePassMaps(field.Base(), &fort, field.Assaulter(), field.Defender());
    EXPECT_EQ(PassKind(field.Group('A').PassMap().GetAt(8, 4)), BPASS_BLOCKED) << "the gate is shut to A";
    EXPECT_EQ(PassKind(field.Group('C').PassMap().GetAt(8, 4)), BPASS_GATE) << "and open to the castle";

    iMapT<unsigned char> all;
    MakeBattlePassMap(all, field.Base(), &fort, field.Assaulter(), field.Defender());
    EXPECT_FALSE(fort.lastCastleSide) << "the field-wide map is the attacker's";
    EXPECT_EQ(PassKind(all.GetAt(8, 4)), BPASS_BLOCKED);
}

TEST_F(BattleReach, StackCellsOffTheFieldAreSkippedWithAWarning) {
    Scenario field(kStacks, {{'A', 0}, {'C', 1}});
    ASSERT_EQ(field.Error(), "");
    // Only A's map has to write C, since a stack is left out of its own, so one cell off the field
    // gives exactly one warning.
    field.Group('C').Place({-1, 4});
    LogCapture log;
    PrepareBattlePassMaps(field.Base(), nullptr, field.Assaulter(), field.Defender());
    const auto warnings = log.Find(logkit::LEVEL_WARN, "battle_engine");
    ASSERT_EQ(warnings.size(), 1u) << log.Dump();
    EXPECT_EQ(warnings[0].message, "group cell -1,4 lies off the battlefield");
}

TEST_F(BattleReach, GroupCellsAndWhereAStackMayMove) {
    Scenario field(kStacks, {{'A', 0, 1}, {'B', 0}});
    ASSERT_EQ(field.Error(), "");
    PrepareBattlePassMaps(field.Base(), nullptr, field.Assaulter(), field.Defender());
    iBattleGroup& a = field.Group('A');
    EXPECT_TRUE(a.IsGroupCell({2, 4}));
    EXPECT_TRUE(a.IsGroupCell({1, 4}));
    EXPECT_FALSE(a.IsGroupCell({3, 4}));
    EXPECT_FALSE(field.Group('B').IsGroupCell({1, 3})) << "a one-cell stack has no tail";
    EXPECT_TRUE(a.CanMove(1, 4)) << "its own cells, without the reachable bit";
    EXPECT_FALSE(a.CanMove(4, 4)) << "before any flood";
    a.PassMap().GetAt(4, 4) |= BPASS_REACHABLE;
    EXPECT_TRUE(a.CanMove(4, 4));
    // These go one step over each of the four edges, plus the invalid point. The answer is a plain
    // no, so callers may ask about neighbours without testing the field first, as the model below
    // does.
    for (const iPoint& off : {iPoint{-1, 4}, iPoint{4, -1}, iPoint{11, 4}, iPoint{4, 9}, cInvalidPoint})
        EXPECT_FALSE(a.CanMove(off.x, off.y)) << off.x << "," << off.y;
    EXPECT_FALSE(IsReached(DistEntry(a, {-1, 0}, 0)));
}

// melee holds the strikes open now, pot those that may come on a later turn, and shots the shoot
// entries. Each list is compared in order, one entry for each enemy cell.
struct EntryCase {
    std::string name;
    Picture field;
    std::vector<StackSetup> stacks;  // 'A' is the stack whose turn it is
    ReachScope scope;
    MeleeEntries melee;
    MeleeEntries pot;
    ShootEntries shots;
};

// Bits go clockwise round the target: 0 up left, 2 up right, 4 right, 6 down right, 8 down left,
// 10 left. Between them, 1 is a two-cell body lying across both upper cells, and 3, 9 and 11
// belong to the middles of a two-cell enemy. Dirs({0, 8, 10}) is 1 + 256 + 1024 = 0x501.
uint16_t Dirs(std::initializer_list<int> dirs) {
    uint16_t mask = 0;
    for (int d : dirs) mask = uint16_t(mask | (1u << d));
    return mask;
}

TEST_F(BattleReach, MeleePotentialAndShootEntries) {
    // A on (3,4) and C on (5,4) leave one cell between them. (4,4) is one step away and gives bit
    // 10; (5,3) and (5,5) are two steps away and give bits 0 and 8. Speed 2 therefore gets three
    // sides and speed 1 only the left one.
    const Picture row = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                         ". . . . . . . . . . .",  " . . . A . C . . . . .", ". . . . . . . . . . .",
                         " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
    // J stands on the last column, so its right-hand neighbours would be in column 11, off the
    // field. That leaves bits 0, 8 and 10 even on an unlimited map.
    const Picture rowFar = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                            ". . . . . . . . . . .",  " . . . A . C . . . . J", ". . . . . . . . . . .",
                            " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
    // J on (3,3) touches A on (3,4), which takes away A's shots. Its bit 0 is missing from the
    // strikes because (2,2) is three steps away and the speed is 2.
    const Picture rowBeside = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                               ". . . J . . . . . . .",  " . . . A . C . . . . .", ". . . . . . . . . . .",
                               " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
    // C covers (6,4) and (7,4). Speed 1 brings A to (5,4), so the left cell can be struck now and
    // the right one only later. Bit 10 of (7,4) is missing because (6,4) is C itself, while the
    // cell (7,3) counts twice, as bit 0 and as bit 11.
    const Picture twoCellEnemy = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                                  ". . . . . . . . . . .",  " . . . . A . C c . . .", ". . . . . . . . . . .",
                                  " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
    // When A touches both cells of C from above, it steps from (7,2) to (7,3), which gives bits 2
    // and 3 of (6,4) and bits 0 and 11 of (7,4); its other step, to (8,3), adds bit 2 of (7,4). In
    // the moat case A needs a single step to (4,4), yet the entry is only potential, since a
    // strike from a moat cell counts only for a stack already standing on it.
    const std::vector<EntryCase> cases = {
        {"speed 2 reaches three sides",
         row,
         {{'A', 0, 2}, {'C', 1}},
         ReachScope::HUMAN_TURN,
         {{Dirs({0, 8, 10}), {5, 4}}},
         {},
         {}},
        {"speed 1 reaches one side",
         row,
         {{'A', 0, 1}, {'C', 1}},
         ReachScope::HUMAN_TURN,
         {{Dirs({10}), {5, 4}}},
         {},
         {}},
        {"unlimited map, strikes still limited to the speed",
         row,
         {{'A', 0, 2}, {'C', 1}},
         ReachScope::AUTO_BATTLE,
         {{Dirs({0, 8, 10}), {5, 4}}},
         {},
         {}},
        {"an enemy out of reach is a potential target",
         rowFar,
         {{'A', 0, 1}, {'C', 1}, {'J', 1}},
         ReachScope::AUTO_BATTLE,
         {{Dirs({10}), {5, 4}}},
         {{Dirs({0, 10, 8}), {10, 4}}},
         {}},
        {"a limited map knows no potential target",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . A . . . . . . C . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 2}, {'C', 1}},
         ReachScope::HUMAN_TURN,
         {},
         {},
         {}},
        {"a moat position counts only later",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . # . . . . .",
          " . . . A ~ C . . . . .", ". . . . . # . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 3}, {'C', 1}},
         ReachScope::HUMAN_TURN,
         {},
         {{Dirs({10}), {5, 4}}},
         {}},
        {"a stack every attack position of which is blocked",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . # # . . . .",
          " . A . . # C # . . . .", ". . . . . # # . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 5}, {'C', 1}},
         ReachScope::AUTO_BATTLE,
         {},
         {},
         {}},
        {"a two-cell enemy gives an entry per cell, left first",
         twoCellEnemy,
         {{'A', 0, 1}, {'C', 1}},
         ReachScope::AUTO_BATTLE,
         {{Dirs({10}), {6, 4}}},
         {{Dirs({0, 2, 4, 6, 8, 9, 11}), {7, 4}}},
         {}},
        {"touching both cells of a two-cell enemy from above",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . A . . .", ". . . . . . . . . . .",
          " . . . . . . C c . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 1}, {'C', 1}},
         ReachScope::HUMAN_TURN,
         {{Dirs({2, 3}), {6, 4}}, {Dirs({0, 2, 11}), {7, 4}}},
         {},
         {}},
        {"a two-cell attacker lying over the two cells above",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . a A . . . . .", ". . . . . . . . . . .",
          " . . . . . C . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 1}, {'C', 1}},
         ReachScope::HUMAN_TURN,
         {{Dirs({0, 1}), {5, 4}}},
         {},
         {}},
        {"a shooter shoots every living enemy cell, head first",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " A . . . K . . C c . J", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .speed = 1, .shots = 4},
          {'C', 1},
          {'J', 1},
          {.letter = 'K', .side = 1, .alive = false}},
         ReachScope::HUMAN_TURN,
         {},
         {},
         {{1, {7, 4}}, {2, {8, 4}}, {2, {10, 4}}}},
        {"an enemy beside the shooter stops its shots",
         rowBeside,
         {{.letter = 'A', .side = 0, .speed = 2, .shots = 4}, {'C', 1}, {.letter = 'J', .side = 1}},
         ReachScope::HUMAN_TURN,
         {{Dirs({0, 8, 10}), {5, 4}}, {Dirs({2, 4, 6, 8, 10}), {3, 3}}},
         {},
         {}},
        {"no shots left, no shoot entries",
         row,
         {{.letter = 'A', .side = 0, .speed = 1, .shots = 0}, {'C', 1}},
         ReachScope::HUMAN_TURN,
         {{Dirs({10}), {5, 4}}},
         {},
         {}},
        {"an enemy beside a two-cell shooter's tail",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . C a A . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .speed = 1, .shots = 4}, {'C', 1}},
         ReachScope::HUMAN_TURN,
         {{Dirs({2, 4, 6}), {2, 4}}},
         {},
         {}},
        {"a friend beside the shooter does not stop it",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . A B . . . C . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .speed = 1, .shots = 1}, {'B', 0}, {'C', 1}},
         ReachScope::HUMAN_TURN,
         {},
         {},
         {{1, {8, 4}}}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario field(c.field, c.stacks);
        ASSERT_EQ(field.Error(), "");
        ASSERT_TRUE(PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), &field.Group('A'),
                                          c.scope, RangePenalty));
        const iBattleGroup& reach = field.Group('A');
        const std::string picture = "\n" + battle_text::Framed(field.ReachPicture('A'));
        EXPECT_EQ(Describe(reach.MeleeEntries()), Describe(c.melee)) << picture;
        EXPECT_EQ(Describe(reach.PotTargets()), Describe(c.pot)) << picture;
        EXPECT_EQ(Describe(reach.ShootEntries()), Describe(c.shots)) << picture;
    }
}

TEST_F(BattleReach, StrikingFromTheMoatCellItStandsOn) {
    Scenario field({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                    ". . . . . # . . . . .", " . . . . A C . . . . .", ". . . . . # . . . . .",
                    " . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . ."},
                   {{'A', 0, 3}, {'C', 1}});
    ASSERT_EQ(field.Error(), "");
    // The moat is set on the base field because the drawing already uses that cell for the letter
    // A. A strikes from where it stands, so the entry is melee, unlike that of a walker that would
    // first have to enter the moat.
    field.Base().SetAt(4, 4, BPASS_MOAT);
    ASSERT_TRUE(PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), &field.Group('A'),
                                      ReachScope::HUMAN_TURN, RangePenalty));
    EXPECT_EQ(Describe(field.Group('A').MeleeEntries()), Describe(MeleeEntries{{Dirs({10}), {5, 4}}}))
        << battle_text::Framed(field.ReachPicture('A'));
    EXPECT_TRUE(field.Group('A').PotTargets().empty());
}

TEST_F(BattleReach, ShootEntriesNeedAPenaltyRule) {
    Scenario field({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                    ". . . . . . . . . . .", " A . . . . . . . C . .", ". . . . . . . . . . .",
                    " . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . ."},
                   {{.letter = 'A', .side = 0, .speed = 1, .shots = 2}, {'C', 1}});
    ASSERT_EQ(field.Error(), "");
    LogCapture log;
    // The empty braces pass no penalty rule. A has shots left and its enemy is eight cells away,
    // not beside it, so the missing rule is what keeps the list empty.
    ASSERT_TRUE(PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), &field.Group('A'),
                                      ReachScope::HUMAN_TURN, {}));
    EXPECT_TRUE(field.Group('A').ShootEntries().empty());
    const auto warnings = log.Find(logkit::LEVEL_WARN, "battle_engine");
    ASSERT_EQ(warnings.size(), 1u) << log.Dump();
    EXPECT_EQ(warnings[0].message, "no shot penalty rule: group at 0,4 gets no shoot entries");
}

// The target entries worked out from coordinates, every cell through the group's own
// bounds-checked lookups: the model the rule must match wherever the stacks stand.
struct ModelEntries {
    MeleeEntries melee, pot;
};

// Takes the enemy's cells from left to right and gathers two masks for each: pot for the positions
// that can be stood on, mel for those near enough to strike from this turn.
ModelEntries ModelTargetEntries(const iBattleGroup& group, const iBattleGroup& enemy) {
    ModelEntries out;
    // Being reached is asked as well as the distance, so that an entry the flood never filled
    // cannot pass even when the speed is larger than any stored distance, as the random test
    // arranges in every fifth round.
    const auto within = [&](const iPoint& c, uint8_t face) {
        const iDistEntry e = DistEntry(group, c, face);
        return IsReached(e) && int32_t{e.dist} <= group.Speed();
    };
    const bool enemyTwoCell = enemy.Size() == 2;
    const bool enemyLeft = (enemy.Facing() & 1) == 1;
    // Facing left means the head is the left cell. A one-cell enemy uses only the first element,
    // so the model needs TailPos() to be the stack's own cell when such an enemy faces right.
    const iPoint targets[2] = {enemyLeft ? enemy.Pos() : enemy.TailPos(), enemyLeft ? enemy.TailPos() : enemy.Pos()};
    for (size_t t = 0; t < (enemyTwoCell ? 2u : 1u); ++t) {
        const iPoint target = targets[t];
        uint16_t pot = 0, mel = 0;
        for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
            const iPoint n = HexNeb(target, k);
            // Neighbours 0 to 2 lie right of the target, so an attacker there has to face left to
            // strike; from the other three it faces right. A two-cell attacker's tail is then on
            // the side away from the target, and that cell must be open to it too.
            const uint8_t face = k < 3 ? 1 : 0;
            if (!group.CanMove(n.x, n.y)) continue;
            if (group.Size() == 2 && !group.CanMove(n.x + TAIL_OFFSET[face], n.y)) continue;
            const auto bit = uint16_t(1u << HEX_NEB_DIR[k]);
            pot |= bit;
            // The map can be read without a field check because CanMove has already refused cells
            // off it. A moat cell stays in pot, and this test lets it into mel only when the
            // attacker's head is on it already.
            const bool moat = PassKind(group.PassMap().GetAt(n.x, n.y)) == BPASS_MOAT;
            if (within(n, face) && (!moat || n == group.Pos())) mel |= bit;
        }
        if (group.Size() == 2) {
            // A two-cell attacker may lie across both cells above or below the target. For (5,4)
            // the upper pair is (6,3) and (5,3). With its head on the right cell it faces right,
            // on the left one it faces left, and both positions must be within reach before the
            // strike counts.
            const uint32_t sides[2][3] = {{0, 3, MDIR_ABOVE}, {2, 5, MDIR_BELOW}};
            for (const auto& side : sides) {
                const iPoint right = HexNeb(target, side[0]);
                const iPoint left = HexNeb(target, side[1]);
                if (!group.CanMove(right.x, right.y) || !group.CanMove(left.x, left.y)) continue;
                pot |= uint16_t(1u << side[2]);
                if (within(right, 0) && within(left, 1)) mel |= uint16_t(1u << side[2]);
            }
        }
        if (enemyTwoCell) {
            // The offsets depend on the row's parity and the enemy's facing; entries 1 and 5 give
            // the cells over and under the middle of the pair, such as (7,3) and (7,5) for an
            // enemy on (6,4) and (7,4). Such a cell sets one bit for the left enemy cell and
            // another for the right one, and either facing of the attacker will do.
            const int16_t(*d)[2] = HEX_MELEE_NEBS2[enemy.Pos().y & 1][enemy.Facing() & 1];
            const iPoint p = enemy.Pos();
            const std::pair<iPoint, int32_t> middles[2] = {
                {{p.x + d[1][0], p.y + d[1][1]}, t == 0 ? MDIR_UPRIGHT_MID : MDIR_UPLEFT_MID},
                {{p.x + d[5][0], p.y + d[5][1]}, t == 0 ? MDIR_DOWNRIGHT_MID : MDIR_DOWNLEFT_MID}};
            for (const auto& [c, dir] : middles) {
                if (!group.CanMove(c.x, c.y)) continue;
                pot |= uint16_t(1u << dir);
                if (within(c, 0) || within(c, 1)) mel |= uint16_t(1u << dir);
            }
        }
        // Strikes open now win: once mel has a bit, the cell's later positions are dropped, so a
        // cell is never in both lists. A cell with neither mask gets no entry.
        if (mel != 0)
            out.melee.push_back({mel, target});
        else if (pot != 0)
            out.pot.push_back({pot, target});
    }
    return out;
}

// A small generator of its own, so the fields do not depend on the game's.

TEST_F(BattleReach, TargetEntriesMatchTheCoordinateModelOnRandomFields) {
    CaseDraws rand{20261230};
    for (int round = 0; round < 1200; ++round) {
        // The three flags change at different rates: size each round, flight for one pair of
        // rounds in three, flood limit every six. Twelve rounds therefore see every mix, for
        // instance a flying one-cell stack on a limited map in round 2.
        const bool twoCell = round % 2 == 1;
        const bool flies = (round / 2) % 3 == 1;
        const bool unlimited = (round / 6) % 2 == 1;
        Picture rows(BATTLE_FIELD_H, std::string(BATTLE_FIELD_W, '.'));
        const uint32_t density = 5 + rand.Next(30);
        for (std::string& row : rows)
            for (char& c : row) c = rand.Next(100) < density ? "#~g"[rand.Next(3)] : '.';
        // The mover, then enemies and friends of one or two cells where they fit.
        std::vector<StackSetup> setups;
        // Tries up to 20 random spots and writes nothing until the cells it needs are known to be
        // free, so a failed call leaves the picture as it was. A spot is free when it holds no
        // letter; that bars gate cells too, since g is a letter, while walls and moats may be
        // overwritten.
        const auto place = [&](char letter, bool pair) {
            for (int tries = 0; tries < 20; ++tries) {
                const int y = int(rand.Next(BATTLE_FIELD_H));
                const int x = int(rand.Next(BATTLE_FIELD_W));
                const int tx = x + (rand.Next(2) == 0 ? -1 : 1);
                if (!std::isalpha(static_cast<unsigned char>(rows[size_t(y)][size_t(x)])) &&
                    (!pair || (tx >= 0 && tx < BATTLE_FIELD_W &&
                               !std::isalpha(static_cast<unsigned char>(rows[size_t(y)][size_t(tx)]))))) {
                    rows[size_t(y)][size_t(x)] = letter;
                    if (pair) rows[size_t(y)][size_t(tx)] = char(std::tolower(static_cast<unsigned char>(letter)));
                    return true;
                }
            }
            return false;
        };
        // 'g' is the gate, so no stack is lettered G.
        ASSERT_TRUE(place('A', twoCell));
        setups.push_back(
            {.letter = 'A', .side = 0, .speed = 1 + int(rand.Next(10)), .flies = flies, .facing = int(rand.Next(2))});
        const int others = 1 + int(rand.Next(8));
        for (int i = 0; i < others; ++i) {
            const char letter = char('H' + i);
            const size_t side = rand.Next(3) == 0 ? 0 : 1;
            if (place(letter, rand.Next(2) == 0))
                setups.push_back(
                    {.letter = letter, .side = side, .facing = int(rand.Next(2)), .alive = rand.Next(6) != 0});
        }
        Scenario field(rows, setups);
        ASSERT_EQ(field.Error(), "") << battle_text::Join(rows);
        iBattleGroup& a = field.Group('A');
        // A stack may strike from the moat cell it stands on.
        if (rand.Next(3) == 0)
            for (const iPoint& c : {a.Pos(), a.TailPos()}) field.Base().SetAt(c.x, c.y, BPASS_MOAT);
        field.Flood('A', unlimited);
        // A speed past any distance a flood stores: only the entries it reached count.
        if (round % 5 == 4) a.FurtSkills()[FSK_SPEED] += 300;
        // Dead enemies are compared here as well, because neither this loop nor the model asks
        // whether the stack lives; passing over the dead belongs to the army's version, checked
        // further down.
        for (const StackSetup& setup : setups) {
            if (setup.side == 0) continue;
            const iBattleGroup& enemy = field.Group(setup.letter);
            a.MeleeEntries().clear();
            a.PotTargets().clear();
            AddTargetEntries(a, enemy);
            const ModelEntries want = ModelTargetEntries(a, enemy);
            ASSERT_EQ(Describe(a.MeleeEntries()), Describe(want.melee))
                << "round " << round << " enemy " << setup.letter << "\n"
                << battle_text::Join(rows);
            ASSERT_EQ(Describe(a.PotTargets()), Describe(want.pot))
                << "round " << round << " enemy " << setup.letter << "\n"
                << battle_text::Join(rows);
        }
        // Against the whole army at once, as a turn makes them: every living enemy in
        // army order.
        ModelEntries all;
        for (size_t i = 0; i < field.Defender().Count(); ++i) {
            if (!field.Defender().At(i)->IsAlive()) continue;
            const ModelEntries one = ModelTargetEntries(a, *field.Defender().At(i));
            all.melee.insert(all.melee.end(), one.melee.begin(), one.melee.end());
            all.pot.insert(all.pot.end(), one.pot.begin(), one.pot.end());
        }
        a.MeleeEntries().clear();
        a.PotTargets().clear();
        AddTargetEntries(a, field.Defender());
        ASSERT_EQ(Describe(a.MeleeEntries()), Describe(all.melee)) << "round " << round;
        ASSERT_EQ(Describe(a.PotTargets()), Describe(all.pot)) << "round " << round;
    }
}

// A living enemy that stands off the field takes the rule of one enemy in its place in
// the army, among enemies the turn's tables serve: the army's entries are those of each
// enemy in turn, with one off the field by its head or its tail.
TEST_F(BattleReach, TargetEntriesWithAnEnemyOffTheFieldKeepArmyOrder) {
    const Picture picture = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . I . . . .",
                             ". . . . . . . . . . .",  " . . . A . H . . . . .", ". . . . . J j . . . .",
                             " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
    struct Case {
        const char* name;
        iPoint place;  // where J, two cells wide, is put
        int facing;
    };
    // Facing 0 puts the tail one column to the left. On (5,5) the tail is on (4,5); on (-1,5) head
    // and tail are both off the field; on (0,5) only the tail is, at (-1,5).
    for (const Case& c : {Case{"on the field", {5, 5}, 0}, Case{"head off the field", {-1, 5}, 0},
                          Case{"tail off the field", {0, 5}, 0}}) {
        Scenario field(picture, {{'A', 0, 3}, {'H', 1, 2}, {'J', 1, 2}, {'I', 1, 2}});
        ASSERT_EQ(field.Error(), "") << c.name;
        iBattleGroup& j = field.Group('J');
        j.SetFacing(c.facing);
        j.Place(c.place);
        field.Flood('A', true);
        iBattleGroup& a = field.Group('A');
        MeleeEntries melee;
        MeleeEntries pot;
        for (size_t i = 0; i < field.Defender().Count(); ++i) {
            a.MeleeEntries().clear();
            a.PotTargets().clear();
            AddTargetEntries(a, *field.Defender().At(i));
            melee.insert(melee.end(), a.MeleeEntries().begin(), a.MeleeEntries().end());
            pot.insert(pot.end(), a.PotTargets().begin(), a.PotTargets().end());
        }
        // Without this, an empty result from both ways of calling would pass as a match.
        ASSERT_FALSE(melee.empty()) << c.name;
        a.MeleeEntries().clear();
        a.PotTargets().clear();
        AddTargetEntries(a, field.Defender());
        EXPECT_EQ(Describe(a.MeleeEntries()), Describe(melee)) << c.name;
        EXPECT_EQ(Describe(a.PotTargets()), Describe(pot)) << c.name;
    }
}

}  // namespace
