// The computer's distance map: how the army sees each kind of object, and the flood's
// costs, entrances, touches, sea routes, teleports and its 14-bit cost fields.
#include "ai/DistMapProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/AiTestBed.h"
#include "core/MapDesc.h"

namespace {

using testing_support::AiTestBed;
using testing_support::WorldBuilder;
constexpr uint32_t kNone = iDistMapProcessor::kUnreachable;

class DistMapTest : public AiTestBed {};

// An army of power 300 of Blue, flooding from (0, 0) of a 5 x 5 map with one object at
// (2, 2) (the moving army's own cases flood from there).
TEST_F(DistMapTest, EachObjectBlocksOrLetsThroughAsTheArmySeesIt) {
    struct Case {
        const char* name;
        std::function<void()> place;
        signed char pass;
        uint8_t mask;
        uint8_t kind;
        iPoint origin{0, 0};
    };
    const iPoint at(2, 2);
    const std::vector<Case> cases = {
        {"own castle, whatever its garrison", [&] { CastleWith(at, PID_BLUE, kPower100, 50); }, 5, 0x28, 0},
        {"foreign castle as strong as the army", [&] { CastleWith(at, PID_RED, kPower100, 3); }, 5, 0x28, 0},
        {"foreign castle one creature stronger", [&] { CastleWith(at, PID_RED, kPower100, 4); }, -1, 0x28, 0},
        {"neutral castle without a garrison", [&] { CastleWith(at, PID_NEUTRAL, kPower1, 0); }, 5, 0x28, 0},
        {"own ownerable, whatever its guard",
         [&] {
             iOwnCnst* cnst = Ownerable(at);
             cnst->SetOwner(PID_BLUE);
             cnst->AddGroupToArmy(kPower100, 9);
         },
         5, 0x38, 0},
        {"neutral ownerable guarded too strongly", [&] { Ownerable(at)->AddGroupToArmy(kPower100, 4); }, -1, 0x38, 0},
        {"visitable of a beatable guard", [&] { Visitable(at)->AddGroupToArmy(kPower10, 30); }, 5, 0x38, 0},
        {"visitable guarded too strongly", [&] { Visitable(at)->AddGroupToArmy(kPower10, 31); }, -1, 0x38, 0},
        {"unguarded mineral pile", [&] { Item(std::make_unique<iMapItem_Mineral>(at, MINERAL_ORE, 5)); }, 10, 0xFF, 1},
        {"chest guarded too strongly",
         [&] { Item(std::make_unique<iMapItem_Chest>(at, 500))->AddGroupToArmy(kPower100, 4); }, -1, 0xFF, 0},
        {"key guard without the key", [&] { Item(std::make_unique<iMapItem_KeyGuard>(at, 2)); }, -1, 0xFF, 0},
        {"key guard with the key",
         [&] {
             Item(std::make_unique<iMapItem_KeyGuard>(at, 2));
             computer->AddKey(2);
         },
         10, 0xFF, 1},
        {"wandering guard as strong as the army", [&] { Guard(at, kPower100, 3); }, 10, 0xFF, 1},
        {"wandering guard one creature stronger", [&] { Guard(at, kPower100, 4); }, -1, 0xFF, 0},
        {"free ship", [&] { Ship(at); }, -1, 0xFF, 0},
        {"friendly hero in the open", [&] { HeroWith(computer, at, kPower100, 9); }, 5, 0xFF, 2},
        {"weaker foreign hero", [&] { HeroWith(human, at, kPower100, 3); }, 10, 0xFF, 1},
        {"stronger foreign hero", [&] { HeroWith(human, at, kPower100, 4); }, -1, 0xFF, 0},
        {"the army itself in the open", [&] { HeroWith(computer, at, kPower100, 3); }, -1, 0xFF, 0, at},
        {"friendly hero in a castle",
         [&] {
             CastleWith(at, PID_BLUE, kPower1, 0);
             HeroWith(computer, at, kPower100, 1);
         },
         5, 0x28, 2},
        {"stronger foreign hero in a castle",
         [&] {
             CastleWith(at, PID_RED, kPower1, 0);
             HeroWith(human, at, kPower100, 4);
         },
         -1, 0x28, 0},
        {"weaker foreign hero on a visitable",
         [&] {
             Visitable(at);
             HeroWith(human, at, kPower10, 1);
         },
         5, 0x38, 1},
        {"the army itself in its castle",
         [&] {
             CastleWith(at, PID_BLUE, kPower1, 0);
             HeroWith(computer, at, kPower100, 3);
         },
         5, 0x28, 0, at},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(5, 5, 'g'));
        c.place();
        const iDistMapProcessor& map = Flood(c.origin, 300);
        EXPECT_EQ(map.PassValue(2, 2), c.pass) << c.name;
        EXPECT_EQ(map.MoveMask(2, 2), c.mask) << c.name;
        EXPECT_EQ(map.ObjectKind(2, 2), c.kind) << c.name;
        EXPECT_EQ(map.TeleportChannel(2, 2), 0) << c.name;
        EXPECT_EQ(map.PassValue(1, 1), 10) << c.name;
    }
}

