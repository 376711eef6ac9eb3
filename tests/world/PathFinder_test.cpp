#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/MapDesc.h"
#include "core/MapT.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "support/PassMapText.h"
#include "support/RecordingGame.h"
#include "support/WorldBuilder.h"
#include "world/GameWorld.h"
#include "world/Path.h"
#include "world/PathFinder.h"

// Readable steps in failure messages.
inline void PrintTo(const iPath::iStep& s, std::ostream* os) {
    *os << "{" << s.x << "," << s.y << " cost " << s.cost << " A" << s.action << "}";
}

namespace {

using testing_support::LogCapture;
using testing_support::PassMapFromText;
using testing_support::TextPassMap;
using Step = iPath::iStep;

constexpr int kWaterCost = 3;

// Every test starts from freed class-wide buffers and a known water cost.
class PathFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        iPathFinder::Purge();
        ResetMapDescriptors();
        SURF_MOVE_COST[SURF_WATER] = kWaterCost;
    }
    void TearDown() override {
        iPathFinder::Purge();
        ResetMapDescriptors();
    }

    struct Route {
        int result = 0;
        std::vector<Step> steps;
    };
    enum class Search { Land, ToShip, ForShip };

    static Route Find(const TextPassMap& map, Search kind, const iPoint& from, const iPoint& to, uint8_t maskA = 255,
                      uint8_t maskB = 255) {
        iPathFinder finder(map.View());
        iPath path(from);
        Route r;
        switch (kind) {
            case Search::Land:
                r.result = finder.FindPath(from, to, path, maskA, maskB, false);
                break;
            case Search::ToShip:
                r.result = finder.FindPathToShip(from, to, path, maskA, maskB);
                break;
            case Search::ForShip:
                r.result = finder.FindPathForShip(from, to, path, maskA, maskB);
                break;
        }
        r.steps = path.Steps();
        return r;
    }
    static Route Land(const TextPassMap& map, const iPoint& from, const iPoint& to, uint8_t exitMask = 255,
                      uint8_t entryMask = 255) {
        return Find(map, Search::Land, from, to, exitMask, entryMask);
    }

    static int TotalCost(const std::vector<Step>& steps) {
        int total = 0;
        for (const Step& s : steps) total += s.cost;
        return total;
    }
    static std::vector<std::string> TraceLines(const LogCapture& log) {
        std::vector<std::string> out;
        for (const auto& r : log.Find(logkit::LEVEL_DEBUG, "pathfinding")) out.push_back(r.message);
        return out;
    }
};

// ---- Helpers of the finder -------------------------------------------------------------------

TEST_F(PathFinderTest, PackedPointsCostsAndEstimate) {
    EXPECT_EQ(PackPoint(3, 7), 0x0703);
    // Each byte moves modulo 256.
    EXPECT_EQ(MovePoint(PackPoint(5, 5), iPathFinder::DIRECTIONS[0].offset), PackPoint(4, 4));
    EXPECT_EQ(MovePoint(PackPoint(0, 9), iPathFinder::DIRECTIONS[7].offset), PackPoint(255, 9));
    EXPECT_EQ(MovePoint(PackPoint(255, 255), iPathFinder::DIRECTIONS[4].offset), PackPoint(0, 0));
    const int dx[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, dy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    for (int d = 0; d < 8; ++d) {
        const SmallPnt p = MovePoint(PackPoint(10, 20), iPathFinder::DIRECTIONS[d].offset);
        EXPECT_EQ(SmallPntX(p), 10 + dx[d]) << d;
        EXPECT_EQ(SmallPntY(p), 20 + dy[d]) << d;
        EXPECT_EQ(iPathFinder::DIRECTIONS[d].factor, (dx[d] && dy[d]) ? 3 : 2) << d;
        EXPECT_EQ(iPathFinder::DIRECTIONS[iPathFinder::DIRECTIONS[d].opposite].opposite, d) << d;
    }

    struct CostCase {
        unsigned short value, factor, cost;
    };
    for (const CostCase& c : {CostCase{5, 2, 5}, {5, 3, 7}, {9, 3, 13}, {1, 3, 1}, {127, 3, 190}, {0, 3, 0}}) {
        EXPECT_EQ(CalculateCost(c.value, c.factor), c.cost) << c.value << " x " << c.factor;
    }
    EXPECT_EQ(Distance(0, 0, 0, 0), 0);
    EXPECT_EQ(Distance(0, 0, 4, 0), 20);
    EXPECT_EQ(Distance(0, 0, 3, 3), 21);
    EXPECT_EQ(Distance(7, 2, 1, 5), 5 * 9 - 3 * 3);
    EXPECT_EQ(Distance(PackPoint(1, 5), 7, 2), 36);
    EXPECT_TRUE(IsDirectionPassable(0xFE, 0));
    EXPECT_FALSE(IsDirectionPassable(0xFE, 1));
}

// ---- Land routes -----------------------------------------------------------------------------

TEST_F(PathFinderTest, LandRoutesTakeTheCheapestCellsWithExactCosts) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        iPoint from, to;
        int result;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"straight steps cost the value entered",
         {"5559"},
         {0, 0},
         {3, 0},
         1,
         {{1, 0, 5, 1}, {2, 0, 5, 1}, {3, 0, 9, 1}}},
        // 13 on the diagonal against 5 + 9.
        {"a diagonal step costs one and a half, rounded down", {"55", "59"}, {0, 0}, {1, 1}, 1, {{1, 1, 13, 1}}},
        {"cells of value 0 are free", {"505"}, {0, 0}, {2, 0}, 1, {{1, 0, 0, 1}, {2, 0, 5, 1}}},
        // 7 + 7 round the dear cell against 20 + 5 through it.
        {"a dear cell is walked round", {"5X5", "555"}, {0, 0}, {2, 0}, 1, {{1, 1, 7, 1}, {2, 0, 7, 1}}},
        {"from equal to to adds no step", {"55", "55"}, {1, 1}, {1, 1}, 1, {}},
        {"a target holding an object is never reached", {"55o"}, {0, 0}, {2, 0}, -1, {}},
        {"a hidden target is never reached", {"55#"}, {0, 0}, {2, 0}, -1, {}},
        {"a shore target is never reached", {"55-"}, {0, 0}, {2, 0}, -1, {}},
        {"a walled-off target", {"5#5", "###", "555"}, {0, 0}, {2, 2}, -1, {}},
        {"a diagonal step between two negative cells", {"5#", "#5"}, {0, 0}, {1, 1}, 1, {{1, 1, 7, 1}}},
    };
    for (const Case& c : cases) {
        const Route r = Land(PassMapFromText(c.rows, {{'X', 20}}), c.from, c.to);
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.steps, c.steps) << c.what;
    }
}

