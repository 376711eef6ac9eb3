// The target scanner's map work: how SelectTarget weighs exploration points (over water,
// on roads, under objects), the dig site and objects against one another, how ties
// fall, LookAround's score, MakePath's routes through teleports and past the objects a
// route touches, and the order the visible objects are visited in.
#include "ai/TargetScanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AiTestBed.h"
#include "ai/VisibleObjects.h"
#include "world/Path.h"

namespace {

using testing_support::AddTestPathEl;
using testing_support::AiTestBed;
using testing_support::WorldBuilder;

class TargetScannerTest : public AiTestBed {
protected:
    // The computer's hero at the cell with ten creatures of power 10.
    iHero* Scout(const iPoint& at) {
        iHero* hero = HeroWith(computer, at, kPower10, 10);
        World().InitPassMap();
        return hero;
    }
    iTargetScanner Scanner(iHero* hero) { return iTargetScanner(hero, Ai()->DangerMap()); }
    static std::vector<uint32_t> Points(const std::vector<iPoint>& cells) {
        std::vector<uint32_t> out;
        for (const iPoint& cell : cells) out.push_back(iTargetScanner::PackPoint(cell));
        return out;
    }
    // SelectTarget over the points alone, without objects.
    iPoint Select(iHero* hero, const std::vector<iPoint>& cells, bool& sea, int32_t& cost,
                  const iVisObjects& objects = {}) {
        iTargetScanner scanner = Scanner(hero);
        return scanner.SelectTarget(objects, Points(cells), 10000, 0, cost, sea);
    }
};

TEST_F(TargetScannerTest, PointsArePackedWithSignedCoordinates) {
    for (const iPoint& cell : {iPoint(0, 0), iPoint(255, 3), iPoint(-16, -16), iPoint(7, -1)})
        EXPECT_EQ(iTargetScanner::UnpackPoint(iTargetScanner::PackPoint(cell)), cell) << cell.x << "," << cell.y;
}

TEST_F(TargetScannerTest, ExplorationPointsCountTheirCostWithWaterATenthAndRoadsHalf) {
    // Land to x = 5, shore at 6, open sea from 7; a road on (5, 1), rock on (2, 0) and a
    // chest on (1, 2). The hero stands at (0, 1); (7, 1) is 94 away, as the flood gives
    // a cell at sea to the last route on foot that reaches it.
    const uint16_t road = AddTestPathEl(L"road", 0);
    struct Case {
        const char* name;
        std::vector<iPoint> points;
        bool seaAllowed;
        iPoint target;
        int32_t cost;
        bool sea;
    };
    const std::vector<Case> cases = {
        {"the cheapest land point", {{4, 1}, {3, 1}}, false, {3, 1}, 30, false},
        {"a point at sea without a ship is skipped", {{7, 1}, {4, 1}}, false, {4, 1}, 40, false},
        {"a point at sea with a ship counts a tenth", {{4, 1}, {7, 1}}, true, {7, 1}, 94 / 10, true},
        {"a point on the road counts half", {{3, 1}, {5, 1}}, false, {5, 1}, 50 / 2, false},
        {"a point under an object is never chosen", {{1, 2}, {4, 1}}, false, {4, 1}, 40, false},
        {"a point no route reaches is skipped", {{2, 0}, {4, 1}}, false, {4, 1}, 40, false},
        {"nothing to choose leaves the sea flag", {{1, 2}}, true, cInvalidPoint, iTargetScanner::kNoCost, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseWorld(WorldBuilder({"gggggggwww", "gggggggwww", "gggggggwww", "gggggggwww"})
                     .Avatar(5, 1, static_cast<uint16_t>(iCell::kPathElementBase + road))
                     .Avatar(2, 0, rock));
        iHero* hero = Scout({0, 1});
        Item(std::make_unique<iMapItem_Chest>(iPoint(1, 2), 500));
        ASSERT_EQ(Flood({0, 1}, 100).MoveCost(7, 1), 94u);
        bool sea = c.seaAllowed;
        int32_t cost = 0;
        const iPoint target = Select(hero, c.points, sea, cost);
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(cost, c.cost);
        EXPECT_EQ(sea, c.sea);
    }
}

TEST_F(TargetScannerTest, TheDigSiteCountsForMoreTheMoreObelisksAreOpen) {
    struct Case {
        uint16_t opened;
        int32_t cost;
    };
    // The site lies 120 away; ten obelisks on the map.
    const std::vector<Case> cases = {
        {0, iTargetScanner::kNoCost}, {6, 120 / 2}, {7, 120 / 3}, {8, 120 / 4}, {9, 120 / 5}, {10, 120 / 15}};
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(14, 2, 'g'));
        World().SetObeliskCount(10);
        iHero* hero = Scout({0, 0});
        computer->SetOpenedObelisks(c.opened);
        if (c.opened > 0) Ai()->SetUltSeekPoint({12, 0});
        bool sea = false;
        int32_t cost = 0;
        const iPoint target = Select(hero, {}, sea, cost);
        EXPECT_EQ(cost, c.cost) << c.opened;
        EXPECT_EQ(target, c.opened > 0 ? iPoint(12, 0) : cInvalidPoint) << c.opened;
    }
}