TEST_F(DistMapTest, PathfindingLowersRoughLandTowardsDirtOnly) {
    SURF_MOVE_COST[SURF_SWAMP] = 20;
    struct Case {
        int32_t bonus;
        signed char swamp, grass, water;
    };
    const std::vector<Case> cases = {
        {0, 20, 10, -128}, {50, 15, 10, -128}, {25, 18, 10, -128}, {150, 10, 10, -128}, {-40, 20, 10, -128}};
    for (const Case& c : cases) {
        // Swamp, swamp, grass (the cheaper corner counts), shore, water.
        UseWorld(WorldBuilder({"pppgww", "pppgww"}));
        Item(std::make_unique<iMapItem_Mineral>(iPoint(1, 0), MINERAL_ORE, 5));
        const iDistMapProcessor& map = Flood({0, 0}, 100, false, 10000, PID_BLUE, c.bonus);
        EXPECT_EQ(map.PassValue(0, 0), c.swamp) << c.bonus;
        EXPECT_EQ(map.PassValue(1, 0), c.swamp) << "a passable item keeps the cell's cost, bonus " << c.bonus;
        EXPECT_EQ(map.PassValue(2, 0), c.grass) << c.bonus;
        EXPECT_EQ(map.PassValue(3, 0), -127) << c.bonus;
        EXPECT_EQ(map.PassValue(4, 0), c.water) << c.bonus;
    }
}

// A 3 x 3 field of rock but for the construction in the middle and the army's cell.
TEST_F(DistMapTest, ConstructionsAreEnteredFromTheirEastOrSouthAndOwnerablesAlsoFromTheSouthEast) {
    struct Case {
        const char* kind;
        iPoint origin;
        uint32_t moveCost;
    };
    const std::vector<Case> cases = {
        {"castle", {2, 1}, 5},        {"castle", {1, 2}, 5},     {"castle", {0, 1}, kNone},
        {"castle", {1, 0}, kNone},    {"castle", {2, 2}, kNone}, {"castle", {0, 0}, kNone},
        {"ownerable", {2, 2}, 7},     {"ownerable", {2, 1}, 5},  {"ownerable", {0, 1}, kNone},
        {"ownerable", {2, 0}, kNone}, {"visitable", {2, 2}, 7},  {"visitable", {0, 2}, kNone},
    };
    for (const Case& c : cases) {
        WorldBuilder builder = WorldBuilder::Uniform(3, 3, 'g');
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (!(iPoint(x, y) == c.origin) && !(x == 1 && y == 1)) builder.Avatar(x, y, rock);
        UseWorld(builder);
        const std::string kind = c.kind;
        if (kind == "castle") CastleWith({1, 1}, PID_BLUE, kPower1, 0);
        if (kind == "ownerable") Ownerable({1, 1});
        if (kind == "visitable") Visitable({1, 1});
        const iDistMapProcessor& map = Flood(c.origin, 100);
        EXPECT_EQ(map.MoveCost(1, 1), c.moveCost) << c.kind << " from " << c.origin.x << "," << c.origin.y;
    }
}