TEST_F(PathFinderTest, AFailedSearchLeavesThePathAsItWas) {
    const auto map = PassMapFromText({"5#5"});
    iPathFinder finder(map.View());
    iPath path({0, 0});
    path.AppendStep({9, 9, 1, PATH_ACT_ATTACK});
    EXPECT_EQ(finder.FindPath({0, 0}, {2, 0}, path, 255, 255, false), -1);
    EXPECT_EQ(path.Steps(), (std::vector<Step>{{9, 9, 1, PATH_ACT_ATTACK}}));
}

// The whole trace of a small search. Both neighbours of the start at f 14 tie; the one
// with the smaller node index, (2,1), comes out first and so gives the goal its arrival.
TEST_F(PathFinderTest, TraceOfASearchWithTiedKeys) {
    const auto map = PassMapFromText({"555", "5#5", "555"});
    LogCapture log;
    const Route r = Land(map, {1, 0}, {1, 2});
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.steps, (std::vector<Step>{{2, 1, 7, 1}, {1, 2, 7, 1}}));
    EXPECT_EQ(TraceLines(log), (std::vector<std::string>{
                                   "# routing from 1,0 to 1,2\n",
                                   "# picked up node #10 @ 1,0\n",
                                   "### direction 0 is blocked\n",
                                   "### direction 1 is blocked\n",
                                   "### direction 2 is blocked\n",
                                   "### checking direction 3\n",
                                   "### pos 2,0\n",
                                   "#### opened - cost 5, g:5, f:17\n",
                                   "### checking direction 4\n",
                                   "### pos 2,1\n",
                                   "#### opened - cost 5, g:7, f:14\n",
                                   "### checking direction 5\n",
                                   "### pos 1,1\n",
                                   "#### rejected due constraints\n",
                                   "### checking direction 6\n",
                                   "### pos 0,1\n",
                                   "#### opened - cost 5, g:7, f:14\n",
                                   "### checking direction 7\n",
                                   "### pos 0,0\n",
                                   "#### opened - cost 5, g:5, f:17\n",
                                   "# picked up node #14 @ 2,1\n",
                                   "### checking direction 0\n",
                                   "### pos 1,0\n",
                                   "#### rejected due constraints\n",
                                   "### checking direction 1\n",
                                   "### pos 2,0\n",
                                   "### direction 2 is blocked\n",
                                   "### direction 3 is blocked\n",
                                   "### direction 4 is blocked\n",
                                   "### checking direction 5\n",
                                   "### pos 2,2\n",
                                   "#### opened - cost 5, g:12, f:17\n",
                                   "### checking direction 6\n",
                                   "### pos 1,2\n",
                                   "#### opened - cost 5, g:14, f:14\n",
                                   "### checking direction 7\n",
                                   "### pos 1,1\n",
                                   "#### rejected due constraints\n",
                                   // The compaction gave the goal's key the index 3, one slot
                                   // below the root: the root, (0,1), comes out first.
                                   "# picked up node #14 @ 0,1\n",
                                   "### direction 0 is blocked\n",
                                   "### checking direction 1\n",
                                   "### pos 0,0\n",
                                   "### checking direction 2\n",
                                   "### pos 1,0\n",
                                   "#### rejected due constraints\n",
                                   "### checking direction 3\n",
                                   "### pos 1,1\n",
                                   "#### rejected due constraints\n",
                                   "### checking direction 4\n",
                                   "### pos 1,2\n",
                                   "### checking direction 5\n",
                                   "### pos 0,2\n",
                                   "#### opened - cost 5, g:12, f:17\n",
                                   "### direction 6 is blocked\n",
                                   "### direction 7 is blocked\n",
                                   "# finished (opened=8,closed=3,deleted=3,peak=6,heapsz=5)\n",
                                   "# packing route from 1,2 to 1,0\n",
                                   "### adding point 1,2 cost 7, dir 2\n",
                                   "### adding point 2,1 cost 7, dir 0\n",
                               }));
    EXPECT_EQ(log.Records().size(), TraceLines(log).size());
}