TEST_F(TargetScannerTest, TiesKeepObjectsBeforePointsAndTheEarlierObject) {
    // Two chests 40 away to touch (rock at (3, 1) keeps the diagonals off): index 10,
    // as much as the point (1, 1) costs.
    UseWorld(WorldBuilder::Uniform(8, 3, 'g').Avatar(3, 1, rock));
    iHero* hero = Scout({0, 1});
    iMapItem_Chest* upper = Item(std::make_unique<iMapItem_Chest>(iPoint(4, 0), 500));
    iMapItem_Chest* lower = Item(std::make_unique<iMapItem_Chest>(iPoint(4, 2), 500));
    for (const iVisObjects& list : {iVisObjects{upper, lower}, iVisObjects{lower, upper}}) {
        bool sea = false;
        int32_t cost = 0;
        const iPoint target = Select(hero, {{1, 1}}, sea, cost, list);
        EXPECT_EQ(cost, 10);
        EXPECT_EQ(target, list.front()->Pos());
    }
}

TEST_F(TargetScannerTest, TheVisibleObjectsComeByCellThenInTheOrderOfTheWorldsLists) {
    UseWorld(WorldBuilder::Uniform(6, 4, 'g'));
    // Added against the cell order; a hero on a visitable shares its cell.
    iMapItem_Chest* last = Item(std::make_unique<iMapItem_Chest>(iPoint(5, 3), 500));
    iMapItem_Chest* second = Item(std::make_unique<iMapItem_Chest>(iPoint(0, 1), 500));
    iMapGuard* first = Guard({4, 0}, kPower1, 5);
    iVisCnst* visitable = Visitable({2, 2});
    iHero* visitor = HeroWith(human, {2, 2}, kPower1, 1);
    SeeAll();
    EXPECT_EQ(OrderedVisItems(*computer), (iVisObjects{first, second, visitable, visitor, last}));

    // An object gone since the sight was filled is not listed, and not followed.
    World().RemoveMapItem(second);
    EXPECT_EQ(OrderedVisItems(*computer), (iVisObjects{first, visitable, visitor, last}));
}

TEST_F(TargetScannerTest, LookAroundAddsOneOverEachIndexAndOneForAnIndexBelowOne) {
    UseWorld(WorldBuilder::Uniform(10, 10, 'g'));
    // Blue's castle at (1, 1), threatened by Red's weak hero: within today's moves that
    // hero is a danger actor, index 0.
    CastleWith({1, 1}, PID_BLUE, kPower1, 0);
    iHero* enemy = HeroWith(human, {4, 1}, kPower1, 1);
    iHero* hero = Scout({8, 8});
    hero->SetMoves(500);
    iMapItem_Chest* chest = Item(std::make_unique<iMapItem_Chest>(iPoint(1, 3), 500));
    SeeAll();
    Ai()->PrepareDangerMap();
    ASSERT_EQ(Ai()->DangerMap().CastleThreats(), std::vector<iHero*>{enemy});

    iTargetScanner area(hero, Ai()->DangerMap(), Ai(), {1, 2}, 1000);
    iSortArray<iBaseMapObject*> found;
    // Every reachable cost counts 100: the chest's index is 25.
    EXPECT_FLOAT_EQ(area.LookAround({chest}, found), 1.0f / 25);
    ASSERT_EQ(found.Size(), 1u);
    EXPECT_EQ(found.Value(0), chest);
    EXPECT_EQ(found.Key(0), 25);
    EXPECT_FLOAT_EQ(area.LookAround({chest, enemy}, found), 1.0f / 25 + 1.0f);
    ASSERT_EQ(found.Size(), 2u);
    EXPECT_EQ(found.Value(0), enemy) << "ascending index";

    // Nothing acceptable, and the object on the origin is passed over.
    iTargetScanner empty(hero, Ai()->DangerMap(), Ai(), {1, 3}, 1000);
    EXPECT_EQ(empty.LookAround({chest}, found), 0.0f);
    EXPECT_TRUE(found.IsEmpty());
}

