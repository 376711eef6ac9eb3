/*
 * Checks where a battle stack can go and how many steps it needs. A field drawn as text becomes a
 * Scenario, and Flood then leaves reachable bits in the mover's pass map and steps in its distance
 * map. These are held against hand-drawn pictures, against a separate breadth-first model, or
 * against the general flood run again on the same pass map. That second run needs the first result
 * copied out and both maps reset beforehand. Random fields come from fixed seeds, so the round
 * number in a failure names a field that can be drawn again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "BattleFieldText.h"
#include "battle/BattlePF.h"
#include "support/CaseDraws.h"
#include "support/LogCapture.h"

namespace {

class BattlePF : public testing_support::BattleTestBed {};

using battle_text::Picture;
using battle_text::SamePicture;
using battle_text::Scenario;
using battle_text::StackSetup;
using testing_support::CaseDraws;
using testing_support::LogCapture;

// Builds every pass map, then floods the mover.
void Flood(Scenario& field, char mover, bool unlimited) {
    field.Flood(mover, unlimited);
}

// In the pictures # blocks a cell, ~ is moat, and a lower-case letter is the tail of the stack
// with that capital. In reach, * is a reached free cell and % a reached moat cell, while the
// mover's own cells keep their letters.
struct ReachCase {
    std::string name;
    Picture field;
    // The third value of the short form is the speed: {'A', 0, 3} is A on side 0 with speed 3.
    std::vector<StackSetup> stacks;
    // True lets the flood run past the speed of the stack and beyond the moat.
    bool unlimited;
    Picture reach;  // the mover is 'A'
};

TEST_F(BattlePF, ReachSets) {
    // A two-cell stack marks both cells of each position it can take. With speed 1 and its body on
    // 3,4 and 4,4, one step left covers 2 and 3 and one step right 4 and 5, so row 4 shows a star
    // at 2 and at 5. The limited walker at the moat has speed 3 and enters 3,4 with its second
    // step, yet its third takes it no further.
    const std::vector<ReachCase> cases = {
        {"one-cell walker, speed 1, open field",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . A . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 1}},
         false,
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . * * . . . .",
          " . . . . * A * . . . .", ". . . . . * * . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."}},
        {"one-cell walker, speed 2, round a wall",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . # . . . . . .", ". . . . # . . . . . .",
          " . . . A # . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 2}},
         false,
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . * * # . . . . . .", ". . * * # . . . . . .",
          " . * * A # . . . . . .", ". . * * * * . . . . .", " . . * * * . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."}},
        {"one-cell walker stops in the moat and goes round stacks",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . B ~ ~ . . . . .",
          " . . . A . C . . . . .", ". . . . # # . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 3}, {'B', 0}, {'C', 1}},
         false,
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . * * . . . . . . . .", ". * * B % % . . . . .",
          " * * * A * C . . . . .", ". * * * # # . . . . .", " . * * * * . . . . . .", ". . * * * . . . . . .",
          " . . . . . . . . . . ."}},
        {"a dead stack is no obstacle",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . A C . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 1}, {.letter = 'C', .side = 1, .alive = false}},
         false,
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . * * . . . .",
          " . . . . * A * . . . .", ". . . . . * * . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."}},
        {"one-cell flier passes over a wall but never lands on it",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . # . . . . .", ". . . . . # . . . . .",
          " . . . . A # . C . . .", ". . . . . # . . . . .", " . . . . . # . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .speed = 2, .flies = true}, {'C', 1}},
         false,
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . * * # . . . . .", ". . . * * # * . . . .",
          " . . * * A # * C . . .", ". . . * * # * . . . .", " . . . * * # . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."}},
        {"two-cell walker, speed 1",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . # . . . .", ". . . . . . # . . . .",
          " . . . a A . # . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 1}},
         false,
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . # . . . .", ". . . * * * # . . . .",
          " . . * a A * # . . . .", ". . . * * * . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."}},
        {"two-cell walker, speed 2, both cells must fit",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . # . . . .", ". . . . . . # . . . .",
          " . . . a A . # . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0, 2}},
         false,
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . * * * * # . . . .", ". . * * * * # . . . .",
          " . * * a A * # . . . .", ". . * * * * * . . . .", " . . * * * * . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."}},
        {"two-cell walker whose body fits nowhere",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . # . # . . . . .", ". . . . # . . . . . .",
          " . . # A a # . . . . .", ". . . . # . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 1, 3}},
         false,
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . # . # . . . . .", ". . . . # . . . . . .",
          " . . # A a # . . . . .", ". . . . # . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."}},
        {"two-cell flier lands only where both cells are free",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . # . . . . .", ". . . . . # . . . . .",
          " . . . a A # . . . . .", ". . . . . # . . . . .", " . . . . . # . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .speed = 3, .flies = true}},
         false,
         {" . . . . . . . . . . .", ". . * * * * * . . . .", " . * * * * # . . . . .", ". * * * * # * * . . .",
          " * * * a A # * * . . .", ". * * * * # * * . . .", " . * * * * # . . . . .", ". . * * * * * . . . .",
          " . . . . . . . . . . ."}},
        {"unlimited walker crosses the moat",
         {" . . . ~ . . . . . . .", ". . . ~ . . . . . . .", " . . . ~ . . . . . . .", ". . . ~ . . . . . . .",
          " . A . ~ . . . . . . .", ". . . ~ . . . . . . .", " . . . ~ . . . . . . .", ". . . ~ . . . . . . .",
          " . . . ~ . . . . . . ."},
         {{'A', 0, 3}},
         true,
         {" * * * % * * * * * * *", "* * * % * * * * * * *", " * * * % * * * * * * *", "* * * % * * * * * * *",
          " * A * % * * * * * * *", "* * * % * * * * * * *", " * * * % * * * * * * *", "* * * % * * * * * * *",
          " * * * % * * * * * * *"}},
        {"limited walker stops at the moat",
         {" . . . ~ . . . . . . .", ". . . ~ . . . . . . .", " . . . ~ . . . . . . .", ". . . ~ . . . . . . .",
          " . A . ~ . . . . . . .", ". . . ~ . . . . . . .", " . . . ~ . . . . . . .", ". . . ~ . . . . . . .",
          " . . . ~ . . . . . . ."},
         {{'A', 0, 3}},
         false,
         {" . . . ~ . . . . . . .", "* * * % . . . . . . .", " * * * % . . . . . . .", "* * * % . . . . . . .",
          " * A * % . . . . . . .", "* * * % . . . . . . .", " * * * % . . . . . . .", "* * * % . . . . . . .",
          " . . . ~ . . . . . . ."}},
    };
    for (const ReachCase& c : cases) {
        // Puts the name of the row into any failure below, since the checks themselves do not
        // print it.
        SCOPED_TRACE(c.name);
        Scenario field(c.field, c.stacks);
        ASSERT_EQ(field.Error(), "");
        Flood(field, 'A', c.unlimited);
        EXPECT_TRUE(SamePicture(c.reach, field.ReachPicture('A')));
    }
}

TEST_F(BattlePF, DistancesAcrossTheMoat) {
    Scenario field({" . . . ~ . . . . . . .", ". . . ~ . . . . . . .", " . . . ~ . . . . . . .",
                    ". . . ~ . . . . . . .", " . A . ~ . . . . . . .", ". . . ~ . . . . . . .",
                    " . . . ~ . . . . . . .", ". . . ~ . . . . . . .", " . . . ~ . . . . . . ."},
                   {{'A', 0, 3}});
    ASSERT_EQ(field.Error(), "");
    // With no limit the speed of 3 plays no part, and the count runs on to U, which is 30, at the
    // far corners. The moat cell 3,4 is 2 steps away, and leaving it makes 4,4 come to 2 + 20 =
    // 22; the next cell adds 1 as usual.
    Flood(field, 'A', true);
    // Leaving a moat cell costs 20 steps (22 = M); both facings always agree.
    const Picture dists = {" 4 4 4 5 O P Q R S T U", "3 3 3 3 N O P Q R S T",  " 2 2 2 3 N O P Q R S T",
                           "2 1 1 2 M N O P Q R S",  " 1 0 1 2 M N O P Q R S", "2 1 1 2 M N O P Q R S",
                           " 2 2 2 3 N O P Q R S T", "3 3 3 3 N O P Q R S T",  " 4 4 4 5 O P Q R S T U"};
    // The reference stays in use across both floods, so the pictures after the second one show the
    // same stack with its map written anew.
    const iBattleGroup& group = field.Group('A');
    EXPECT_TRUE(SamePicture(dists, battle_text::RenderDistMap(group, 0)));
    EXPECT_TRUE(SamePicture(dists, battle_text::RenderDistMap(group, 1)));

    // The same stack is flooded again without clearing anything by hand. Old entries beyond the
    // moat would show up as letters where the picture has dashes.
    Flood(field, 'A', false);
    // A dash is a cell without a distance. Rows 0 and 8 were 4 steps away in the unlimited flood,
    // one more than the speed of 3, so they drop out completely.
    const Picture limited = {" - - - - - - - - - - -", "3 3 3 3 - - - - - - -",  " 2 2 2 3 - - - - - - -",
                             "2 1 1 2 - - - - - - -",  " 1 0 1 2 - - - - - - -", "2 1 1 2 - - - - - - -",
                             " 2 2 2 3 - - - - - - -", "3 3 3 3 - - - - - - -",  " - - - - - - - - - - -"};
    EXPECT_TRUE(SamePicture(limited, battle_text::RenderDistMap(group, 0))) << "refilled, not added to";
}

TEST_F(BattlePF, WalkerStartingInTheMoatMayLeaveIt) {
    Scenario field({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                    ". . . . ~ . . . . . .", " . . . . A . . . . . .", ". . . . ~ . . . . . .",
                    " . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . ."},
                   {{'A', 0, 1}});
    ASSERT_EQ(field.Error(), "");
    // The drawing can hold either A or ~ on a cell, so the moat under A is set afterwards. It has
    // to happen before the flood, which builds the pass maps from this base.
    field.Base().SetAt(4, 4, BPASS_MOAT);  // A stands in the moat
    Flood(field, 'A', false);
    // The pass map is rendered instead of the reach picture, in which the letter A would cover the
    // cell 4,4. That cell stays ~ and not %, because a stack with speed 1 cannot step out and come
    // back.
    EXPECT_TRUE(SamePicture({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                             ". . . . % * . . . . .", " . . . * ~ * . . . . .", ". . . . % * . . . . .",
                             " . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . ."},
                            battle_text::RenderPassMap(field.Group('A').PassMap())));
}

TEST_F(BattlePF, FlierRecordsDistancesOverCellsItCannotStandOn) {
    Scenario field({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                    ". . . . . . . . . . .", " . . . . A # C . . . .", ". . . . . . . . . . .",
                    " . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . ."},
                   {{.letter = 'A', .side = 0, .speed = 3, .flies = true}, {'C', 1}});
    ASSERT_EQ(field.Error(), "");
    Flood(field, 'A', false);
    const iBattleGroup& a = field.Group('A');
    // The wall at 5,4 and the enemy at 6,4 lie on the line of flight. A stands at x = 4, so their
    // distances must be 1 and 2, although neither is a cell to land on.
    for (const iPoint cell : {iPoint{5, 4}, iPoint{6, 4}}) {
        EXPECT_EQ(DistEntry(a, cell, 0).dist, cell.x - 4) << cell.x;
        EXPECT_FALSE(a.CanMove(cell.x, cell.y)) << cell.x;
    }
    // Three steps from A, exactly its speed, and reached straight across the two cells checked
    // above.
    EXPECT_TRUE(a.CanMove(7, 4));
}

// An independent model of the walking and flying rules: breadth-first over the
// positions of the stack (a two-cell stack's position is its pair of cells; turning
// round is free), never standing on a blocked or occupied cell, a walker stopping on
// entering the moat.
std::set<std::pair<int, int>> ModelReach(const iMapT<unsigned char>& pass, const iBattleGroup& s) {
    std::set<std::pair<int, int>> reach;
    // Steps to each position, with -1 for one not seen yet. A two-cell stack is filed under its
    // left cell.
    std::vector<int> dist(size_t(BATTLE_FIELD_W * BATTLE_FIELD_H), -1);
    // The bounds are tested first, so the map is not read outside the field.
    const auto standable = [&](int x, int y) { return IsBattleCell(x, y) && IsStandable(pass.GetAt(x, y)); };
    std::queue<iPoint> queue;
    // Taking the smaller x of head and tail gives the same start for either facing. That is how
    // the model makes turning round free: facing does not exist in it.
    const iPoint start = (s.Size() == 2) ? iPoint{std::min(s.Pos().x, s.TailPos().x), s.Pos().y} : s.Pos();
    dist[size_t(start.y * BATTLE_FIELD_W + start.x)] = 0;
    queue.push(start);
    while (!queue.empty()) {
        const iPoint p = queue.front();
        queue.pop();
        const int d = dist[size_t(p.y * BATTLE_FIELD_W + p.x)];
        std::vector<iPoint> cells{p};
        if ((s.Size() == 2)) cells.push_back({p.x + 1, p.y});
        // A position counts as fitting when each of its cells can be stood on; for two cells, one
        // blocked cell is enough to rule it out.
        bool fits = true;
        for (const iPoint& c : cells) fits = fits && standable(c.x, c.y);
        // A walker's path ends at a position that does not fit. A flier goes on from there, and
        // the next test keeps the position itself unmarked. The start, with d of 0, is not turned
        // away here.
        if (d > 0 && !fits && !GroupFlies(s)) continue;
        // A one-cell stack does not mark its start at d of 0, while a two-cell stack does if it
        // fits there.
        if ((d > 0 || (s.Size() == 2)) && fits)
            for (const iPoint& c : cells) reach.insert({c.x, c.y});
        // Comes after the marking, so the moat cell counts as reached but nothing is entered from
        // it. The start is exempt through d > 0, which lets a walker that begins in the moat leave
        // it.
        if (d > 0 && !GroupFlies(s) && PassKind(pass.GetAt(p.x, p.y)) == BPASS_MOAT) continue;
        // Stepping out and back marks a one-cell stack's own cell too.
        if (d == 1 && !(s.Size() == 2) && s.Speed() >= 2) reach.insert({s.Pos().x, s.Pos().y});
        // The position has been marked by now; at full speed it just gets no neighbours.
        if (d == s.Speed()) continue;
        std::vector<iPoint> next;
        if (!(s.Size() == 2)) {
            for (uint32_t k = 0; k < 6; ++k) next.push_back(HexNeb(p, k));
        } else {
            // Directions 0 to 2 are looked up from the right cell and 3 to 5 from the left.
            // Subtracting 1 from x turns the right cell's new place back into the left cell under
            // which the position is filed.
            for (uint32_t k = 0; k < 3; ++k) next.push_back(HexNeb({p.x + 1, p.y}, k) - iPoint{1, 0});
            for (uint32_t k = 3; k < 6; ++k) next.push_back(HexNeb(p, k));
        }
        for (const iPoint& n : next) {
            // Both cells must lie on the field. For a two-cell stack this rules out a left cell in
            // the last column, where the other half would stick out.
            if (!IsBattleCell(n) || ((s.Size() == 2) && !IsBattleCell(n.x + 1, n.y))) continue;
            int& nd = dist[size_t(n.y * BATTLE_FIELD_W + n.x)];
            // Breadth-first order means that a position seen before was reached in as many steps
            // or fewer, so its first distance stands.
            if (nd >= 0) continue;
            nd = d + 1;
            queue.push(n);
        }
    }
    return reach;
}

// Turns the reachable bits of the pass map into the same kind of set that ModelReach returns, so
// the two can be compared directly.
std::set<std::pair<int, int>> FloodReach(const iBattleGroup& s) {
    std::set<std::pair<int, int>> reach;
    for (int y = 0; y < BATTLE_FIELD_H; ++y)
        for (int x = 0; x < BATTLE_FIELD_W; ++x)
            if ((s.PassMap().GetAt(x, y) & BPASS_REACHABLE) != 0) reach.insert({x, y});
    return reach;
}

// A small generator of its own, so the fields do not depend on the game's.

TEST_F(BattlePF, ReachMatchesAnIndependentModelOnRandomFields) {
    CaseDraws rand{20240611};
    for (int round = 0; round < 400; ++round) {
        // The two flags change at different rates, so four rounds in a row cover walker and flier
        // with one and two cells, and 400 rounds give each combination 100 fields.
        const bool twoCell = round % 2 == 1;
        const bool flies = (round / 2) % 2 == 1;
        Picture rows;
        for (int y = 0; y < BATTLE_FIELD_H; ++y) {
            std::string row;
            for (int x = 0; x < BATTLE_FIELD_W; ++x) {
                // For a one-cell mover, 0 to 17 gives a wall, 18 to 23 moat, 24 to 27 an enemy and
                // the rest free cells. For a two-cell mover the moat share falls through to the
                // next test, so 18 to 27 are all enemies.
                const uint32_t r = rand.Next(100);
                // The two-cell moat rule looks at the leading cell only; the model leaves moats out there.
                row += r < 18 ? '#' : (r < 24 && !twoCell ? '~' : (r < 28 ? 'C' : '.'));
            }
            rows.push_back(row);
        }
        const int y = int(rand.Next(BATTLE_FIELD_H));
        // Leaves out the first and last columns, so the tail placed at x - 1 is on the field.
        const int x = 1 + int(rand.Next(BATTLE_FIELD_W - 2));
        // The mover is written over whatever the draw had put there, before the enemies are given
        // letters, so a C under it does not become a stack.
        rows[size_t(y)][size_t(x)] = 'A';
        if (twoCell) rows[size_t(y)][size_t(x - 1)] = 'a';
        std::vector<StackSetup> setups{{.letter = 'A', .side = 0, .speed = 1 + int(rand.Next(7)), .flies = flies}};
        // Every 'C' is an enemy stack of its own letter.
        char letter = 'H';
        for (std::string& row : rows)
            for (char& c : row)
                if (c == 'C') {
                    // The letter is replaced in the row itself. The new ones run from H to Z and
                    // cannot be taken for another C.
                    c = letter;
                    setups.push_back({letter, 1});
                    letter = letter == 'Z' ? 'H' : char(letter + 1);
                }
        // Letters repeat past Z; only the first of a letter is a stack, the others stay free.
        Scenario field(rows, {setups.begin(), setups.begin() + std::min<size_t>(setups.size(), 1 + 19)});
        ASSERT_EQ(field.Error(), "") << battle_text::Join(rows);
        Flood(field, 'A', false);
        const iBattleGroup& a = field.Group('A');
        // The model gets the mover's own pass map, not the drawing, so a difference lies in the
        // spreading and not in how the map was built.
        ASSERT_EQ(FloodReach(a), ModelReach(a.PassMap(), a)) << "round " << round << "\n"
                                                             << battle_text::Framed(field.ReachPicture('A'));
    }
}

// A two-cell flier's unlimited flood is remembered by its start and replayed on later
// fields: on every field it must leave what a fresh flood leaves. The fliers start on a
// few cells only, so that most floods replay one flooded on another field, and on
// every other cell with either facing once.
TEST_F(BattlePF, AFliersUnlimitedFloodLeavesWhatAFreshFloodLeavesOnEveryField) {
    CaseDraws rand{20261228};
    const iPoint starts[] = {{3, 2}, {6, 5}, {9, 8}};
    // The first 240 rounds take the three starts in turn. The remaining 2 * 11 * 9 = 198 go
    // through the cells of the field, two rounds for each, one per side of the tail.
    for (int round = 0; round < 240 + 2 * BATTLE_FIELD_W * BATTLE_FIELD_H; ++round) {
        Picture rows;
        for (int y = 0; y < BATTLE_FIELD_H; ++y) {
            std::string row;
            for (int x = 0; x < BATTLE_FIELD_W; ++x) {
                const uint32_t r = rand.Next(100);
                row += r < 20 ? '#' : (r < 26 ? '~' : (r < 30 ? 'C' : '.'));
            }
            rows.push_back(row);
        }
        // Negative during the first 240 rounds, and from then on a running number for cell and
        // tail side.
        const int every = round - 240;
        const bool tailLeft = every < 0 || every % 2 == 0;
        // Half of that number is the cell, counted row by row. For every = 25 the cell is 12,
        // which is x = 1 and y = 1, and the odd number puts the tail on the right, at x = 2.
        const iPoint start =
            every < 0 ? starts[round % 3] : iPoint{every / 2 % BATTLE_FIELD_W, every / 2 / BATTLE_FIELD_W};
        const int tailX = start.x + (tailLeft ? -1 : 1);
        // In the first and last columns one of the two tail sides falls off the field, and that
        // round is skipped. Its field has been drawn by then, so later rounds keep their draws.
        if (tailX < 0 || tailX >= BATTLE_FIELD_W) continue;
        rows[size_t(start.y)][size_t(start.x)] = 'A';
        rows[size_t(start.y)][size_t(tailX)] = 'a';
        std::vector<StackSetup> setups{{.letter = 'A', .side = 0, .speed = 1 + int(rand.Next(7)), .flies = true}};
        char letter = 'H';
        for (std::string& row : rows)
            for (char& c : row)
                if (c == 'C') {
                    c = letter;
                    setups.push_back({letter, 1});
                    letter = letter == 'Z' ? 'H' : char(letter + 1);
                }
        Scenario field(rows, {setups.begin(), setups.begin() + std::min<size_t>(setups.size(), 1 + 19)});
        ASSERT_EQ(field.Error(), "") << battle_text::Join(rows);
        Flood(field, 'A', true);
        iBattleGroup& a = field.Group('A');
        // A copy, since the map is reset in place below for the fresh flood.
        const std::vector<uint8_t> pass(a.PassMap().GetPtr(), a.PassMap().GetPtr() + a.PassMap().CellCount());
        // Each entry is packed into one number with the distance in the high byte and the step in
        // the low one: distance 2 with step 3 becomes 0x0203.
        std::vector<uint16_t> dists;
        for (size_t c = 0; c < a.DistMap().CellCount(); ++c)
            for (const auto& entry : a.DistMap().GetPtr()[c].data)
                dists.push_back(uint16_t(entry.dist << 8 | entry.step));

        // Clears the top bit of each cell and keeps the other seven, so the fresh flood starts on
        // the same kinds of cell without marks from the first.
        for (size_t c = 0; c < a.PassMap().CellCount(); ++c) a.PassMap().GetPtr()[c] &= 0x7F;
        a.DistMap().FillMem(iBattleGroup::iDistCell{});
        // Spreads directly from the head's cell and facing with distance 0, without the entry
        // point that Flood uses and so without the remembered flood. The distance map has to be
        // back at its default entries by now.
        iBattlePF(&a).PropagateDown2(int16_t(a.Pos().x), int16_t(a.Pos().y), uint8_t(a.Facing() & 1), 0, true);
        std::vector<uint16_t> fresh;
        for (size_t c = 0; c < a.DistMap().CellCount(); ++c)
            for (const auto& entry : a.DistMap().GetPtr()[c].data)
                fresh.push_back(uint16_t(entry.dist << 8 | entry.step));
        const std::vector<uint8_t> freshPass(a.PassMap().GetPtr(), a.PassMap().GetPtr() + a.PassMap().CellCount());
        ASSERT_EQ(dists, fresh) << "round " << round;
        ASSERT_EQ(pass, freshPass) << "round " << round << "\n" << battle_text::Join(rows);
    }
}

// What a flood leaves: the pass map with its reachable bits and every distance entry.
struct FloodResult {
    std::vector<uint8_t> pass;
    std::vector<uint16_t> dists;
    bool operator==(const FloodResult&) const = default;
};

FloodResult Snapshot(const iBattleGroup& g) {
    // Both parts are copies, so a snapshot stays valid when the group's maps are reset. The inner
    // braces hold a begin and an end pointer, which fill the vector with that range.
    FloodResult r{{g.PassMap().GetPtr(), g.PassMap().GetPtr() + g.PassMap().CellCount()}, {}};
    // The entries are stored cell after cell in map order, so two equal lists mean equal maps.
    for (size_t c = 0; c < g.DistMap().CellCount(); ++c)
        for (const auto& entry : g.DistMap().GetPtr()[c].data)
            r.dists.push_back(uint16_t(entry.dist << 8 | entry.step));
    return r;
}

// The turn's flood against the general one it stands in for, run from the same start
// on the same pass map: every kind of cell, friends and enemies, stacks of one and two
// cells, walkers and fliers, limited and unlimited, either facing.
TEST_F(BattlePF, TheTurnsFloodLeavesWhatTheGeneralFloodLeavesOnRandomFields) {
    CaseDraws rand{20261229};
    const char kinds[] = {'#', '~', 'g', 'C', 'F'};
    for (int round = 0; round < 1600; ++round) {
        // Three flags that change every one, two and four rounds give eight combinations, each met
        // 200 times in 1600 rounds.
        const bool twoCell = round % 2 == 1;
        const bool flies = (round / 2) % 2 == 1;
        const bool unlimited = (round / 4) % 2 == 1;
        // Sparse fields let the flood run far; crowded ones wall it in.
        const uint32_t density = 5 + rand.Next(45);
        Picture rows;
        for (int y = 0; y < BATTLE_FIELD_H; ++y) {
            std::string row;
            for (int x = 0; x < BATTLE_FIELD_W; ++x)
                row += rand.Next(100) < density ? kinds[rand.Next(std::size(kinds))] : '.';
            rows.push_back(row);
        }
        const int y = int(rand.Next(BATTLE_FIELD_H));
        // Keeps a free column on either side, since the tail may be drawn on the left or on the
        // right.
        const int x = 1 + int(rand.Next(BATTLE_FIELD_W - 2));
        rows[size_t(y)][size_t(x)] = 'A';
        // Drawn for one-cell stacks too, where the result is not needed; the number of draws
        // therefore does not depend on the size.
        const bool tailLeft = rand.Next(2) == 0;
        if (twoCell) rows[size_t(y)][size_t(tailLeft ? x - 1 : x + 1)] = 'a';
        std::vector<StackSetup> setups{
            {.letter = 'A', .side = 0, .speed = 1 + int(rand.Next(12)), .flies = flies, .facing = int(rand.Next(2))}};
        // Every 'C' is an enemy stack and every 'F' a friend, each of a letter of its own.
        char letter = 'H';
        for (std::string& row : rows)
            for (char& c : row)
                if ((c == 'C' || c == 'F') && letter <= 'Z') {
                    // The side is read from the C or F in the cell, so the setup has to be stored
                    // before the next line puts the new letter there.
                    setups.push_back({letter, c == 'C' ? size_t{1} : size_t{0}});
                    c = letter++;
                } else if (c == 'C' || c == 'F') {
                    // After Z there are no letters left, and the cell becomes free. Unlike in the
                    // tests above no letter is used twice, so the field holds 19 other stacks at
                    // the most.
                    c = '.';
                }
        Scenario field(rows, setups);
        ASSERT_EQ(field.Error(), "") << battle_text::Join(rows);
        Flood(field, 'A', unlimited);
        iBattleGroup& a = field.Group('A');
        // Has to be taken before the resets below, which wipe the very maps it copies.
        const FloodResult turn = Snapshot(a);

        for (size_t c = 0; c < a.PassMap().CellCount(); ++c) a.PassMap().GetPtr()[c] &= 0x7F;
        a.DistMap().FillMem(iBattleGroup::iDistCell{});
        const auto px = int16_t(a.Pos().x);
        const auto py = int16_t(a.Pos().y);
        const auto facing = uint8_t(a.Facing() & 1);
        // The general flood has a separate entry for each size. Both get the same start, facing,
        // distance 0 and limit as the flood they are compared with.
        if (twoCell)
            iBattlePF(&a).PropagateDown2(px, py, facing, 0, unlimited);
        else
            iBattlePF(&a).PropagateDown(px, py, facing, 0, unlimited);
        const FloodResult general = Snapshot(a);
        // The distances are compared first, so a wrong distance is reported ahead of any reachable
        // bit that differs because of it.
        ASSERT_EQ(turn.dists, general.dists) << "round " << round << "\n" << battle_text::Join(rows);
        ASSERT_EQ(turn.pass, general.pass) << "round " << round << "\n" << battle_text::Join(rows);
    }
}

}  // namespace

namespace {

TEST_F(BattlePF, GroupsOffTheFieldAreRefused) {
    Scenario field({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                    ". . . . . . . . . . .", " a A . . . . . . . . .", ". . . . . . . . . . .",
                    " . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . ."},
                   {{'A', 0, 3}});
    ASSERT_EQ(field.Error(), "");
    iBattleGroup& a = field.Group('A');
    field.Flood('A', false);
    // Makes sure there is an old result to lose; otherwise the check on 2,4 after the refused
    // flood would prove nothing.
    ASSERT_TRUE(IsCellReached(a, {2, 4}));
    a.Place({0, 4});  // facing right on the first column: the tail would lie off the field
    // Capture begins after the valid flood, so what it holds comes from the three refused calls.
    LogCapture log;
    // The refusal still empties the distance map. Distances from the old position would otherwise
    // pass for the reach of a stack that has been moved.
    iBattlePF(&a).MakeDistMap(false);
    EXPECT_FALSE(IsCellReached(a, {0, 4})) << "the old distances are gone";
    EXPECT_FALSE(IsCellReached(a, {2, 4}));
    iBattlePF(nullptr).MakeDistMap(false);
    // CalculatePath takes the target and the facing as variables it may change. Without a group
    // the target must come back as it went in.
    iPoint dest{5, 4};
    uint8_t facing = 1;
    CalculatePath(nullptr, dest, facing);
    EXPECT_EQ(dest, iPoint(5, 4));
    const auto warnings = log.Find(logkit::LEVEL_WARN, "pathfinding_battle");
    // One warning per refused call, in call order. The assertion stops the test on any other
    // number, because the three lines below index the list.
    ASSERT_EQ(warnings.size(), 3u) << log.Dump();
    EXPECT_EQ(warnings[0].message, "group at 0,4 does not stand on the battlefield");
    EXPECT_EQ(warnings[1].message, "no group with field-sized reach maps to find paths for");
    EXPECT_EQ(warnings[2].message, "no move toward 5,4");
}

}  // namespace