TEST_F(PathFinderTest, ACheaperArrivalUpdatesTheOpenNode) {
    // The start opens X diagonally for 30; its neighbour (1,0) then reaches X for 5 + 20.
    const auto map = PassMapFromText({"55#", "#X#", "#5#"}, {{'X', 20}});
    LogCapture log;
    const Route r = Land(map, {0, 0}, {1, 2});
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.steps, (std::vector<Step>{{1, 0, 5, 1}, {1, 1, 20, 1}, {1, 2, 5, 1}}));
    const auto lines = TraceLines(log);
    const auto at = std::find(lines.begin(), lines.end(), "#### looking for node in heap with coords 0101\n");
    ASSERT_NE(at, lines.end()) << log.Dump();
    // One key is open, that of X (node 1 since the compaction); its f drops by 5.
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 3), (std::vector<std::string>{
                                                            "##### 001 > 001 : 0101\n",
                                                            "#### updated - dir:4 > 5 g:30 > 25\n",
                                                        }));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "# picked up node #30 @ 1,1\n"), lines.end());
}

// Masks: a construction is entered only from below or from the right; a hero leaves a
// castle only rightward or downward.
TEST_F(PathFinderTest, EntryAndExitMasksLimitTheFirstAndLastStep) {
    const auto open = PassMapFromText({"555", "555", "555"});
    struct Case {
        const char* what;
        iPoint from, to;
        uint8_t exitMask, entryMask;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"no restriction", {0, 0}, {1, 1}, 255, 255, {{1, 1, 7, 1}}},
        // Entered by a step up (from below) or leftward (from the right).
        {"entry mask 0x82", {0, 0}, {1, 1}, 255, 0x82, {{1, 0, 5, 1}, {2, 1, 7, 1}, {1, 1, 5, 1}}},
        {"entry mask 0x80: leftward only", {0, 2}, {1, 1}, 255, 0x80, {{1, 2, 5, 1}, {2, 1, 7, 1}, {1, 1, 5, 1}}},
        // Both first steps tie; the one opened first, rightward, keeps the lower index.
        {"exit mask 0x28: rightward or downward",
         {1, 1},
         {0, 0},
         0x28,
         255,
         {{2, 1, 5, 1}, {1, 0, 7, 1}, {0, 0, 5, 1}}},
        {"exit mask 0x20: downward only", {1, 1}, {0, 0}, 0x20, 255, {{1, 2, 5, 1}, {0, 1, 7, 1}, {0, 0, 5, 1}}},
        {"exit mask 0x08: rightward only", {1, 1}, {0, 0}, 0x08, 255, {{2, 1, 5, 1}, {1, 0, 7, 1}, {0, 0, 5, 1}}},
    };
    for (const Case& c : cases) {
        const Route r = Land(open, c.from, c.to, c.exitMask, c.entryMask);
        EXPECT_EQ(r.result, 1) << c.what;
        EXPECT_EQ(r.steps, c.steps) << c.what;
    }
    // Nothing allowed: no route.
    EXPECT_EQ(Land(open, {0, 0}, {2, 2}, 0, 255).result, -1);
    EXPECT_EQ(Land(open, {0, 0}, {2, 2}, 255, 0).result, -1);
}

// A corridor of sixteen cells of 127 (2032) and then the cells given.
TextPassMap Corridor(const std::string& tail) {
    return PassMapFromText({"0" + std::string(16, 'X') + tail}, {{'X', 127}, {'F', 15}, {'G', 16}, {'H', 17}});
}

