/*
 * Checks the route object of the world map: a start point plus an ordered list of steps, each with
 * a position, a cost and an action. The tests build a path from either end, consume it from the
 * front, and let the map's terrain decide how costs are summed or rewritten. Small text maps
 * supply that terrain, one string per row, so a step's x picks the character and its y the string.
 * Expected values are whole step lists, cost lists or log lines, so a change to a neighbouring
 * step shows up too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/PassMapText.h"
#include "world/Path.h"

namespace {

using testing_support::LogCapture;
using testing_support::PassMapFromText;
using Step = iPath::iStep;

iPath PathOf(const iPoint& start, const std::vector<Step>& steps) {
    iPath path(start);
    for (const Step& s : steps) path.AppendStep(s);
    return path;
}

std::vector<int> Costs(const iPath& path) {
    std::vector<int> out;
    for (const Step& s : path.Steps()) out.push_back(s.cost);
    return out;
}

TEST(Path, AddMoveToPointPutsEachStepInFront) {
    iPath path({0, 0});
    path.AddMoveToPoint({3, 0}, 30, false);
    EXPECT_EQ(path.Steps(), (std::vector<Step>{{3, 0, 30, PATH_ACT_MOVE}}));
    // The flag turns the step's action into PATH_ACT_LEAVE_SHIP; with false it is PATH_ACT_MOVE.
    // Steps arrive from the goal backwards, so the newest one must end up first.
    path.AddMoveToPoint({2, 0}, 20, true);
    path.AddMoveToPoint({1, 0}, 10, false);
    EXPECT_EQ(
        path.Steps(),
        (std::vector<Step>{{1, 0, 10, PATH_ACT_MOVE}, {2, 0, 20, PATH_ACT_LEAVE_SHIP}, {3, 0, 30, PATH_ACT_MOVE}}));

    // In one go, the same as one at a time from the last.
    iPath bulk({0, 0});
    bulk.AppendStep({4, 0, 40, PATH_ACT_ENTER});
    // The list runs from the last step to the first and is reversed on the way in, while the step
    // appended earlier stays at the end.
    bulk.AddMovesToFront({{3, 0, 30, PATH_ACT_MOVE}, {2, 0, 20, PATH_ACT_LEAVE_SHIP}, {1, 0, 10, PATH_ACT_MOVE}});
    EXPECT_EQ(bulk.Steps(), (std::vector<Step>{{1, 0, 10, PATH_ACT_MOVE},
                                               {2, 0, 20, PATH_ACT_LEAVE_SHIP},
                                               {3, 0, 30, PATH_ACT_MOVE},
                                               {4, 0, 40, PATH_ACT_ENTER}}));
}

TEST(Path, PopFirstStepMovesTheStart) {
    iPath path = PathOf({0, 0}, {{1, 1, 3, PATH_ACT_MOVE}, {2, 1, 2, PATH_ACT_ATTACK}});
    path.PopFirstStep();
    EXPECT_EQ(path.Start(), iPoint(1, 1));
    EXPECT_EQ(path.Steps(), (std::vector<Step>{{2, 1, 2, PATH_ACT_ATTACK}}));
    path.PopFirstStep();
    // One pop more than there are steps: it must leave the empty path as it is, with the start
    // still on the last step taken.
    path.PopFirstStep();
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(path.Start(), iPoint(2, 1));
    path.Reset({5, 5});
    EXPECT_EQ(path.Start(), iPoint(5, 5));
}

// The world's row 0: shore, shore, land 5, shore, water.
TEST(Path, StepCostTillValidCoversTheShoreStretch) {
    const auto world = PassMapFromText({"--5-~", "55555"});
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int expected;
    };
    // The sum runs through shore steps up to and including the first step that is not shore, then
    // stops: 10 + 10 + 7 = 27, with the 99 left out. The start's terrain plays no part.
    const Case cases[] = {
        {"no steps", {}, 0},
        {"shore, shore, then land", {{0, 0, 10, 1}, {1, 0, 10, 1}, {2, 0, 7, 1}, {3, 0, 99, 1}}, 27},
        {"a first step on land alone", {{2, 0, 7, 1}, {3, 0, 5, 1}}, 7},
        {"a first step on water alone", {{4, 0, 6, 1}, {3, 0, 5, 1}}, 6},
        {"all on shore", {{0, 0, 4, 1}, {1, 0, 5, 1}, {3, 0, 6, 1}}, 15},
        {"a step off the map is not shore", {{0, 0, 4, 1}, {-1, 0, 5, 1}, {1, 0, 6, 1}}, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathOf({0, 1}, c.steps).GetStepCostTillValid(world.View()), c.expected) << c.what;
    }
}

TEST(Path, ProcessShipOperationsChargesBoardingAndLandingTheRestOfTheDay) {
    // Row 0 land, row 1 shore, row 2 open water.
    const auto world = PassMapFromText({"5555", "----", "~~~~"});
    const std::vector<Step> boarding = {{0, 0, 3, 1}, {1, 0, 4, 1}, {1, 1, 5, PATH_ACT_BOARD}};
    const std::vector<Step> landing = {{0, 2, 4, 1}, {1, 1, 6, PATH_ACT_LEAVE_SHIP}, {1, 0, 9, 1}, {2, 0, 9, 1}};
    struct Case {
        const char* what;
        const std::vector<Step>& steps;
        int movePoints;
        std::vector<int> costs;
    };
    // The special step costs what is left after the steps before it, at least 1: boarding with 10
    // points gives 10 - 3 - 4 = 3. Landing charges the first land step after leaving the ship, 20
    // - 4 - 6 = 10, not the leaving itself. Once earlier steps exceed the points, the old cost
    // stays.
    const Case cases[] = {
        {"boarding with points left", boarding, 10, {3, 4, 3}},
        {"boarding with none left costs 1", boarding, 7, {3, 4, 1}},
        {"boarding beyond today", boarding, 6, {3, 4, 5}},
        {"landing: the first land step", landing, 20, {4, 6, 10, 9}},
        {"landing with none left", landing, 10, {4, 6, 1, 9}},
        {"landing beyond today", landing, 9, {4, 6, 9, 9}},
    };
    for (const Case& c : cases) {
        iPath path = PathOf({0, 3}, c.steps);
        path.ProcessShipOperations(c.movePoints, world.View());
        EXPECT_EQ(Costs(path), c.costs) << c.what;
    }

    // A first step that boards takes what there is; a path without special steps is left.
    iPath board = PathOf({0, 0}, {{0, 1, 9, PATH_ACT_BOARD}});
    board.ProcessShipOperations(4, world.View());
    EXPECT_EQ(Costs(board), std::vector<int>{4});
    iPath walk = PathOf({0, 0}, {{1, 0, 3, 1}, {2, 0, 3, 1}});
    walk.ProcessShipOperations(100, world.View());
    EXPECT_EQ(Costs(walk), (std::vector<int>{3, 3}));
    // Land before the leave-the-ship step is ordinary.
    iPath late = PathOf({0, 0}, {{1, 0, 3, 1}, {1, 1, 2, PATH_ACT_LEAVE_SHIP}, {1, 2, 5, 1}, {2, 0, 8, 1}});
    // 20 - 3 - 2 - 5 leaves 10 for the landing at (2,0); the step at (1,2) is water and keeps its
    // 5.
    late.ProcessShipOperations(20, world.View());
    EXPECT_EQ(Costs(late), (std::vector<int>{3, 2, 5, 10}));
}

TEST(Path, DirectionsFromTheSignsOfTheMove) {
    // The numbers run round the eight neighbours from (-1,-1); no move at all gives 0 as well, so
    // 0 alone doesn't prove a diagonal.
    const int expected[3][3] = {{0, 7, 6}, {1, 0, 5}, {2, 3, 4}};  // [dx + 1][dy + 1]
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(iPath::DirectionOf(dx, dy), expected[dx + 1][dy + 1]) << dx << dy;
    EXPECT_EQ(iPath::DirectionOf(-5, 9), 6);

    EXPECT_EQ(iPath({4, 4}).GetAngle(), 0);
    // The angle is taken from the start to the first step: (4,4) to (5,3) is dx 1, dy -1, hence 2.
    // Later steps don't count.
    EXPECT_EQ(PathOf({4, 4}, {{5, 3, 1, 1}}).GetAngle(), 2);
    EXPECT_EQ(PathOf({4, 4}, {{4, 5, 1, 1}, {3, 5, 1, 1}}).GetAngle(), 5);
}

TEST(Path, DumpPathListsEveryStepWithTheDirectionToTheNext) {
    LogCapture log;
    PathOf({0, 0}, {{1, 1, 3, 1}, {2, 1, 2, 6}, {2, 2, 9, 4}}).DumpPath();
    PathOf({0, 0}, {{7, 8, 5, 2}}).DumpPath();
    std::vector<std::string> lines;
    for (const auto& r : log.Find(logkit::LEVEL_DEBUG, "pathfinding")) lines.push_back(r.message);
    // The number after A is the direction to the following step, 3 for (1,1) to (2,1), and -1 on
    // the last step, which has none.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "--- Step (1,1) : 3 [1] A3\n",
                         "--- Step (2,1) : 2 [6] A5\n",
                         "--- Step (2,2) : 9 [4] A-1\n",
                         "End of Dumping path.\n",
                         "--- Step (7,8) : 5 [2] A-1\n",
                         "End of Dumping path.\n",
                     }));
    // Proves that the dump logs nothing at another level or under another channel.
    EXPECT_EQ(log.Records().size(), lines.size());
}

}  // namespace