// Two stretches of land with rock between: the teleport at (3, 0), entered from the
// south, sends to channel 1, whose exit stands at (6, 0); the chest lies beyond it.
TEST_F(TargetScannerTest, AMoveThroughATeleportEndsAtItsEntrance) {
    const auto build = [&](bool markerExit) {
        UseWorld(WorldBuilder::Uniform(10, 2, 'g')
                     .Avatar(4, 0, rock)
                     .Avatar(5, 0, rock)
                     .Avatar(4, 1, rock)
                     .Avatar(5, 1, rock));
        Teleport({3, 0}, 5, 1);
        if (markerExit)
            Marker({6, 0}, 1);
        else
            Teleport({6, 0}, 1, 0);
        return Item(std::make_unique<iMapItem_Chest>(iPoint(9, 0), 500));
    };
    for (const bool markerExit : {true, false}) {
        SCOPED_TRACE(markerExit ? "a marker exit" : "a teleport exit");
        iMapItem_Chest* chest = build(markerExit);
        iHero* hero = Scout({0, 1});
        computer->UpdatePassMap();
        iTargetScanner scanner = Scanner(hero);
        bool sea = false;
        int32_t cost = 0;
        ASSERT_EQ(scanner.SelectTarget({chest}, {}, 10000, 0, cost, sea), chest->Pos());
        iPath path(hero->Pos());
        EXPECT_EQ(scanner.MakePath(chest->Pos(), path), iPoint(3, 0));
        ASSERT_FALSE(path.IsEmpty());
        EXPECT_EQ(path.Last().Pos(), iPoint(3, 0));
        for (const iPath::iStep& step : path.Steps()) EXPECT_LT(step.x, 4) << "a step beyond the rock";

        // Standing on the entrance, the jump is the move: no steps.
        chest = build(markerExit);
        hero = Scout({3, 0});
        computer->UpdatePassMap();
        iTargetScanner there = Scanner(hero);
        ASSERT_EQ(there.SelectTarget({chest}, {}, 10000, 0, cost, sea), chest->Pos());
        iPath jump(hero->Pos());
        EXPECT_EQ(there.MakePath(chest->Pos(), jump), iPoint(3, 0));
        EXPECT_TRUE(jump.IsEmpty());
    }
}

TEST_F(TargetScannerTest, AMoveStopsAtAnItemOrGuardItsRouteTouches) {
    struct Case {
        const char* name;
        bool guard;
    };
    for (const Case& c : {Case{"an item", false}, Case{"a guard", true}}) {
        SCOPED_TRACE(c.name);
        // A corridor along y = 1, the object in the middle of it.
        WorldBuilder builder = WorldBuilder::Uniform(7, 3, 'g');
        for (int x = 1; x < 7; ++x) builder.Avatar(x, 0, rock).Avatar(x, 2, rock);
        UseWorld(builder);
        iHero* hero = Scout({0, 1});
        if (c.guard)
            Guard({3, 1}, kPower1, 5);
        else
            Item(std::make_unique<iMapItem_Mineral>(iPoint(3, 1), MINERAL_ORE, 5));
        World().InitPassMap();
        computer->UpdatePassMap();
        iTargetScanner scanner = Scanner(hero);
        bool sea = false;
        int32_t cost = 0;
        ASSERT_EQ(scanner.SelectTarget({}, Points({{6, 1}}), 10000, 0, cost, sea), iPoint(6, 1));
        iPath path(hero->Pos());
        EXPECT_EQ(scanner.MakePath({6, 1}, path), iPoint(3, 1));
        ASSERT_EQ(path.StepCount(), 3u);
        EXPECT_EQ(path.Last().Pos(), iPoint(3, 1));
        // Passing through costs the step and the touch's 5.
        EXPECT_EQ(path.Last().cost, 10 + 5);
    }
}

TEST_F(TargetScannerTest, NoRouteLeavesThePathEmpty) {
    WorldBuilder builder = WorldBuilder::Uniform(5, 1, 'g');
    builder.Avatar(2, 0, rock);
    UseWorld(builder);
    iHero* hero = Scout({0, 0});
    computer->UpdatePassMap();
    iTargetScanner scanner = Scanner(hero);
    bool sea = false;
    int32_t cost = 0;
    EXPECT_EQ(scanner.SelectTarget({}, Points({{4, 0}}), 10000, 0, cost, sea), cInvalidPoint);
    iPath path(hero->Pos());
    EXPECT_EQ(scanner.MakePath({4, 0}, path), cInvalidPoint);
    EXPECT_TRUE(path.IsEmpty());
}

}  // namespace