TEST_F(PathFinderTest, RoutesUpTo2047AreFoundAndNodesUpTo2048Expanded) {
    {
        const Route r = Land(Corridor("F"), {0, 0}, {17, 0});
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.steps.size(), 17u);
        EXPECT_EQ(TotalCost(r.steps), 2047);
    }
    // The goal is reached at 2048 and refused.
    EXPECT_EQ(Land(Corridor("G"), {0, 0}, {17, 0}).result, -1);
    {
        // A node at 2048 is still expanded: the cell after it is opened at 2053.
        LogCapture log;
        EXPECT_EQ(Land(Corridor("G5"), {0, 0}, {18, 0}).result, -1);
        const auto lines = TraceLines(log);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "#### opened - cost 5, g:2053, f:2053\n"), lines.end());
        EXPECT_EQ(log.CountContaining("too high"), 0u);
    }
    {
        // A node at 2049 is closed without expansion.
        LogCapture log;
        EXPECT_EQ(Land(Corridor("H5"), {0, 0}, {18, 0}).result, -1);
        const auto lines = TraceLines(log);
        const auto picked = std::find(lines.begin(), lines.end(), "# picked up node #2054 @ 17,0\n");
        ASSERT_NE(picked, lines.end()) << log.Dump();
        EXPECT_EQ(std::vector<std::string>(picked + 1, lines.end()),
                  (std::vector<std::string>{"## current path cost is too high, reject\n",
                                            "# finished (opened=18,closed=18,deleted=17,peak=2,heapsz=0)\n"}));
    }
}

TEST_F(PathFinderTest, BorderCellsAreNeverLeftOverTheEdge) {
    // The left column is not left leftward: no step to x = 255 on a map 256 wide.
    TextPassMap row(256, 1, 1);
    LogCapture log;
    const Route r = Land(row, {0, 0}, {255, 0});
    EXPECT_EQ(r.result, 1);
    ASSERT_EQ(r.steps.size(), 255u);
    EXPECT_EQ(r.steps.front(), (Step{1, 0, 1, 1}));
    const auto lines = TraceLines(log);
    ASSERT_GT(lines.size(), 9u);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 1, lines.begin() + 10),
        (std::vector<std::string>{"# picked up node #1275 @ 0,0\n", "### direction 0 is blocked\n",
                                  "### direction 1 is blocked\n", "### direction 2 is blocked\n",
                                  "### checking direction 3\n", "### pos 1,0\n", "#### opened - cost 1, g:1, f:1271\n",
                                  "### direction 4 is blocked\n", "### direction 5 is blocked\n"}));
    EXPECT_EQ(log.CountContaining("### pos 255,0\n"), 1u);

    // Walled off on a small map: nothing round the edge either.
    EXPECT_EQ(Land(PassMapFromText({"5#55555555", "5#55555555"}), {0, 0}, {9, 0}).result, -1);
    EXPECT_EQ(Land(PassMapFromText({"55", "##", "55"}), {0, 0}, {0, 2}).result, -1);
}

// ---- The open list ---------------------------------------------------------------------------

TEST_F(PathFinderTest, OpenListOrdersKeysAndTheRightChildWinsATie) {
    const auto map = PassMapFromText({"5"});
    iPathFinder finder(map.View());  // the buffers exist from here on
    EXPECT_EQ(iPathFinder::HeapCount(), 0u);
    EXPECT_EQ(iPathFinder::HeapInsert(50), 1u);
    EXPECT_EQ(iPathFinder::HeapInsert(40), 1u);
    EXPECT_EQ(iPathFinder::HeapInsert(45), 3u);
    EXPECT_EQ(iPathFinder::HeapInsert(60), 4u);
    EXPECT_EQ(iPathFinder::HeapCount(), 4u);
    EXPECT_EQ(iPathFinder::HeapKey(1), 40u);
    EXPECT_EQ(iPathFinder::HeapKey(2), 50u);
    EXPECT_EQ(iPathFinder::HeapKey(5), 0u);
    EXPECT_EQ(iPathFinder::HeapRebuild(0), 0u);

    // 1, 5, 5, 9: the last key moves to the root and down to the right-hand 5's slot.
    while (iPathFinder::HeapCount()) iPathFinder::HeapRemoveRoot();
    for (uint32_t key : {1u, 5u, 5u, 9u}) iPathFinder::HeapInsert(key);
    iPathFinder::HeapRemoveRoot();
    EXPECT_EQ(iPathFinder::HeapCount(), 3u);
    EXPECT_EQ(iPathFinder::HeapKey(1), 5u);
    EXPECT_EQ(iPathFinder::HeapKey(2), 5u);
    EXPECT_EQ(iPathFinder::HeapKey(3), 9u);

    // Removing keys yields them in order.
    while (iPathFinder::HeapCount()) iPathFinder::HeapRemoveRoot();
    for (uint32_t key : {7u, 3u, 9u, 1u, 8u, 2u}) iPathFinder::HeapInsert(key);
    std::vector<uint32_t> out;
    while (iPathFinder::HeapCount()) {
        out.push_back(iPathFinder::HeapKey(1));
        iPathFinder::HeapRemoveRoot();
    }
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 2, 3, 7, 8, 9}));
    iPathFinder::HeapRemoveRoot();  // an empty list stays empty
    EXPECT_EQ(iPathFinder::HeapCount(), 0u);
}