TEST_F(DistMapTest, ACastleIsLeftOnlyEastOrSouth) {
    UseWorld(WorldBuilder::Uniform(3, 3, 'g'));
    CastleWith({1, 1}, PID_BLUE, kPower1, 0);
    const iDistMapProcessor& map = Flood({1, 1}, 100);
    EXPECT_EQ(map.MoveCost(2, 1), 10u);
    EXPECT_EQ(map.Direction(2, 1), 7) << "back west, into the castle";
    EXPECT_EQ(map.MoveCost(1, 2), 10u);
    EXPECT_EQ(map.Direction(1, 2), 1) << "back north";
    // The other neighbours are walked round to.
    EXPECT_EQ(map.MoveCost(2, 2), 20u);
    EXPECT_EQ(map.MoveCost(0, 1), 25u);
    EXPECT_EQ(map.MoveCost(1, 0), 25u);
    EXPECT_EQ(map.MoveCost(0, 0), 35u);
}

TEST_F(DistMapTest, ATargetIsTouchedFromItsNeighbourAndPassedForItsCostAndTheTouch) {
    struct Case {
        const char* name;
        iPoint origin;
        bool friendly;
        uint32_t touch, move;
        uint8_t direction;
    };
    const std::vector<Case> cases = {
        {"diagonal touch", {0, 0}, false, 7, 10 + 5 + 7, 0},
        {"straight touch", {0, 1}, false, 5, 10 + 5, 7},
        {"friendly hero diagonally", {0, 0}, true, 7, kNone, 0},
        {"friendly hero straight", {0, 1}, true, 5, kNone, 7},
    };
    for (const Case& c : cases) {
        // Column 0 open, then the target at (1, 1) and the way on through (2, 1) to
        // (3, 1); every other cell is rock, so the way on leads through the target.
        WorldBuilder builder = WorldBuilder::Uniform(4, 3, 'g');
        for (int x = 1; x < 4; ++x) builder.Avatar(x, 0, rock).Avatar(x, 2, rock);
        UseWorld(builder);
        if (c.friendly)
            HeroWith(computer, {1, 1}, kPower1, 1);
        else
            Item(std::make_unique<iMapItem_Mineral>(iPoint(1, 1), MINERAL_ORE, 5));
        const iDistMapProcessor& map = Flood(c.origin, 100);
        EXPECT_EQ(map.TouchCost(1, 1), c.touch) << c.name;
        EXPECT_EQ(map.MoveCost(1, 1), c.move) << c.name;
        EXPECT_EQ(map.Direction(1, 1), c.direction) << c.name;
        EXPECT_EQ(map.ObjectKind(1, 1), c.friendly ? 2 : 1) << c.name;
        EXPECT_EQ(map.MoveCost(3, 1), c.friendly ? kNone : c.move + 10 + 10) << c.name;
    }
}

