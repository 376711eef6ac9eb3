/*
 * Checks the steps of walks traced through flooded distance maps and of direct flights. A Scenario
 * is built from a drawn field and a list of stacks, its Error() must be empty, and Flood must have
 * filled the mover's maps before MakePath can trace a walk; MakeDirectPath is given both ends and
 * is also tried without a flood. Describe flattens a path into one string for comparison, while
 * PlaysSoundly replays walks on random fields and checks their cost against the map. The last test
 * covers CalculatePath, which rewrites the wanted cell and facing in place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "BattleFieldText.h"
#include "battle/BattlePF.h"
#include "support/CaseDraws.h"
#include "support/LogCapture.h"

namespace {

class BattlePath : public testing_support::BattleTestBed {};

using battle_text::Picture;
using battle_text::Scenario;
using battle_text::StackSetup;
using testing_support::CaseDraws;
using testing_support::LogCapture;
using Step = iBattlePathStep;

// The stack stands on (5,4), columns and rows counting from 0. The leading space of even rows
// draws their half-cell shift to the right, so the cells above it are (5,3) and (6,3).
const Picture kOpen = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                       ". . . . . . . . . . .",  " . . . . . A . . . . .", ". . . . . . . . . . .",
                       " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};

// Row 4 alone is open.
const Picture kCorridorOne = {" # # # # # # # # # # #", "# # # # # # # # # # #",  " # # # # # # # # # # #",
                              "# # # # # # # # # # #",  " . A . . . . . . . . .", "# # # # # # # # # # #",
                              " # # # # # # # # # # #", "# # # # # # # # # # #",  " # # # # # # # # # # #"};
// The capital is the head and the small letter the tail: head on (2,4), tail on (1,4), so the
// stack starts facing right, which is facing 0. Facing 1 puts the tail to the right of the head.
const Picture kCorridorTwo = {" # # # # # # # # # # #", "# # # # # # # # # # #",  " # # # # # # # # # # #",
                              "# # # # # # # # # # #",  " . a A . . . . . . . .", "# # # # # # # # # # #",
                              " # # # # # # # # # # #", "# # # # # # # # # # #",  " # # # # # # # # # # #"};

void Flood(Scenario& field, char mover, bool unlimited) {
    field.Flood(mover, unlimited);
}

// Each step leaves a trailing space, so expected strings end in one too. A cell is printed for
// moves alone.
std::string Describe(const iBattlePath& path) {
    std::ostringstream out;
    for (const Step& s : path) {
        switch (s.kind) {
            case Step::BEGIN_MOVING:
                out << "Begin ";
                break;
            case Step::ROTATE:
                out << "Rotate ";
                break;
            case Step::MOVE:
                out << "Move(" << s.cell.x << "," << s.cell.y << ") ";
                break;
            case Step::END_MOVING:
                out << "End ";
                break;
        }
    }
    return out.str();
}

// The stack starts facing right, and the facing asked for is the one it must end with. Going one
// cell left and ending right takes two turns, one before the step and one after; ending left takes
// one.
TEST_F(BattlePath, OneCellWalks) {
    struct Case {
        iPoint dest;
        uint8_t facing;
        std::string path;
    };
    const std::vector<Case> cases = {
        {{6, 4}, 0, "Begin Move(6,4) End "},
        {{4, 4}, 1, "Begin Rotate Move(4,4) End "},  // turns before stepping left
        {{4, 4}, 0, "Begin Rotate Move(4,4) Rotate End "},
        {{5, 4}, 1, "Begin Rotate End "},  // its own cell the other way round
        {{5, 4}, 0, "Begin End "},
        {{7, 4}, 0, "Begin Move(6,4) Move(7,4) End "},
    };
    for (const Case& c : cases) {
        Scenario field(kOpen, {{'A', 0, 3}});
        ASSERT_EQ(field.Error(), "");
        Flood(field, 'A', false);
        iBattlePath path;
        ASSERT_TRUE(iBattlePF(&field.Group('A')).MakePath(c.dest, c.facing, path)) << c.dest.x << "," << c.dest.y;
        EXPECT_EQ(Describe(path), c.path) << c.dest.x << "," << c.dest.y << " facing " << int(c.facing);
    }
}

// A new walk goes before the steps already held, with its own order kept. When walks are chained,
// the one to be played last must therefore be added first.
TEST_F(BattlePath, StepsGoInFrontOfWhatThePathHeld) {
    Scenario field(kOpen, {{'A', 0, 3}});
    ASSERT_EQ(field.Error(), "");
    Flood(field, 'A', false);
    iBattlePath path{{Step::MOVE, {0, 0}}};
    ASSERT_TRUE(iBattlePF(&field.Group('A')).MakePath({6, 4}, 0, path));
    EXPECT_EQ(Describe(path), "Begin Move(6,4) End Move(0,0) ");
    // The start is passed in rather than taken from the path: this flight leaves from (5,4)
    // although the walk already stored ends on (6,4).
    ASSERT_TRUE(iBattlePF(&field.Group('A')).MakeDirectPath({5, 4}, {4, 4}, 0, path));
    EXPECT_EQ(Describe(path), "Begin Rotate Move(4,4) Rotate End Begin Move(6,4) End Move(0,0) ");
}

// There are two kinds of refusal. A cell on the field that the map does not reach is an ordinary
// answer and logs nothing, while a cell off the field logs a warning. Either way the steps already
// held stay as they were.
TEST_F(BattlePath, RefusedDestinationsAddNothing) {
    Scenario field(kCorridorOne, {{'A', 0, 2}});
    ASSERT_EQ(field.Error(), "");
    Flood(field, 'A', false);
    const iBattlePF pf(&field.Group('A'));
    LogCapture log;
    iBattlePath path{{Step::ROTATE}};
    EXPECT_FALSE(pf.MakePath({6, 4}, 0, path)) << "beyond its speed";
    EXPECT_FALSE(pf.MakePath({3, 3}, 0, path)) << "a blocked cell";
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    EXPECT_FALSE(pf.MakePath({-1, 4}, 0, path));
    EXPECT_FALSE(pf.MakeDirectPath({1, 4}, {11, 4}, 0, path));
    EXPECT_EQ(Describe(path), "Rotate ");
    const auto warnings = log.Find(logkit::LEVEL_WARN, "pathfinding_battle");
    ASSERT_EQ(warnings.size(), 2u) << log.Dump();
    EXPECT_EQ(warnings[0].message, "path destination -1,4 lies off the battlefield");
    EXPECT_EQ(warnings[1].message, "flight destination 11,4 lies off the battlefield");
}

// Step codes come from the distance map; a code or chain that leads nowhere sound is
// refused, never read past the neighbour table.
TEST_F(BattlePath, BrokenDistanceMapsAreRefused) {
    struct Case {
        std::string name;
        iPoint cell;
        iDistEntry entry;
        std::string warning;
    };
    // Each entry gives a distance and a step code. The first two keep the true distance 2 at the
    // destination and break only the code. The third breaks the cell before it: (3,4) at 2 leads
    // back to (2,4) at 1, whose code points to (3,4) again, and a trace that merely followed codes
    // could go back and forth between them.
    const std::vector<Case> cases = {
        {"code past the table", {3, 4}, {2, 9}, "step code 9 at 3,4 names no step"},
        {"code 0xFF with a distance", {3, 4}, {2, 0xFF}, "step code 255 at 3,4 names no step"},
        {"step from a farther cell", {2, 4}, {1, MakeStepCode(1, 1)}, "no way back from 3,4 to the group at 1,4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario field(kCorridorOne, {{'A', 0, 2}});
        ASSERT_EQ(field.Error(), "");
        Flood(field, 'A', false);
        iBattleGroup& group = field.Group('A');
        // data holds one entry per facing. Both are overwritten, so the trace meets the broken one
        // whichever way the stack faces on that cell.
        group.DistMap().GetAt(c.cell.x, c.cell.y).data[0] = c.entry;
        group.DistMap().GetAt(c.cell.x, c.cell.y).data[1] = c.entry;
        LogCapture log;
        iBattlePath path;
        EXPECT_FALSE(iBattlePF(&field.Group('A')).MakePath({3, 4}, 0, path));
        EXPECT_TRUE(path.empty());
        const auto warnings = log.Find(logkit::LEVEL_WARN, "pathfinding_battle");
        ASSERT_EQ(warnings.size(), 1u) << log.Dump();
        EXPECT_EQ(warnings[0].message, c.warning);
    }
}

// The commands' own step storage: walks go in front of what it holds, and a walk
// refused on the way back from its end leaves nothing of itself behind.
TEST_F(BattlePath, StepStorageTakesWholeWalksInFront) {
    const auto describe = [](const iBattleSteps& steps) { return Describe(iBattlePath(steps.begin(), steps.end())); };
    Scenario field(kCorridorOne, {{'A', 0, 2}});
    ASSERT_EQ(field.Error(), "");
    Flood(field, 'A', false);
    const iBattlePF pf(&field.Group('A'));
    iBattleSteps steps;
    // The hop to (0,4) is added first and so ends up last. The 9 steps counted below are four for
    // the walk and five for the hop, each with its Begin and End.
    ASSERT_TRUE(pf.MakeDirectPath({1, 4}, {0, 4}, 0, steps));
    ASSERT_TRUE(pf.MakePath({3, 4}, 0, steps));
    const std::string both = "Begin Move(2,4) Move(3,4) End Begin Rotate Move(0,4) Rotate End ";
    EXPECT_EQ(describe(steps), both);
    EXPECT_EQ(steps.size(), 9u);

    // (2,4) now claims to be entered from (3,4), which lies farther: the steps to (3,4)
    // and (2,4) were queued when the walk is refused.
    field.Group('A').DistMap().GetAt(2, 4).data[0] = {1, MakeStepCode(1, 1)};
    field.Group('A').DistMap().GetAt(2, 4).data[1] = {1, MakeStepCode(1, 1)};
    LogCapture log;
    // The same call succeeded above; only the map has changed. Comparing with the full earlier
    // text also shows that taking back the queued steps removed nothing of the older walks.
    EXPECT_FALSE(pf.MakePath({3, 4}, 0, steps));
    EXPECT_EQ(describe(steps), both);
    ASSERT_EQ(log.Find(logkit::LEVEL_WARN, "pathfinding_battle").size(), 1u) << log.Dump();
    steps.clear();
    EXPECT_TRUE(steps.empty());
}

// A turn keeps a two-cell stack on its two cells and swaps head and tail. The destination names
// the head, so to end on (3,4) facing left the head walks on to (4,4), with the tail on (3,4), and
// the turn then brings the head back to (3,4).
TEST_F(BattlePath, TwoCellWalksTurnOnTheirOwnCells) {
    struct Case {
        iPoint dest;
        uint8_t facing;
        std::string path;
    };
    const std::vector<Case> cases = {
        {{4, 4}, 0, "Begin Move(3,4) Move(4,4) End "},
        {{1, 4}, 1, "Begin Rotate End "},  // the head moves onto the tail
        {{3, 4}, 1, "Begin Move(3,4) Move(4,4) Rotate End "},
        {{2, 4}, 1, "Begin Move(3,4) Rotate End "},
    };
    for (const Case& c : cases) {
        Scenario field(kCorridorTwo, {{'A', 0, 4}});
        ASSERT_EQ(field.Error(), "");
        Flood(field, 'A', false);
        iBattlePath path;
        ASSERT_TRUE(iBattlePF(&field.Group('A')).MakePath(c.dest, c.facing, path)) << c.dest.x;
        EXPECT_EQ(Describe(path), c.path) << c.dest.x << "," << c.dest.y << " facing " << int(c.facing);
    }
}

// Speed 8 is just enough to bring the head from (2,4) to (10,4), so distance is not what refuses
// the first call; the same cell facing right is accepted at the end.
TEST_F(BattlePath, TwoCellWalkerCannotStandTheRequestedWay) {
    Scenario field(kCorridorTwo, {{'A', 0, 8}});
    ASSERT_EQ(field.Error(), "");
    Flood(field, 'A', false);
    // Facing left with its head on the last column, its tail would lie off the field.
    LogCapture log;
    iBattlePath path;
    EXPECT_FALSE(iBattlePF(&field.Group('A')).MakePath({10, 4}, 1, path));
    EXPECT_TRUE(path.empty());
    ASSERT_EQ(log.Count(logkit::LEVEL_WARN, "pathfinding_battle"), 1u) << log.Dump();
    EXPECT_EQ(log.Records()[0].message, "two-cell group at 2,4 cannot stand on 10,4 facing 1");
    EXPECT_TRUE(iBattlePF(&field.Group('A')).MakePath({10, 4}, 0, path));
}

// Plays a path on the stack's cells: every position on the way must be standable for
// it, each move a step of the head to a neighbour on the side it faces (the head leads;
// a one-cell stack turns to face the side it steps to), a walker whose head enters the
// moat moves no further (unless an unlimited one-cell flood let it out at 20 steps), and
// the walk must end on the destination with the facing at the distance the map says.
::testing::AssertionResult PlaysSoundly(const iBattleGroup& start, const iBattlePath& path, const iPoint& dest,
                                        uint8_t facing, bool unlimited) {
    const iMapT<unsigned char>& pass = start.PassMap();
    const bool twoCell = start.Size() == 2;
    iPoint pos = start.Pos();
    int facingNow = start.Facing() & 1;
    // The field check comes first because the map is indexed by the cell. The stack's own cells
    // count as standable whatever the map says of them, since a two-cell stack steps onto cells it
    // already covers.
    auto fits = [&]() {
        const iPoint tail = twoCell ? iPoint{pos.x + TAIL_OFFSET[facingNow], pos.y} : pos;
        for (const iPoint& c : {pos, tail})
            if (!IsBattleCell(c) || (!IsStandable(pass.GetAt(c.x, c.y)) && !start.IsGroupCell(c))) return false;
        return true;
    };
    if (path.size() < 2 || path.front().kind != Step::BEGIN_MOVING || path.back().kind != Step::END_MOVING)
        return ::testing::AssertionFailure() << "not framed by Begin and End";
    int cost = 0;
    bool lastRotate = false;
    bool inMoat = false;
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const Step& step = path[i];
        if (step.kind == Step::ROTATE) {
            if (lastRotate) return ::testing::AssertionFailure() << "two turns in a row at step " << i;
            // The head moves onto the tail, so the offset is read for the old facing before it
            // flips: head (2,4) facing 0 goes to (1,4), and facing 1 then puts the tail on (2,4).
            // The cells covered stay the same, so fits() is not asked again.
            if (twoCell) pos.x += TAIL_OFFSET[facingNow];
            facingNow = 1 - facingNow;
            lastRotate = true;
        } else if (step.kind == Step::MOVE) {
            bool ahead = false;
            // Neighbours 0 to 2 lie on the right and 3 to 5 on the left, so facing 0 tries 0, 1, 2
            // and facing 1 tries 3, 4, 5.
            for (uint32_t k = 0; k < 3; ++k) ahead = ahead || HexNeb(pos, 3u * uint32_t(facingNow) + k) == step.cell;
            if (!ahead) return ::testing::AssertionFailure() << "step " << i << " does not lead with the head";
            pos = step.cell;
            lastRotate = false;
            if (!fits()) return ::testing::AssertionFailure() << "step " << i << " stands on a closed cell";
            if (inMoat && (twoCell || !unlimited))
                return ::testing::AssertionFailure() << "step " << i << " walks on out of the moat";
            // inMoat still speaks of the cell being left, so it is updated afterwards. One plain
            // step, one into the moat and one out of it cost 1 + 1 + 20 = 22.
            cost += inMoat ? 20 : 1;
            // A walker whose head enters the moat stops there; it may still turn round.
            inMoat = PassKind(pass.GetAt(pos.x, pos.y)) == BPASS_MOAT;
        } else {
            return ::testing::AssertionFailure() << "Begin or End inside the path";
        }
    }
    if (pos != dest || facingNow != facing)
        return ::testing::AssertionFailure() << "ends at " << pos.x << "," << pos.y << " facing " << facingNow;
    const int dist = DistEntry(start, dest, facing).dist;
    if (cost != dist) return ::testing::AssertionFailure() << cost << " steps for distance " << dist;
    return ::testing::AssertionSuccess();
}

TEST_F(BattlePath, EveryReachedPositionHasASoundWalk) {
    CaseDraws rand{77};
    for (int round = 0; round < 120; ++round) {
        // Odd rounds use two cells, with the tail left of the head when round % 4 is 1 and right
        // of it when it is 3. Every third round floods without limit.
        const bool twoCell = round % 2 == 1;
        Picture rows;
        for (int y = 0; y < BATTLE_FIELD_H; ++y) {
            std::string row;
            for (int x = 0; x < BATTLE_FIELD_W; ++x) {
                const uint32_t r = rand.Next(100);
                row += r < 20 ? '#' : (r < 27 ? '~' : '.');
            }
            rows.push_back(row);
        }
        const int y = int(rand.Next(BATTLE_FIELD_H));
        const int x = 1 + int(rand.Next(BATTLE_FIELD_W - 2));
        rows[size_t(y)][size_t(x)] = 'A';
        if (twoCell) rows[size_t(y)][size_t(x + (round % 4 == 1 ? -1 : 1))] = 'a';
        Scenario field(rows, {{'A', 0, int(1 + rand.Next(9))}});
        ASSERT_EQ(field.Error(), "");
        const bool unlimited = round % 3 == 0;
        Flood(field, 'A', unlimited);
        const iBattleGroup& a = field.Group('A');
        for (int cy = 0; cy < BATTLE_FIELD_H; ++cy) {
            for (int cx = 0; cx < BATTLE_FIELD_W; ++cx) {
                for (uint8_t f = 0; f < 2; ++f) {
                    if (!IsReached(DistEntry(a, {cx, cy}, f))) continue;
                    iBattlePath path;
                    ASSERT_TRUE(iBattlePF(&field.Group('A')).MakePath({cx, cy}, f, path))
                        << cx << "," << cy << " facing " << int(f) << "\n"
                        << battle_text::Framed(field.ReachPicture('A'));
                    ASSERT_TRUE(PlaysSoundly(a, path, {cx, cy}, f, unlimited))
                        << "to " << cx << "," << cy << " facing " << int(f) << ": " << Describe(path) << "\n"
                        << battle_text::Framed(field.ReachPicture('A'));
                }
            }
        }
    }
}

// A flight is a single move however far it goes: three columns to (8,4) still give one Move. Turns
// depend on the side the target lies on. (5,3) counts as left, because odd rows sit half a cell
// further left than even ones, so the stack turns before the move and back after it.
TEST_F(BattlePath, Flights) {
    struct Case {
        iPoint to;
        uint8_t facing;
        std::string path;
    };
    for (const Case& c :
         {Case{{8, 4}, 0, "Begin Move(8,4) End "}, Case{{2, 4}, 0, "Begin Rotate Move(2,4) Rotate End "},
          Case{{2, 4}, 1, "Begin Rotate Move(2,4) End "}, Case{{8, 4}, 1, "Begin Move(8,4) Rotate End "},
          Case{{5, 3}, 0, "Begin Rotate Move(5,3) Rotate End "}}) {
        Scenario field(kOpen, {{.letter = 'A', .side = 0, .speed = 5, .flies = true}});
        ASSERT_EQ(field.Error(), "");
        iBattlePath path;
        EXPECT_TRUE(iBattlePF(&field.Group('A')).MakeDirectPath({5, 4}, c.to, c.facing, path));
        EXPECT_EQ(Describe(path), c.path) << c.to.x << "," << c.to.y << " facing " << int(c.facing);
    }
}

struct AiCase {
    std::string name;
    Picture field;
    StackSetup mover;
    iPoint dest;
    uint8_t facing;
    iPoint wantDest;
    uint8_t wantFacing;
};

TEST_F(BattlePath, AiDestinations) {
    // The wall on (5,4) cuts the corridor in two. The target (8,4) has no route, (4,4) is the
    // nearest cell on the mover's side, and speed 2 ends on (3,4).
    const Picture walled = {" # # # # # # # # # # #", "# # # # # # # # # # #",  " # # # # # # # # # # #",
                            "# # # # # # # # # # #",  " . A . . . # . . . . .", "# # # # # # # # # # #",
                            " # # # # # # # # # # #", "# # # # # # # # # # #",  " # # # # # # # # # # #"};
    const Picture boxed = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                           ". . . . . # # . . . .",  " . . . . # A # . . . .", ". . . . . # # . . . .",
                           " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
    // A walker with its target in reach keeps the facing asked for; those cut short by their speed
    // end with facing 0 here. For the flier sent towards (5,0) with speed 1, (5,3) and (6,3) are
    // both three cells from the target, and the smaller column wins.
    const std::vector<AiCase> cases = {
        {"walker within reach keeps its target", kCorridorOne, {'A', 0, 3}, {4, 4}, 1, {4, 4}, 1},
        {"walker stops where its speed ends", kCorridorOne, {'A', 0, 2}, {7, 4}, 1, {3, 4}, 0},
        {"two-cell walker stops where its speed ends", kCorridorTwo, {'A', 0, 2}, {8, 4}, 0, {4, 4}, 0},
        {"two-cell walker heading for a turned position", kCorridorTwo, {'A', 0, 2}, {8, 4}, 1, {4, 4}, 0},
        {"two-cell walker whose body fits its target only the other way",
         kCorridorTwo,
         {'A', 0, 2},
         {10, 4},
         1,
         {4, 4},
         0},
        {"walker with no way to its target goes as near as it can", walled, {'A', 0, 2}, {8, 4}, 1, {3, 4}, 0},
        // Equal scores: the smaller row, then the smaller column, then facing 0.
        {"flier picks the nearest reachable cell",
         kOpen,
         {.letter = 'A', .side = 0, .speed = 1, .flies = true},
         {5, 0},
         1,
         {5, 3},
         0},
        {"flier scans even when its target is within reach",
         kOpen,
         {.letter = 'A', .side = 0, .speed = 3, .flies = true},
         {7, 4},
         1,
         {7, 4},
         0},
        {"flier with nowhere to land stays",
         boxed,
         {.letter = 'A', .side = 0, .speed = 1, .flies = true},
         {0, 0},
         1,
         {5, 4},
         0},
    };
    for (const AiCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario field(c.field, {c.mover});
        ASSERT_EQ(field.Error(), "");
        // The flood is unlimited because targets such as (7,4) lie past the speed, and a limited
        // map would hold no way to them.
        Flood(field, 'A', true);
        iPoint dest = c.dest;
        uint8_t facing = c.facing;
        CalculatePath(&field.Group('A'), dest, facing);
        EXPECT_EQ(dest, c.wantDest) << dest.x << "," << dest.y << "\n" << battle_text::Framed(field.ReachPicture('A'));
        EXPECT_EQ(facing, c.wantFacing);
    }
}

}  // namespace