TEST_F(PathFinderTest, AFullOpenListPutsANewKeyInTheLastSlot) {
    const auto map = PassMapFromText({"5"});
    iPathFinder finder(map.View());
    for (uint32_t key = 1; key <= iPathFinder::MAX_OPEN_KEYS; ++key) EXPECT_EQ(iPathFinder::HeapInsert(key), key);
    EXPECT_EQ(iPathFinder::HeapCount(), 1023u);
    // The 1024th key replaces key 1023 in the last slot; a small one then climbs to the root.
    EXPECT_EQ(iPathFinder::HeapInsert(5000), 1023u);
    EXPECT_EQ(iPathFinder::HeapCount(), 1023u);
    EXPECT_EQ(iPathFinder::HeapKey(1023), 5000u);
    EXPECT_EQ(iPathFinder::HeapInsert(0x10000), 1023u);
    EXPECT_EQ(iPathFinder::HeapKey(1023), 0x10000u);
    EXPECT_EQ(iPathFinder::HeapInsert(0), 1u);
    EXPECT_EQ(iPathFinder::HeapKey(1), 0u);
    EXPECT_EQ(iPathFinder::HeapCount(), 1023u);
}

TEST_F(PathFinderTest, WithoutBuffersTheOpenListDoesNothing) {
    EXPECT_EQ(iPathFinder::MaxNodesNum(), 0u);
    EXPECT_EQ(iPathFinder::HeapInsert(5), 0u);
    EXPECT_EQ(iPathFinder::HeapRebuild(1), 0u);
    iPathFinder::HeapRemoveRoot();
    EXPECT_EQ(iPathFinder::HeapCount(), 0u);
    EXPECT_EQ(iPathFinder::HeapKey(1), 0u);
    {
        const auto map = PassMapFromText({"5"});
        iPathFinder finder(map.View());
        EXPECT_EQ(iPathFinder::MaxNodesNum(), 1024u);
    }
    // The buffers outlive the finder until they are purged.
    EXPECT_EQ(iPathFinder::MaxNodesNum(), 1024u);
    EXPECT_EQ(iPathFinder::HeapInsert(5), 1u);
    iPathFinder::Purge();
    EXPECT_EQ(iPathFinder::MaxNodesNum(), 0u);
    EXPECT_EQ(iPathFinder::HeapCount(), 0u);
}

// A band of cells whose estimates lie within 110 of each other, the rest hidden. It is a
// checkerboard of free cells, all expanded first in estimate order, and cells of 127 that
// they open and that stay open until the free cells run out: more than 1023 keys at once.
// One dear cell made free, at trick, reaches its dear up-left neighbour diagonally before
// that neighbour's straight neighbours do; by the time one of them offers the cheaper
// arrival, the full open list has lost the key.
TextPassMap BandMap(const iPoint& trick) {
    constexpr int kSide = 96, kRange = 110;
    TextPassMap map(kSide, kSide, -1);
    const int gx = kSide - 1, gy = kSide / 2;
    const int low = Distance(0, gy, gx, gy) - kRange;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int h = Distance(x, y, gx, gy);
            if (h >= low && h <= low + kRange) map.Set(x, y, ((x + y) & 1) ? 127 : 0);
        }
    }
    map.Set(trick.x, trick.y, 0);
    return map;
}

TEST_F(PathFinderTest, BeyondTheOpenListLimitKeysAreLostAndUpdatesMissed) {
    const auto map = BandMap({7, 34});
    const iPoint from{0, 48}, to{95, 48};  // the target is hidden
    LogCapture log;
    EXPECT_EQ(Land(map, from, to).result, -1);
    const iPathFinder::SearchStats traced = iPathFinder::LastStats();
    EXPECT_EQ(traced.largestOpenList, 1023u);
    EXPECT_GT(traced.droppedKeys, 0u);
    EXPECT_GT(traced.missedUpdates, 0u);
    // More than 1023 nodes were alive: the node array doubled once.
    EXPECT_EQ(iPathFinder::MaxNodesNum(), 2048u);
    const auto lines = TraceLines(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "### Nodes array extended to hold up to 2048 elements"), 1);

    // Each missed update scanned the whole open list, slot by slot, in vain.
    EXPECT_EQ(static_cast<uint32_t>(std::count(lines.begin(), lines.end(), "##### rare - node not on the open list\n")),
              traced.missedUpdates);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "##### rare - node not on the open list\n") continue;
        size_t first = i;
        while (first > 0 && lines[first - 1].rfind("##### ", 0) == 0) --first;
        ASSERT_GT(first, 0u);
        EXPECT_EQ(lines[first - 1].rfind("#### looking for node in heap with coords ", 0), 0u) << lines[first - 1];
        const std::string looked = lines[first - 1].substr(lines[first - 1].size() - 5, 4);
        for (size_t k = first; k < i; ++k) {
            char slot[24];
            std::snprintf(slot, sizeof slot, "%03zu", k - first + 1);
            EXPECT_EQ(lines[k].substr(6, lines[k].find(' ', 6) - 6), slot);
            EXPECT_EQ(lines[k].find(looked), std::string::npos) << lines[k];
        }
        EXPECT_GT(i - first, 1000u);
    }

    // The same search untraced takes the same course.
    log.Clear();
    const Route again = Land(map, from, to);
    EXPECT_EQ(again.result, -1);
    const iPathFinder::SearchStats quiet = iPathFinder::LastStats();
    EXPECT_EQ(quiet.opened, traced.opened);
    EXPECT_EQ(quiet.closed, traced.closed);
    EXPECT_EQ(quiet.deleted, traced.deleted);
    EXPECT_EQ(quiet.peak, traced.peak);
    EXPECT_EQ(quiet.droppedKeys, traced.droppedKeys);
    EXPECT_EQ(quiet.missedUpdates, traced.missedUpdates);
}