TEST_F(DistMapTest, AnArmyStartsAboardOnWaterOrShoreAndUnreachedCellsKeepTheirClearedMarks) {
    // Land, shore, open water, and a land cell walled off by rock.
    struct Case {
        const char* name;
        iPoint origin;
        bool inShip;
        bool sea;
    };
    const std::vector<Case> cases = {
        {"on land", {0, 0}, false, false},
        {"on land, in a ship", {0, 0}, true, true},
        {"on a shore cell", {1, 0}, false, true},
        {"on open water", {3, 0}, false, true},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder({"ggwwwggg", "ggwwwggg"}).Avatar(5, 0, rock));
        const iDistMapProcessor& again = Flood(c.origin, 100, c.inShip);
        EXPECT_EQ(again.MoveCost(c.origin.x, c.origin.y), 0u) << c.name;
        EXPECT_EQ(again.Sea(c.origin.x, c.origin.y), c.sea) << c.name;
        EXPECT_EQ(again.Direction(c.origin.x, c.origin.y), iDistMapProcessor::DIR_NONE) << c.name;
        EXPECT_EQ(again.TouchCost(c.origin.x, c.origin.y), kNone) << c.name;
        // Rock, and the land beyond it.
        for (int x : {5, 6}) {
            EXPECT_EQ(again.MoveCost(x, 0), kNone) << c.name;
            EXPECT_EQ(again.TouchCost(x, 0), kNone) << c.name;
            EXPECT_EQ(again.Direction(x, 0), iDistMapProcessor::DIR_NONE) << c.name;
            EXPECT_TRUE(again.Sea(x, 0)) << c.name;
            EXPECT_EQ(again.Mark(x, 0).word, 0xFFFFFFFFu) << c.name;
        }
    }
}

// Land, shore, three water cells, shore, land: on foot the army walks into the sea (the
// route then needs a ship) and sails on within the limit; on land it goes any distance.
TEST_F(DistMapTest, TheLimitBoundsRoutesOverWaterButNotOnFoot) {
    struct Case {
        int32_t limit;
        std::vector<uint32_t> costs;
        std::vector<bool> sea;
    };
    const std::vector<Case> cases = {
        {10000, {0, 15, 30, 45, 60, 75, 85}, {false, false, true, true, true, true, true}},
        {50, {0, 15, 30, 45, kNone, kNone, kNone}, {false, false, true, true, true, true, true}},
        {0, {0, 15, 30, kNone, kNone, kNone, kNone}, {false, false, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder({"ggwwwwgg", "ggwwwwgg"}));
        const iDistMapProcessor& map = Flood({0, 0}, 100, false, c.limit);
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(map.MoveCost(x, 0), c.costs[x]) << "limit " << c.limit << ", cell " << x;
            EXPECT_EQ(map.Sea(x, 0), c.sea[x]) << "limit " << c.limit << ", cell " << x;
        }
    }
    // A long way on foot is not cut by the limit.
    UseWorld(WorldBuilder::Uniform(6, 1, 'g'));
    EXPECT_EQ(Flood({0, 0}, 100, false, 0).MoveCost(5, 0), 50u);
    EXPECT_EQ(Flood({0, 0}, 100, true, 20).MoveCost(5, 0), kNone);
}

TEST_F(DistMapTest, ACellReachedOverWaterIsTakenByTheFirstRouteOnFootEvenADearerOne) {
    // A bay: rows 1 and 2 hold shore and water between land at both ends. The far land
    // cell (6, 2) is reached by sea for 80; with row 0 open, the walk round the bay
    // reaches (6, 1) for 75 and from there (6, 2) for 85, and takes it.
    const std::vector<std::string> bay = {"ggggggggg", "ggggggggg", "gggwwwggg", "gggwwwggg"};
    WorldBuilder closed(bay);
    for (int x = 0; x < 8; ++x) closed.Avatar(x, 0, rock);
    UseWorld(closed);
    const iDistMapProcessor& bySea = Flood({0, 2}, 100);
    EXPECT_EQ(bySea.MoveCost(6, 2), 80u);
    EXPECT_TRUE(bySea.Sea(6, 2));
    EXPECT_EQ(bySea.Direction(6, 2), 7) << "back west, over the water";

    UseWorld(WorldBuilder(bay));
    const iDistMapProcessor& map = Flood({0, 2}, 100);
    EXPECT_EQ(map.MoveCost(6, 1), 75u);
    EXPECT_FALSE(map.Sea(6, 1));
    EXPECT_EQ(map.MoveCost(6, 2), 85u);
    EXPECT_FALSE(map.Sea(6, 2));
    EXPECT_EQ(map.Direction(6, 2), 1) << "back north, the way it walked";
}