// ---- Ship routes ------------------------------------------------------------------------------

TEST_F(PathFinderTest, RoutesToAShipEndOnItsCellAtTheWaterCost) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        iPoint hero, ship;
        int result;
        std::vector<Step> steps;
    };
    // The last step, onto the ship, costs the water cost one and a half times.
    const Case cases[] = {
        {"next to the ship, on open water", {"5~"}, {0, 0}, {1, 0}, 1, {{1, 0, 4, 1}}},
        {"next to the ship, on shore", {"5-"}, {0, 0}, {1, 0}, 1, {{1, 0, 4, 1}}},
        {"diagonally next to the ship", {"5~", "55"}, {0, 1}, {1, 0}, 1, {{1, 0, 4, 1}}},
        // Each cell is charged its own value with the factor of the step toward the ship.
        {"along the shore",
         {"55559~"},
         {0, 0},
         {5, 0},
         1,
         {{1, 0, 5, 1}, {2, 0, 5, 1}, {3, 0, 5, 1}, {4, 0, 9, 1}, {5, 0, 4, 1}}},
        // Shore next to the ship is walked at the water cost.
        {"shore next to the ship",
         {"55#~", "55#-", "5555"},
         {0, 0},
         {3, 0},
         1,
         {{1, 1, 7, 1}, {2, 2, 7, 1}, {3, 1, 3, 1}, {3, 0, 4, 1}}},
        {"shore away from the ship is not", {"5-5~"}, {0, 0}, {3, 0}, -1, {}},
        {"no way to the ship", {"5#5~"}, {0, 0}, {3, 0}, -1, {}},
    };
    for (const Case& c : cases) {
        const Route r = Find(PassMapFromText(c.rows), Search::ToShip, c.hero, c.ship);
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.steps, c.steps) << c.what;
        // The hero's cell is never entered, so its entry mask changes nothing.
        const Route closed = Find(PassMapFromText(c.rows), Search::ToShip, c.hero, c.ship, 0, 255);
        EXPECT_EQ(closed.result, c.result) << c.what;
        EXPECT_EQ(closed.steps, c.steps) << c.what;
    }
    // mask2 is the ship's own exit mask in the search's direction: leaving it leftward only.
    const auto map = PassMapFromText({"555", "55~"});
    EXPECT_EQ(Find(map, Search::ToShip, {0, 0}, {2, 1}, 255, 0x80).steps,
              (std::vector<Step>{{1, 1, 5, 1}, {2, 1, 4, 1}}));
    EXPECT_EQ(Find(map, Search::ToShip, {0, 0}, {2, 1}, 255, 0x02).steps,
              (std::vector<Step>{{1, 0, 5, 1}, {2, 0, 5, 1}, {2, 1, 4, 1}}));
    EXPECT_EQ(Find(map, Search::ToShip, {0, 0}, {2, 1}, 255, 0).result, -1);
}

TEST_F(PathFinderTest, RoutesAtSeaSailOpenWaterAndLandOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        iPoint ship, target;
        int result;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a target at sea: all water, no landing",
         {"~~~~~"},
         {0, 0},
         {4, 0},
         1,
         {{1, 0, 3, 1}, {2, 0, 3, 1}, {3, 0, 3, 1}, {4, 0, 4, 1}}},
        // The last water cell, the shore, is where the hero steps off.
        {"a target ashore: one landing",
         {"~~~-55"},
         {0, 0},
         {5, 0},
         1,
         {{1, 0, 3, 1}, {2, 0, 3, 1}, {3, 0, 3, 6}, {4, 0, 5, 1}, {5, 0, 7, 1}}},
        {"landing from open water straight onto land",
         {"~~55"},
         {0, 0},
         {3, 0},
         1,
         {{1, 0, 3, 6}, {2, 0, 5, 1}, {3, 0, 7, 1}}},
        {"the target next to the ship", {"~5"}, {0, 0}, {1, 0}, 1, {{1, 0, 7, 1}}},
        {"ending on land next to the ship: no landing step", {"~55"}, {0, 0}, {2, 0}, 1, {{1, 0, 5, 1}, {2, 0, 7, 1}}},
        {"ships do not sail over shore", {"~~-~~"}, {0, 0}, {4, 0}, -1, {}},
        {"nor over land", {"~~5~~"}, {0, 0}, {4, 0}, -1, {}},
        {"a target behind land", {"~~-5#5"}, {0, 0}, {5, 0}, -1, {}},
    };
    for (const Case& c : cases) {
        const Route r = Find(PassMapFromText(c.rows), Search::ForShip, c.ship, c.target);
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.steps, c.steps) << c.what;
        if (c.result == 1) {
            EXPECT_LE(std::count_if(r.steps.begin(), r.steps.end(), [](const Step& s) { return s.action == 6; }), 1)
                << c.what;
        }
    }
    // The target's exit mask (mask1) holds in the search's direction; the ship's cell is
    // never entered, so its entry mask (mask2) changes nothing.
    const auto sea = PassMapFromText({"~~~", "~~~"});
    EXPECT_EQ(Find(sea, Search::ForShip, {0, 0}, {2, 1}, 0x02, 255).steps,
              (std::vector<Step>{{1, 0, 3, 1}, {2, 0, 3, 1}, {2, 1, 4, 1}}));
    EXPECT_EQ(Find(sea, Search::ForShip, {0, 0}, {2, 1}, 255, 0).steps,
              Find(sea, Search::ForShip, {0, 0}, {2, 1}, 255, 255).steps);
}

TEST_F(PathFinderTest, ShipSearchesTraceTheirPicksWithTwoBlanks) {
    LogCapture log;
    EXPECT_EQ(Find(PassMapFromText({"~~-5"}), Search::ForShip, {0, 0}, {3, 0}).result, 1);
    const auto lines = TraceLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "# routing from 0,0 to 3,0\n");
    EXPECT_EQ(lines[1], "# picked up node #15 @  3,0\n");
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - 4, lines.end()),
        (std::vector<std::string>{"# packing route from 0,0 to 3,0\n", "### adding point 1,0 cost 3, dir 3\n",
                                  "### adding point 2,0 cost 3, dir 3\n", "### adding point 3,0 cost 7, dir 4\n"}));
}

// ---- Bad input and the buffers ---------------------------------------------------------------

TEST_F(PathFinderTest, BadMapsAndCellsOutsideTheMapFailWithAWarning) {
    const std::vector<signed char> cells(257 * 2, 5);
    struct Case {
        const char* what;
        PassMapView map;
        iPoint from, to;
        std::string warning;
    };
    const std::string unusable = "path finder: a pass map of ";
    const Case cases[] = {
        {"wider than packed points reach",
         PassMapView(257, 2, cells.data()),
         {0, 0},
         {1, 0},
         "path finder: a pass map of 257x2 cells cannot be searched (1 to 256 cells a side)"},
        {"empty",
         PassMapView(0, 0, cells.data()),
         {0, 0},
         {0, 0},
         "path finder: a pass map of 0x0 cells cannot be searched (1 to 256 cells a side)"},
        {"no values",
         PassMapView(2, 2, nullptr),
         {0, 0},
         {1, 0},
         "path finder: a pass map of 2x2 cells cannot be searched (1 to 256 cells a side)"},
        {"start left of the map",
         PassMapView(4, 2, cells.data()),
         {-1, 0},
         {1, 0},
         "path finder: route from -1,0 to 1,0 leaves the 4x2 map"},
        {"target below the map",
         PassMapView(4, 2, cells.data()),
         {0, 0},
         {1, 2},
         "path finder: route from 0,0 to 1,2 leaves the 4x2 map"},
        {"target far outside",
         PassMapView(4, 2, cells.data()),
         {0, 0},
         {300, 1},
         "path finder: route from 0,0 to 300,1 leaves the 4x2 map"},
    };
    for (const Case& c : cases) {
        for (Search kind : {Search::Land, Search::ToShip, Search::ForShip}) {
            LogCapture log;
            iPathFinder finder(c.map);
            iPath path(c.from);
            int result = 0;
            switch (kind) {
                case Search::Land:
                    result = finder.FindPath(c.from, c.to, path, 255, 255, false);
                    break;
                case Search::ToShip:
                    result = finder.FindPathToShip(c.from, c.to, path, 255, 255);
                    break;
                case Search::ForShip:
                    result = finder.FindPathForShip(c.from, c.to, path, 255, 255);
                    break;
            }
            EXPECT_EQ(result, -1) << c.what;
            EXPECT_TRUE(path.IsEmpty()) << c.what;
            const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
            ASSERT_FALSE(warnings.empty()) << c.what;
            EXPECT_EQ(warnings.front().message, c.warning) << c.what;
            EXPECT_EQ(log.Count(logkit::LEVEL_DEBUG, "pathfinding"), 0u) << c.what;
        }
    }
    // A map of exactly 256 a side is fine.
    TextPassMap full(256, 256, 5);
    EXPECT_EQ(Land(full, {0, 0}, {255, 255}).result, 1);
}