// One open row between rock: the teleport entrance (0, 1) to channel 1, the army at
// (1, 1), then (2, 1) costing 6 to enter and the channel's exit (3, 1) costing 1.
TEST_F(DistMapTest, ATeleportExitCostsFiveMoreThanTheEntranceAndKeepsThatCost) {
    WorldBuilder builder = WorldBuilder::Uniform(4, 3, 'g');
    for (int x = 0; x < 4; ++x) builder.Avatar(x, 0, rock).Avatar(x, 2, rock);
    builder.Avatar(2, 1, CostAvatar(6)).Avatar(3, 1, CostAvatar(1));
    UseWorld(builder);
    Teleport({0, 1}, 9, 1);
    Marker({3, 1}, 1);
    const iDistMapProcessor& map = Flood({1, 1}, 100);
    EXPECT_EQ(map.TeleportChannel(0, 1), 1);
    EXPECT_EQ(map.MoveCost(0, 1), 5u);
    EXPECT_EQ(map.MoveCost(2, 1), 6u);
    EXPECT_EQ(map.MoveCost(3, 1), 10u) << "the walk would give 7, yet the jump's cost stays";
    EXPECT_EQ(map.TouchCost(3, 1), 10u);
    EXPECT_EQ(map.Direction(3, 1), iDistMapProcessor::DIR_TELEPORT);

    // Without the teleport's channel the walk's cost stands.
    UseWorld(builder);
    Teleport({0, 1}, 9, 0);
    Marker({3, 1}, 1);
    const iDistMapProcessor& walk = Flood({1, 1}, 100);
    EXPECT_EQ(walk.TeleportChannel(0, 1), 0);
    EXPECT_EQ(walk.MoveCost(3, 1), 7u);
    EXPECT_EQ(walk.Direction(3, 1), 7);
}

TEST_F(DistMapTest, AHeroOnATeleportExitDecidesWhetherTheTeleportLeadsOn) {
    struct Case {
        const char* name;
        std::function<void()> occupy;
        iPoint origin;
        uint8_t channel;
        signed char pass;
    };
    const iPoint exit(4, 4);
    const iPoint away(0, 4);
    const std::vector<Case> cases = {
        {"a free exit", [] {}, away, 3, 5},
        {"the army itself on the exit", [&] { HeroWith(computer, exit, kPower100, 1); }, exit, 3, 5},
        {"a friend on the exit", [&] { HeroWith(computer, exit, kPower100, 1); }, away, 0, 5},
        {"a weaker foreign hero on the exit", [&] { HeroWith(human, exit, kPower100, 1); }, away, 3, 5},
        {"a stronger foreign hero on the exit", [&] { HeroWith(human, exit, kPower100, 2); }, away, 0, -1},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(5, 5, 'g'));
        Teleport({1, 1}, 0, 3);
        Marker(exit, 3);
        c.occupy();
        const iDistMapProcessor& map = Flood(c.origin, 100);
        EXPECT_EQ(map.TeleportChannel(1, 1), c.channel) << c.name;
        EXPECT_EQ(map.PassValue(1, 1), c.pass) << c.name;
    }
}

TEST_F(DistMapTest, AHeroStandingOnATeleportKeepsItsChannel) {
    UseWorld(WorldBuilder::Uniform(5, 5, 'g'));
    Teleport({1, 1}, 0, 3);
    Marker({4, 4}, 3);
    HeroWith(human, {1, 1}, kPower10, 1);
    const iDistMapProcessor& map = Flood({3, 3}, 100);
    EXPECT_EQ(map.TeleportChannel(1, 1), 3);
    EXPECT_EQ(map.ObjectKind(1, 1), 1) << "a weaker foreign hero to touch";
    EXPECT_EQ(map.PassValue(1, 1), 5);
    EXPECT_EQ(map.MoveMask(1, 1), 0x38);
}