// Random maps of land, hidden cells, shore and water, and cheap cells that make updates.
TextPassMap RandomMap(uint32_t seed, int side) {
    TextPassMap map(side, side, 5);
    auto next = [&seed]() {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 16) & 0x7fff);
    };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int r = next() % 20;
            map.Set(x, y, static_cast<signed char>(r < 3 ? -1 : r < 6 ? -128 : r < 8 ? -127 : r < 11 ? r - 8 : r));
        }
    }
    return map;
}

TEST_F(PathFinderTest, TracedAndQuietSearchesAgreeAndEverySearchStartsAfresh) {
    int found = 0;
    size_t updates = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        const TextPassMap map = RandomMap(seed, 14 + static_cast<int>(seed));
        const int side = map.Width();
        const iPoint from{static_cast<int>(seed) % side, 1}, to{side - 2, side - 1 - static_cast<int>(seed) % 5};
        for (Search kind : {Search::Land, Search::ToShip, Search::ForShip}) {
            Route traced;
            iPathFinder::SearchStats tracedStats;
            {
                LogCapture log;
                traced = Find(map, kind, from, to, 0xBF, 0xFD);
                tracedStats = iPathFinder::LastStats();
                updates += log.CountContaining("#### updated - ");
            }
            const Route quiet = Find(map, kind, from, to, 0xBF, 0xFD);
            const iPathFinder::SearchStats quietStats = iPathFinder::LastStats();
            EXPECT_EQ(quiet.result, traced.result) << seed;
            found += quiet.result == 1;
            EXPECT_EQ(quiet.steps, traced.steps) << seed;
            EXPECT_EQ(quietStats.opened, tracedStats.opened) << seed;
            EXPECT_EQ(quietStats.deleted, tracedStats.deleted) << seed;
            EXPECT_EQ(quietStats.heapSize, tracedStats.heapSize) << seed;

            // A second search on one finder does not inherit the first one's cells.
            iPathFinder finder(map.View());
            iPath first(from), second(from);
            const int a = finder.FindPath(from, to, first, 0xBF, 0xFD, false);
            const int b = finder.FindPath(from, to, second, 0xBF, 0xFD, false);
            EXPECT_EQ(a, b) << seed;
            EXPECT_EQ(first.Steps(), second.Steps()) << seed;
        }
    }
    EXPECT_GT(found, 6);
    EXPECT_GT(updates, 10u);
}

// 256 x 256 cells of 1 with the far corner hidden: the search (untraced: a capture would
// take millions of lines) opens every cell and keeps
// up to 64774 nodes alive. Node indices are 16 bits wide and entry 0 is never used, yet
// they cannot run out: every cell is opened at most once and the start node's entry is
// always given back, so at most 65535 nodes live at once.
TEST_F(PathFinderTest, NodeIndicesReachTheirTopWithoutWrapping) {
    TextPassMap map(256, 256, 1);
    map.Set(255, 255, -1);
    {
        iPathFinder finder(map.View());
        iPath path;
        EXPECT_EQ(finder.FindPath({0, 0}, {255, 255}, path, 255, 255, false), -1);
    }
    EXPECT_EQ(iPathFinder::MaxNodesNum(), 65536u);
    EXPECT_GT(iPathFinder::LastStats().peak, 60000u);
    EXPECT_LE(iPathFinder::LastStats().peak, 65535u);
    EXPECT_EQ(iPathFinder::LastStats().opened, 65535u);
}

// ---- Over the world's own pass map ------------------------------------------------------------

class PathFinderWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        iPathFinder::Purge();
        SURF_MOVE_COST[SURF_WATER] = 6;
        SURF_MOVE_COST[SURF_GRASS] = 7;
    }
    void TearDown() override {
        iPathFinder::Purge();
        ResetGameState();
    }
    testing_support::RecordingGame game;
};

TEST_F(PathFinderWorldTest, ASeaRouteLandsOnTheShoreAndTheLandingTakesTheRestOfTheDay) {
    // Two columns of open water, a column of shore, two of grass.
    ASSERT_TRUE(testing_support::WorldBuilder({"wwwggg", "wwwggg", "wwwggg", "wwwggg"}).Build(game.World()));
    game.World().InitPassMap();
    const iMapT<signed char>& pass = game.World().PassMap();
    ASSERT_EQ(pass.GetAt(2, 1), -127);

    iPathFinder finder(pass);
    iPath path({0, 1});
    ASSERT_EQ(finder.FindPathForShip({0, 1}, {4, 1}, path, 255, 255), 1);
    EXPECT_EQ(path.Steps(), (std::vector<Step>{{1, 1, 6, 1}, {2, 1, 6, 6}, {3, 1, 7, 1}, {4, 1, 10, 1}}));

    // The first step is on open water, not shore: it alone must be paid for.
    EXPECT_EQ(path.GetStepCostTillValid(pass), 6);
    path.ProcessShipOperations(15, pass);
    EXPECT_EQ(path.Steps()[2].cost, 3);
    EXPECT_EQ(path.Steps()[3].cost, 10);
}

}  // namespace