// A corridor of cells costing 127 each: cell k costs 127 k, and from cell 129 on that no
// longer fits the 14-bit field (16383 is the unreachable mark).
TEST_F(DistMapTest, ARouteWhoseCostWouldReachTheUnreachableMarkIsNotWritten) {
    SURF_MOVE_COST[SURF_GRASS] = 127;
    UseWorld(WorldBuilder::Uniform(140, 1, 'g'));
    for (int32_t limit : {10000, 0x7FFFFFFF}) {
        const iDistMapProcessor& map = Flood({0, 0}, 100, false, limit);
        EXPECT_EQ(map.MoveCost(128, 0), 16256u);
        EXPECT_EQ(map.Direction(128, 0), 7);
        EXPECT_FALSE(map.Sea(128, 0));
        for (int x : {129, 130, 139}) {
            EXPECT_EQ(map.Mark(x, 0).word, 0xFFFFFFFFu) << "cell " << x << ", limit " << limit;
            EXPECT_TRUE(map.Sea(x, 0)) << "cell " << x;
        }
    }
}

TEST_F(DistMapTest, AFloodAtADifferentWorldSizeTakesTheWorldsSize) {
    UseWorld(WorldBuilder::Uniform(3, 2, 'g'));
    iDistMapProcessor map(iSize(1, 1));
    map.MakeDistMap({0, 0}, 100, 0, false, PID_BLUE, 100);
    EXPECT_EQ(map.Width(), 3);
    EXPECT_EQ(map.Height(), 2);
    EXPECT_EQ(map.MoveCost(2, 1), 25u);
    // An origin off the map reaches nothing.
    map.MakeDistMap({7, 7}, 100, 0, false, PID_BLUE, 100);
    EXPECT_EQ(map.MoveCost(0, 0), kNone);
}

// A flood the limit cut nothing of gives the marks of every higher limit; one it cut
// says so. Land on the left walled off from the strait by rock on its shore, land on the
// right; a chest on the left, a teleport there that sends to a marker on the right.
TEST_F(DistMapTest, AFloodTellsWhetherItsLimitLeftARouteOut) {
    struct Case {
        const char* name;
        bool chest;
        bool teleport;
        bool aboard;
        int32_t limit;
        bool cut;
    };
    const std::vector<Case> cases = {
        {"on foot over land only, any limit", false, false, false, 10, false},
        {"a chest passed beyond the limit", true, false, false, 20, true},
        {"a chest passed within it", true, false, false, 30, false},
        {"a teleport jump beyond the limit", false, true, false, 20, true},
        {"aboard: the sea beyond the limit", false, false, true, 30, true},
        {"aboard with every route within the limit", false, false, true, 10000, false},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder({"ggggwwwwggg", "ggggwwwwggg", "ggggwwwwggg"}).Avatar(3, 0, rock).Avatar(3, 1, rock));
        // From (0, 1) the chest is touched for 15 and passed for 25; a cell touched is no
        // longer taken on foot whatever the limit.
        if (c.chest) Item(std::make_unique<iMapItem_Chest>(iPoint(2, 1), 500));
        if (c.teleport) {
            Teleport({2, 0}, 5, 1);
            Marker({9, 0}, 1);
        }
        const iPoint origin = c.aboard ? iPoint(5, 1) : iPoint(0, 1);
        std::vector<iDistMapProcessor::iMark> low, high;
        const iDistMapProcessor& lowMap = Flood(origin, 100, c.aboard, c.limit);
        EXPECT_EQ(lowMap.LimitReached(), c.cut) << c.name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 10; ++x) low.push_back(lowMap.Mark(x, y));
        const iDistMapProcessor& highMap = Flood(origin, 100, c.aboard, 10000);
        EXPECT_FALSE(highMap.LimitReached()) << c.name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 10; ++x) high.push_back(highMap.Mark(x, y));
        bool same = true;
        for (size_t i = 0; i < low.size(); ++i)
            same = same && low[i].word == high[i].word && low[i].Sea() == high[i].Sea();
        EXPECT_EQ(same, !c.cut) << c.name;
    }
}

}  // namespace
