// A hero walking its path: the exchange of announcing and arriving with the game, the
// move points paid, the stops and the end-of-turn request, and what the hero meets on
// the way: heroes, guards, items, map events, castles and ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "core/DebugMgr.h"
#include "core/MapDesc.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnstKinds.h"
#include "support/LogCapture.h"
#include "support/WorldBuilder.h"
#include "world/GameMap.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::LogCapture;
using testing_support::WorldBuilder;
using Lines = std::vector<std::string>;

// Each test builds a small world, places heroes and objects, settles what the players see, gives a
// hero a path and move points, and then calls Step and compares the hero, the cells and the
// recorded calls. When moveToAnswer returns false, Step announces a move and the arrival waits for
// the next call; without an answer set, the whole walk runs inside one call. UseWorld comes first,
// because it replaces the world and both players, so earlier pointers to players, heroes and
// objects are no longer valid. Sight is settled after the objects are placed and before the walk,
// or objects would count as newly seen and could drop the path. Clearing the record comes last
// before the step under test.
class HeroWalkTest : public testing_support::HeroMapTestBed {
protected:
    // Both players see everything, with no change of sight pending.
    void SeeAll() {
        // UseWorld built the pass map before the test added its own objects, so it is built again
        // here.
        World().InitPassMap();
        for (iPlayer* p : {human, computer}) {
            p->DiscoverFullMap();
            p->UpdateVisItems();
            // Must follow the update of the visible items, which is what notes the changes.
            // Changes left pending would stop the hero at its first step.
            p->ResetVistItemChanges();
            p->SetPassMapDirty();
        }
    }
    // Plans the hero's path to the cell and gives it to the hero.
    void Plan(iHero* hero, int x, int y) {
        iPath path;
        // A failed ASSERT leaves only this helper, and the test runs on with the hero's former
        // path.
        ASSERT_TRUE(hero->MakePath(path, static_cast<int16_t>(x), static_cast<int16_t>(y)));
        hero->SetPath(path);
    }
    // Steps as a map view that animates every move would, until a step returns false;
    // the number of calls.
    int WalkAnimated(iHero* hero, const DebugMgr& debug = gDebugMgr) {
        game.moveToAnswer = [](const iHero*, const iPath::iStep&) { return false; };
        int calls = 1;
        while (hero->Step(debug) && calls < 1000) ++calls;
        // Cleared so that later steps in the same test run through in one call again.
        game.moveToAnswer = nullptr;
        return calls;
    }
    // The recorded calls without the sight and pass-map notices.
    Lines WalkCalls() const {
        Lines calls;
        for (const std::string& call : game.Calls())
            if (call.rfind("OnPlayerFogMapUpdated", 0) != 0 && call.rfind("OnPassMapUpdated", 0) != 0)
                calls.push_back(call);
        return calls;
    }
    static std::string Name(const iHero* hero) { return testing_support::RecordingGame::Name(hero); }
};

// Follows a two-step path through three calls. The first only announces, the second arrives and
// announces the next step, and the third arrives and stops.
TEST_F(HeroWalkTest, AnAnimatedStepIsAnnouncedThenArrivedAtAndPaidFor) {
    UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
    iHero* hero = PlacedHero(human, iPoint(0, 1));
    World().SetActor(human);
    SeeAll();
    Plan(hero, 2, 1);
    hero->SetMoves(100);
    game.ClearCalls();
    game.moveToAnswer = [](const iHero*, const iPath::iStep&) { return false; };
    const std::string name = Name(hero);

    // Nothing is paid and no cell changes yet. The hero has only turned toward its target, from 0
    // to 3 for a move along x, and its player counts as having acted.
    EXPECT_TRUE(hero->Step());
    EXPECT_TRUE(hero->IsMoving());
    EXPECT_EQ(hero->Pos(), iPoint(0, 1));
    EXPECT_EQ(hero->NextStepTarget(), iPoint(1, 1));
    EXPECT_EQ(hero->Angle(), 3);
    EXPECT_TRUE(human->Acted());
    EXPECT_EQ(WalkCalls(), (Lines{"OnHeroMoveTo " + name + " (1,1) 10 1"}));

    game.ClearCalls();
    // The arrival settles the first step before the next is announced: the points are paid, then
    // the position changes, then the new announcement follows.
    EXPECT_TRUE(hero->Step());
    EXPECT_EQ(hero->Pos(), iPoint(1, 1));
    // The map keeps its own record of who stands where, which has to move together with the hero's
    // position.
    EXPECT_EQ(World().CellObjects().GetAt(1, 1), hero);
    EXPECT_EQ(World().CellObjects().GetAt(0, 1), nullptr);
    EXPECT_EQ(hero->Moves(), 90);
    EXPECT_FALSE(hero->CanDig());
    EXPECT_EQ(WalkCalls(), (Lines{"OnHeroMovesChanged " + name + " 100 90", "OnHeroPosChanged " + name + " (1,1)",
                                  "OnHeroMoveTo " + name + " (2,1) 10 1"}));

    game.ClearCalls();
    // No step is left to announce, so the call returns false and the stop is reported after the
    // payment and the new position.
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(hero->Pos(), iPoint(2, 1));
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_TRUE(hero->Path().IsEmpty());
    // A path used up at an arrival does not end the turn.
    EXPECT_FALSE(game.EndOfTurnRequested());
    EXPECT_EQ(WalkCalls(), (Lines{"OnHeroMovesChanged " + name + " 90 80", "OnHeroPosChanged " + name + " (2,1)",
                                  "OnHeroStopMoving " + name}));
}

TEST_F(HeroWalkTest, AWalkNobodyWatchesRunsInOneCallWithoutNesting) {
    // Long enough that a call nested per step would clearly show in the stack addresses compared
    // below.
    constexpr int kSteps = 200;
    UseWorld(WorldBuilder::Uniform(kSteps + 2, 3, 'g'));
    iHero* hero = PlacedHero(computer, iPoint(0, 1));
    SeeAll();
    // The path is written by hand, starting at the hero's cell, with each step going to the
    // neighbouring cell at a cost of 10.
    iPath path(iPoint(0, 1));
    for (int x = 1; x <= kSteps; ++x) path.AppendStep({x, 1, 10, PATH_ACT_MOVE});
    hero->SetPath(path);
    // Exactly the cost of the way plus 5, so the 5 left over show that each step was paid for
    // once.
    hero->SetMoves(10 * kSteps + 5);
    // Every announce is made from the same depth of the stack: each arrival follows in
    // the loop of the one call, not in a call nested in the last.
    std::vector<uintptr_t> frames;
    game.onCall = [&frames](const std::string& line) {
        // The address of the callback's own frame stands for the depth of the stack. If an arrival
        // were handled in a call nested in the last, the address would shift from one announcement
        // to the next.
        if (line.rfind("OnHeroMoveTo", 0) == 0)
            frames.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    };
    EXPECT_FALSE(hero->Step());
    // The callback writes to the local vector, so it must not outlive this test body.
    game.onCall = nullptr;
    EXPECT_EQ(hero->Pos(), iPoint(kSteps, 1));
    EXPECT_EQ(hero->Moves(), 5);
    EXPECT_FALSE(hero->IsMoving());
    // Has to stop the test on failure, because the lowest and highest addresses are read through
    // iterators that an empty list would not have.
    ASSERT_EQ(frames.size(), static_cast<size_t>(kSteps));
    const auto [low, high] = std::minmax_element(frames.begin(), frames.end());
    EXPECT_EQ(*high - *low, 0u);
    EXPECT_EQ(game.CallsOf("OnHeroPosChanged").size(), static_cast<size_t>(kSteps));
    EXPECT_EQ(game.CallsOf("OnHeroStopMoving"), (Lines{"OnHeroStopMoving " + Name(hero)}));
}

// With 25 points and steps of 10, two steps are paid and the third no longer fits the 5 that
// remain. The end of the turn is requested only if the hero's player is the actor and debug switch
// 18 is off.
TEST_F(HeroWalkTest, APathLongerThanTheMovePointsStopsAndEndsOnlyTheActorsTurn) {
    const struct {
        bool actor;
        bool plainStops;  // debug switch 18
        bool endOfTurn;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "actor " << c.actor << ", switch 18 " << c.plainStops);
        // A fresh world for each case, so neither the hero's place nor its path carries over.
        UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
        iHero* hero = PlacedHero(human, iPoint(0, 1));
        World().SetActor(c.actor ? human : computer);
        SeeAll();
        Plan(hero, 6, 1);
        hero->SetMoves(25);
        game.ClearEndOfTurnRequest();
        game.ClearCalls();
        // Handed to Step directly, so the global debug settings stay as they are for other tests.
        const DebugMgr debug{{18, c.plainStops}};
        // One call announces, the second arrives and announces again, and the third arrives and
        // finds the next step too dear.
        EXPECT_EQ(WalkAnimated(hero, debug), 3);
        EXPECT_EQ(hero->Pos(), iPoint(2, 1));
        EXPECT_EQ(hero->Moves(), 5);
        // The rest of the path is kept, four of its six steps, unlike the stops below that drop
        // it.
        EXPECT_EQ(hero->Path().StepCount(), 4u);
        EXPECT_FALSE(hero->IsMoving());
        EXPECT_EQ(game.EndOfTurnRequested(), c.endOfTurn);
        EXPECT_EQ(game.CallsOf("RequestEndOfTurn").size(), c.endOfTurn ? 1u : 0u);
    }
}

// The refusal comes before anything is announced, so no move and no stop are recorded. In the
// first case 9 points are one short of the step's 10.
TEST_F(HeroWalkTest, AStepIsRefusedAtItsStartWithoutPointsOrPath) {
    const struct {
        const char* what;
        bool actor;
        bool withPath;
        int32_t moves;
        bool endOfTurn;
    } cases[] = {
        {"no points, at the screen", true, true, 9, true},
        {"no path, at the screen", true, false, 100, true},
        {"no points, away from the screen", false, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
        iHero* hero = PlacedHero(human, iPoint(0, 1));
        // Without an actor the human's hero is away from the screen, and the refusal then asks
        // nothing of the game.
        World().SetActor(c.actor ? human : nullptr);
        SeeAll();
        if (c.withPath) Plan(hero, 3, 1);
        hero->SetMoves(static_cast<uint32_t>(c.moves));
        game.ClearEndOfTurnRequest();
        game.ClearCalls();
        EXPECT_FALSE(hero->Step());
        EXPECT_EQ(hero->Pos(), iPoint(0, 1));
        EXPECT_EQ(hero->Moves(), c.moves);
        EXPECT_FALSE(hero->IsMoving());
        EXPECT_EQ(game.EndOfTurnRequested(), c.endOfTurn);
        // The end-of-turn request is the single call expected, and it comes only when the hero's
        // player is the actor.
        EXPECT_EQ(WalkCalls(), c.endOfTurn ? Lines{"RequestEndOfTurn"} : Lines{});
    }
}

TEST_F(HeroWalkTest, OnShoreThePointsAreNotAskedButAHeroOutOfPlayOrWithoutAPathIsRefused) {
    // Column 3 is shore: its cells have land and water corners.
    UseWorld(WorldBuilder({"ggggwww", "ggggwww", "ggggwww"}));
    iHero* hero = PlacedHero(human, iPoint(3, 0));
    World().SetActor(human);
    SeeAll();
    // The test rests on this cell counting as shore, so it stops here if the terrain turns out
    // otherwise.
    ASSERT_EQ(World().PassMap().GetAt(3, 0), PASS_SHORE);

    // The stretch over the shore was paid for before the hero set foot on it.
    iPath path(iPoint(3, 0));
    path.AppendStep({2, 0, 10, PATH_ACT_MOVE});
    hero->SetPath(path);
    // The step costs 10 and the hero has nothing, yet it walks, and its points stay at 0 instead
    // of going below.
    hero->SetMoves(0);
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(hero->Pos(), iPoint(2, 0));
    EXPECT_EQ(hero->Moves(), 0);

    // Back on shore with nothing to walk.
    World().MoveHero(iPoint(2, 0), iPoint(3, 1));
    // MoveHero changes the map's record of the cells and SetPos the hero's own position, so
    // placing it by hand takes both.
    hero->SetPos(iPoint(3, 1));
    hero->ResetPath();
    // Plenty of points, which leaves the missing path as the only ground for a refusal.
    hero->SetMoves(100);
    game.ClearEndOfTurnRequest();
    EXPECT_FALSE(hero->Step());
    EXPECT_TRUE(game.EndOfTurnRequested());

    // Taken out of play mid-walk, on shore: the flag is cleared with it and the next
    // step is refused.
    path.Reset(iPoint(3, 1));
    path.AppendStep({2, 1, 10, PATH_ACT_MOVE});
    hero->SetPath(path);
    // Sets the moving flag directly, as though a step had been announced and not yet arrived at.
    hero->StartMoving();
    World().RemoveHero(hero, false, false);
    EXPECT_TRUE(hero->IsRemoved());
    EXPECT_FALSE(hero->IsMoving());
    game.ClearCalls();
    // The hero has a path again and stands on shore, where points are not asked, so the refusal
    // comes from its being out of play. It makes no call to the game, not even the end-of-turn
    // request.
    EXPECT_FALSE(hero->Step());
    EXPECT_TRUE(WalkCalls().empty());
}

// What decides is the garrison, not the owner: an empty castle is entered and taken even from an
// enemy, while one with creatures is attacked from the cell before it.
TEST_F(HeroWalkTest, ACastleAtTheEndOfTheWayIsEnteredTakenOrBesieged) {
    const struct {
        const char* what;
        PLAYER_ID owner;
        bool garrison;
        PLAYER_ID ownerAfter;
        bool inside;
    } cases[] = {
        {"own", PID_RED, false, PID_RED, true},
        {"neutral and empty", PID_NEUTRAL, false, PID_RED, true},
        {"enemy and empty", PID_BLUE, false, PID_RED, true},
        {"neutral with a garrison", PID_NEUTRAL, true, PID_NEUTRAL, false},
        {"enemy with a garrison", PID_BLUE, true, PID_BLUE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseWorld(WorldBuilder::Uniform(8, 5, 'g'));
        iCastle* castle = Castle(iPoint(4, 1), c.owner);
        if (c.garrison) castle->AddGroupToArmy(CREAT_PEASANT, 3);
        // The enemy keeps a hero elsewhere, so that losing the castle loses it nothing more.
        PlacedHero(computer, iPoint(7, 4));
        iHero* hero = PlacedHero(human, iPoint(1, 1));
        World().SetActor(human);
        SeeAll();
        Plan(hero, 4, 1);
        // A copy, because the walk empties the hero's own path and the checks below still need its
        // steps.
        const iPath planned = hero->Path();
        // The cell before the castle is read as the step at the count minus 2, which needs at
        // least two steps.
        ASSERT_GT(planned.StepCount(), 1u);
        EXPECT_EQ(planned.Last().action, c.garrison ? PATH_ACT_ATTACK : PATH_ACT_ENTER);
        hero->SetMoves(500);
        std::vector<int> defenders;
        // The defender's type is noted while the battle is announced, so nothing has to be read
        // from the battle data afterwards.
        game.onBattle = [&defenders](const iBattleInfo& info) { defenders.push_back(info.defender->GetType()); };
        game.ClearCalls();
        EXPECT_FALSE(hero->Step());
        EXPECT_EQ(castle->Owner(), c.ownerAfter);
        EXPECT_FALSE(hero->IsMoving());
        EXPECT_TRUE(hero->Path().IsEmpty());
        if (c.inside) {
            EXPECT_EQ(hero->Pos(), iPoint(4, 1));
            EXPECT_EQ(hero->Location(), castle);
            EXPECT_EQ(castle->Visitor(), hero);
            // The player is told of a new castle only when it changes hands, not when the hero
            // enters its own.
            EXPECT_EQ(game.CallsOf("OnAddCastle").size(), c.owner == PID_RED ? 0u : 1u);
            EXPECT_TRUE(defenders.empty());
        } else {
            // The last step ends in a siege and not in a move, so the hero stands one cell short.
            EXPECT_EQ(hero->Pos(), planned.Step(planned.StepCount() - 2).Pos());
            EXPECT_EQ(game.CallsOf("BeginBattle"), (Lines{"BeginBattle GRASS 5 0"}));
            EXPECT_EQ(defenders, (std::vector<int>{iBattleMember::Castle}));
        }
        // The callback refers to the vector of this round of the loop, which is gone when the
        // round ends.
        game.onBattle = nullptr;
    }
}

// Unlike an attacked castle or a guard, the construction is entered: the hero stands on its cell,
// has it as its location and takes ownership.
TEST_F(HeroWalkTest, AConstructionAtTheEndOfTheWayIsVisitedOnArrival) {
    UseWorld(WorldBuilder::Uniform(8, 5, 'g'));
    iOwnCnst* mine = Ownerable(iPoint(4, 1));
    iHero* hero = PlacedHero(computer, iPoint(1, 1));
    SeeAll();
    Plan(hero, 4, 1);
    ASSERT_EQ(hero->Path().Last().action, PATH_ACT_ENTER);
    hero->SetMoves(500);
    game.ClearCalls();
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(hero->Pos(), iPoint(4, 1));
    EXPECT_EQ(hero->Location(), mine);
    EXPECT_EQ(mine->Owner(), PID_BLUE);
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_EQ(game.CallsOf("OnOwnerableOwnerChanged"), (Lines{"OnOwnerableOwnerChanged own@4,1 -1 2"}));
    // The visit came after the hero stopped, and only once.
    const Lines calls = WalkCalls();
    // The two calls are found in the filtered record and compared by position. That the ownership
    // call is there at all is checked just above.
    const auto stop = std::find(calls.begin(), calls.end(), "OnHeroStopMoving " + Name(hero));
    const auto owned = std::find(calls.begin(), calls.end(), "OnOwnerableOwnerChanged own@4,1 -1 2");
    ASSERT_NE(stop, calls.end());
    EXPECT_LT(stop - calls.begin(), owned - calls.begin());
}

// The planned action follows from who stands there: MEET for a hero of the same player, ATTACK for
// an enemy. In all three cases the walker stops one cell short and the other hero keeps its place.
TEST_F(HeroWalkTest, AHeroInTheWayIsMetAttackedOrBesiegedInItsCastle) {
    const struct {
        const char* what;
        bool enemy;
        bool inCastle;
        std::vector<int> defenders;
    } cases[] = {
        {"own hero", false, false, {}},
        {"enemy hero", true, false, {iBattleMember::Hero}},
        {"enemy hero in its castle", true, true, {iBattleMember::Castle}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseWorld(WorldBuilder::Uniform(8, 5, 'g'));
        // The castle goes in first and its hero is then placed on the same cell. The battle is
        // fought against the castle, not against the hero in it.
        if (c.inCastle) Castle(iPoint(4, 1), PID_BLUE);
        iHero* other = PlacedHero(c.enemy ? computer : human, iPoint(4, 1));
        iHero* hero = PlacedHero(human, iPoint(1, 1));
        World().SetActor(human);
        SeeAll();
        Plan(hero, 4, 1);
        const iPath planned = hero->Path();
        ASSERT_GT(planned.StepCount(), 1u);
        EXPECT_EQ(planned.Last().action, c.enemy ? PATH_ACT_ATTACK : PATH_ACT_MEET);
        hero->SetMoves(500);
        std::vector<int> defenders;
        game.onBattle = [&defenders](const iBattleInfo& info) { defenders.push_back(info.defender->GetType()); };
        game.ClearCalls();
        // One announce, then an arrival per step.
        EXPECT_EQ(WalkAnimated(hero), static_cast<int>(planned.StepCount()) + 1);
        EXPECT_EQ(hero->Pos(), planned.Step(planned.StepCount() - 2).Pos());
        EXPECT_EQ(other->Pos(), iPoint(4, 1));
        EXPECT_TRUE(hero->Path().IsEmpty());
        EXPECT_FALSE(hero->IsMoving());
        EXPECT_EQ(defenders, c.defenders);
        EXPECT_EQ(game.CallsOf("BeginBattle"), c.enemy ? Lines{"BeginBattle GRASS 5 0"} : Lines{});
        game.onBattle = nullptr;
    }
}

// A touch step is meant for an item. When a hero stands there instead, even an enemy one, the step
// does not turn into a battle.
TEST_F(HeroWalkTest, AHeroStandingWhereAnItemWasToBeTouchedIsPassedBy) {
    UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
    iHero* hero = PlacedHero(human, iPoint(1, 1));
    iHero* other = PlacedHero(computer, iPoint(2, 1));
    SeeAll();
    iPath path(iPoint(1, 1));
    // Set by hand, because the planner gives an attack step for a cell with an enemy hero.
    path.AppendStep({2, 1, 10, PATH_ACT_TOUCH});
    hero->SetPath(path);
    hero->SetMoves(500);
    game.ClearCalls();
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(hero->Pos(), iPoint(1, 1));
    // The step's 10 points are paid although the hero does not change its cell.
    EXPECT_EQ(hero->Moves(), 490);
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
    EXPECT_EQ(World().CellObjects().GetAt(2, 1), other);
    EXPECT_EQ(World().CellObjects().GetAt(1, 1), hero);
}

// Both guards are planned as an attack, and their disposition settles the outcome only when the
// hero meets them. The one that joins leaves the map, the other stays and a battle begins.
TEST_F(HeroWalkTest, AGuardInTheWayIsMetFromTheCellBeforeIt) {
    const struct {
        const char* what;
        GUARD_DISPOS disposition;
        bool joins;
    } cases[] = {
        {"a compliant guard joins", GDISP_COMPLIANT, true},
        {"a savage guard fights", GDISP_SAVAGE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
        iMapGuard* guard = World().AddMapGuard(
            std::make_unique<iMapGuard>(iPoint(5, 1), CREAT_PEASANT, 10, 0, c.disposition, false, false));
        // The key is taken before the walk, because a guard that joins is removed and its pointer
        // must not be followed afterwards. The number itself can still be looked up.
        const auto guardKey = reinterpret_cast<uintptr_t>(guard);
        iHero* hero = PlacedHero(computer, iPoint(1, 1));
        SeeAll();
        // Without this the later check that the key is gone could pass for a guard that was not
        // seen in the first place.
        ASSERT_TRUE(computer->VisItemsNow().Contains(guardKey));
        Plan(hero, 5, 1);
        EXPECT_EQ(hero->Path().Last().action, PATH_ACT_ATTACK);
        hero->SetMoves(500);
        std::vector<int> defenders;
        game.onBattle = [&defenders](const iBattleInfo& info) { defenders.push_back(info.defender->GetType()); };
        game.ClearCalls();
        EXPECT_FALSE(hero->Step());
        EXPECT_EQ(hero->Pos(), iPoint(4, 1));
        EXPECT_FALSE(hero->IsMoving());
        if (c.joins) {
            EXPECT_TRUE(World().MapGuards().empty());
            EXPECT_EQ(game.CallsOf("OnDisapObject"), (Lines{"OnDisapObject obj@5,1"}));
            // The guard that went is no longer among what the player sees.
            EXPECT_FALSE(computer->VisItemsNow().Contains(guardKey));
            EXPECT_TRUE(defenders.empty());
        } else {
            // Starting the battle does not remove the guard from the map.
            EXPECT_EQ(World().MapGuards().size(), 1u);
            EXPECT_EQ(game.CallsOf("BeginBattle"), (Lines{"BeginBattle GRASS 5 0"}));
            EXPECT_EQ(defenders, (std::vector<int>{iBattleMember::MapGuard}));
        }
        game.onBattle = nullptr;
    }
}

// The touch step takes the item without entering its cell: the hero ends at (3,1), the gold is 250
// higher and the item is gone from the world.
TEST_F(HeroWalkTest, AnItemAtTheEndOfTheWayIsPickedUpFromTheCellBeforeIt) {
    UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
    World().AddMapItem(std::make_unique<iMapItem_Mineral>(iPoint(4, 1), MINERAL_GOLD, 250));
    iHero* hero = PlacedHero(computer, iPoint(1, 1));
    SeeAll();
    Plan(hero, 4, 1);
    EXPECT_EQ(hero->Path().Last().action, PATH_ACT_TOUCH);
    // Read before the walk, so the check measures the gain and does not rest on what the player
    // starts with.
    const int32_t gold = computer->Minerals()[MINERAL_GOLD];
    hero->SetMoves(500);
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(computer->Minerals()[MINERAL_GOLD], gold + 250);
    EXPECT_TRUE(World().MapItems().empty());
    EXPECT_EQ(hero->Pos(), iPoint(3, 1));
    EXPECT_FALSE(hero->IsMoving());
}

// Two conditions must both hold: the player's bit in the mask, and the flag for its kind, human or
// computer. An event that fires is used up, and one that does not stays for others.
TEST_F(HeroWalkTest, AMapEventFiresOnTheCellReachedForThePlayersItIsMeantFor) {
    const struct {
        const char* what;
        uint32_t mask;
        uint8_t flags;
        bool fires;
    } cases[] = {
        {"meant for the player, triggered by computers", 1u << PID_BLUE, iMapEvent::kComputerFlag, true},
        {"meant for another player", 1u << PID_RED, iMapEvent::kComputerFlag, false},
        {"triggered by humans only", 1u << PID_BLUE, iMapEvent::kHumanFlag, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
        auto made = std::make_unique<iMapEvent>(iPoint(2, 1));
        made->SetPlayerMask(c.mask);
        made->SetFlags(c.flags);
        made->Rewards().Add(iRewardItem{RIT_MINERAL, MINERAL_GOLD, 300});
        World().AddMapEvent(std::move(made));
        iHero* hero = PlacedHero(computer, iPoint(0, 1));
        SeeAll();
        // The event lies on the second of the four cells, in the middle of the way, so it has to
        // be found on passing and not only at the end.
        Plan(hero, 4, 1);
        hero->SetMoves(500);
        const int32_t gold = computer->Minerals()[MINERAL_GOLD];
        EXPECT_FALSE(hero->Step());
        // The walk goes on past an event that asks nothing of the hero.
        EXPECT_EQ(hero->Pos(), iPoint(4, 1));
        EXPECT_EQ(computer->Minerals()[MINERAL_GOLD], gold + (c.fires ? 300 : 0));
        EXPECT_EQ(World().MapEvents().size(), c.fires ? 0u : 1u);
    }
}

// The enter step leads to (3,1), where the visit moves the hero to (6,3). The search for an event
// has to use the position after the visit, not the cell the step led to.
TEST_F(HeroWalkTest, AfterAVisitThatSentTheHeroAwayTheMapEventIsTheOneWhereItNowStands) {
    UseWorld(WorldBuilder::Uniform(8, 5, 'g'));
    iVisCnstT* portal = testing_support::AddTestVisKindProto<iVisCnstT_NewTeleport>(L"portal", {{anchor, 0, 0}});
    auto* entry = static_cast<iVisCnst_NewTeleport*>(World().AddVisCnst(portal->CreateObject(iPoint(3, 1))));
    auto* exit = static_cast<iVisCnst_NewTeleport*>(World().AddVisCnst(portal->CreateObject(iPoint(6, 3))));
    // The two portals carry each other's numbers in reverse order, 0 and 1 here and 1 and 0 at the
    // exit.
    entry->SetChannels(0, 1);
    exit->SetChannels(1, 0);
    // One event where the hero arrives, one at the exit, where it is sent on; each pays
    // its own amount.
    for (const auto& [cell, gold] : {std::pair{iPoint(3, 1), 100}, std::pair{iPoint(6, 3), 1000}}) {
        auto event = std::make_unique<iMapEvent>(cell);
        event->SetPlayerMask(1u << PID_BLUE);
        event->SetFlags(iMapEvent::kComputerFlag);
        event->Rewards().Add(iRewardItem{RIT_MINERAL, MINERAL_GOLD, gold});
        World().AddMapEvent(std::move(event));
    }
    iHero* hero = PlacedHero(computer, iPoint(1, 1));
    SeeAll();
    Plan(hero, 3, 1);
    ASSERT_EQ(hero->Path().Last().action, PATH_ACT_ENTER);
    hero->SetMoves(500);
    EXPECT_FALSE(hero->Step());
    ASSERT_EQ(hero->Pos(), iPoint(6, 3)) << "the portal sent the hero on";
    // The different amounts tell which event paid: 1000 means the exit's alone, 100 would be the
    // entry's and 1100 both.
    EXPECT_EQ(computer->Minerals()[MINERAL_GOLD], 1000);
    EXPECT_NE(World().FindMapEvent(iPoint(3, 1), PID_BLUE), nullptr) << "the portal's event waits for another hero";
    EXPECT_EQ(World().FindMapEvent(iPoint(6, 3), PID_BLUE), nullptr);
}

// The guard is removed between the announcement and the arrival. The announced step is still
// completed, to (2,1), and then the rest of the path is dropped, since its attack step no longer
// has a target.
TEST_F(HeroWalkTest, ATargetThatChangedStopsTheWalkAndDropsThePath) {
    UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
    iMapGuard* guard = World().AddMapGuard(std::make_unique<iMapGuard>(iPoint(5, 1), iCreatGroup(CREAT_PEASANT, 10)));
    iHero* hero = PlacedHero(human, iPoint(1, 1));
    SeeAll();
    Plan(hero, 5, 1);
    hero->SetMoves(500);
    game.moveToAnswer = [](const iHero*, const iPath::iStep&) { return false; };
    EXPECT_TRUE(hero->Step());
    World().RemoveMapObject(guard);
    // The guard's pointer is not to be used from here on.
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(hero->Pos(), iPoint(2, 1));
    EXPECT_TRUE(hero->Path().IsEmpty());
    EXPECT_FALSE(hero->IsMoving());
}

// The cell was free when the step was announced and is taken before the arrival, so the arrival
// has to look at the cell again.
TEST_F(HeroWalkTest, AHeroThatCameIntoTheNextCellIsNotWalkedOver) {
    UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
    iHero* hero = PlacedHero(human, iPoint(1, 1));
    SeeAll();
    Plan(hero, 3, 1);
    hero->SetMoves(500);
    game.moveToAnswer = [](const iHero*, const iPath::iStep&) { return false; };
    EXPECT_TRUE(hero->Step());
    ASSERT_EQ(hero->NextStepTarget(), iPoint(2, 1));
    iHero* comer = PlacedHero(computer, iPoint(2, 1));
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(hero->Pos(), iPoint(1, 1));
    EXPECT_EQ(World().CellObjects().GetAt(2, 1), comer);
    // Both records of the map stay as they were. Walking on would have put the hero over the other
    // one in the cell.
    EXPECT_EQ(World().CellObjects().GetAt(1, 1), hero);
    EXPECT_TRUE(hero->Path().IsEmpty());
    EXPECT_FALSE(hero->IsMoving());
}

// The item at x = 16 starts out of sight and comes into view during the walk. For a human's hero
// the path is dropped only if the item stands on it; a computer's hero drops it for an item beside
// the way too.
TEST_F(HeroWalkTest, ObjectsComingIntoViewDropThePathWhereTheyStandOnIt) {
    const struct {
        const char* what;
        bool computerOwner;
        int itemRow;
        bool dropped;
    } cases[] = {
        {"a human's hero, an item on the way", false, 1, true},
        {"a human's hero, an item beside the way", false, 3, false},
        {"a computer's hero, an item beside the way", true, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseWorld(WorldBuilder::Uniform(24, 4, 'g'));
        iPlayer* owner = c.computerOwner ? computer : human;
        iHero* hero = PlacedHero(owner, iPoint(1, 1));
        World().SetActor(human);
        // An item out of sight.
        World().AddMapItem(std::make_unique<iMapItem_CampFire>(iPoint(16, c.itemRow), 100, MINERAL_WOOD, 2));
        World().InitPassMap();
        // Only what the hero sees from its place is shown, not the whole map, so that the item can
        // come into view later.
        owner->UpdateFogMap(false);
        owner->ResetVistItemChanges();
        // Makes sure that the case starts with the item unseen; otherwise nothing new would appear
        // on the way.
        ASSERT_TRUE(owner->FogMap().IsInvisible(iPoint(16, c.itemRow)));
        iPath path(iPoint(1, 1));
        for (int x = 2; x <= 20; ++x) path.AppendStep({x, 1, 10, PATH_ACT_MOVE});
        hero->SetPath(path);
        // The 19 steps cost 190 in all, so a stop before the end is not for lack of points.
        hero->SetMoves(500);
        game.ClearEndOfTurnRequest();
        EXPECT_FALSE(hero->Step());
        EXPECT_FALSE(hero->IsMoving());
        // Stopping for something newly seen leaves the turn open, even where the hero's player is
        // the actor.
        EXPECT_FALSE(game.EndOfTurnRequested());
        // The request to stop is used up by the walk, so it does not halt the hero's next one.
        EXPECT_FALSE(owner->NeedStopHero());
        if (c.dropped) {
            EXPECT_TRUE(hero->Path().IsEmpty());
            // Where exactly the hero halts depends on how far it sees, so only stopping short of
            // the item is checked.
            EXPECT_LT(hero->Pos().x, 16);
        } else {
            EXPECT_EQ(hero->Pos(), iPoint(20, 1));
        }
    }
}

// Goes through boarding, sailing and landing with one hero and one ship. The hero takes the ship's
// cell and angle when it boards, and the ship stays on the last water cell when it lands.
TEST_F(HeroWalkTest, AHeroBoardsAShipSailsAndLandsOnAConstructionWithoutVisitingIt) {
    // Water on the left, land from column 4.
    UseWorld(WorldBuilder({"wwwwgggg", "wwwwgggg", "wwwwgggg", "wwwwgggg"}));
    iShip* ship = Ship(iPoint(2, 1));
    iHero* hero = PlacedHero(computer, iPoint(5, 1));
    SeeAll();
    Plan(hero, 2, 1);
    EXPECT_EQ(hero->Path().Last().action, PATH_ACT_BOARD);
    hero->SetMoves(500);
    EXPECT_FALSE(hero->Step());
    ASSERT_EQ(hero->Ship(), ship);
    EXPECT_EQ(hero->Pos(), iPoint(2, 1));
    // With the hero aboard, the cell shows the hero and not the ship under it.
    EXPECT_EQ(World().CellObjects().GetAt(2, 1), hero);
    EXPECT_EQ(hero->Angle(), static_cast<int8_t>(ship->Angle()));

    // Back onto an ownerable's cell by an enter step: the hero lands and visits nothing.
    iOwnCnst* mine = Ownerable(iPoint(4, 2));
    // The construction is new, so sight is settled again, or it would count as newly seen and drop
    // the path.
    SeeAll();
    iPath path(iPoint(2, 1));
    path.AppendStep({3, 2, 15, PATH_ACT_MOVE});
    path.AppendStep({4, 2, 10, PATH_ACT_ENTER});
    hero->SetPath(path);
    hero->SetMoves(500);
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(hero->Ship(), nullptr);
    EXPECT_EQ(hero->Pos(), iPoint(4, 2));
    EXPECT_EQ(hero->Location(), mine);
    EXPECT_EQ(World().CellObjects().GetAt(3, 2), ship);
    EXPECT_EQ(ship->Pos(), iPoint(3, 2));
    // Walking onto such a cell by an enter step on land takes ownership. Here the hero has the
    // construction as its location, but landing leaves the owner as it was.
    EXPECT_EQ(mine->Owner(), PID_NEUTRAL);
}

// The leave step puts the hero ashore in the middle of a path, and the walk goes on over land
// within the same call.
TEST_F(HeroWalkTest, ASailorLeavesTheShipByItsLeaveStep) {
    UseWorld(WorldBuilder({"wwwwgggg", "wwwwgggg", "wwwwgggg", "wwwwgggg"}));
    iShip* ship = Ship(iPoint(1, 1));
    // Placing a hero on a ship's cell puts it aboard, which the next line makes sure of.
    iHero* hero = PlacedHero(computer, iPoint(1, 1));
    ASSERT_EQ(hero->Ship(), ship);
    SeeAll();
    iPath path(iPoint(1, 1));
    path.AppendStep({2, 1, 15, PATH_ACT_MOVE});
    path.AppendStep({3, 1, 15, PATH_ACT_LEAVE_SHIP});
    path.AppendStep({4, 1, 10, PATH_ACT_MOVE});
    hero->SetPath(path);
    hero->SetMoves(500);
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(hero->Ship(), nullptr);
    EXPECT_EQ(hero->Pos(), iPoint(4, 1));
    // The ship stays at the cell from which the hero left it, not at the cell of the leave step.
    EXPECT_EQ(ship->Pos(), iPoint(2, 1));
    EXPECT_EQ(World().CellObjects().GetAt(2, 1), ship);
    EXPECT_EQ(World().CellObjects().GetAt(4, 1), hero);
    // 15 for sailing, 15 for the leave step and 10 for the step on land.
    EXPECT_EQ(hero->Moves(), 500 - 40);
}

TEST_F(HeroWalkTest, LandingByTheLeaveStepShowsTheHeroAndTheShoreAroundIt) {
    // Open water to column 2, then a long stretch of land out of the start's sight.
    UseWorld(
        WorldBuilder({"wwwggggggggggggggggg", "wwwggggggggggggggggg", "wwwggggggggggggggggg", "wwwggggggggggggggggg"}));
    iShip* ship = Ship(iPoint(2, 1));
    iHero* hero = PlacedHero(computer, iPoint(2, 1));
    ASSERT_EQ(hero->Ship(), ship);
    // The start's sight alone, with nothing newly seen pending.
    World().InitPassMap();
    // Only the sight from the ship is given, since with the whole map shown the landing would have
    // nothing left to reveal.
    computer->UpdateFogMap(false);
    computer->UpdateVisItems();
    computer->ResetVistItemChanges();
    computer->SetPassMapDirty();
    iPath path(iPoint(2, 1));
    path.AppendStep({3, 1, 15, PATH_ACT_LEAVE_SHIP});
    hero->SetPath(path);
    hero->SetMoves(500);
    game.ClearCalls();
    EXPECT_FALSE(hero->Step());
    ASSERT_EQ(hero->Pos(), iPoint(3, 1));
    ASSERT_EQ(hero->Ship(), nullptr);
    // Leaving the ship and moving to the shore are reported as one change of position.
    EXPECT_EQ(game.CallsOf("OnHeroPosChanged"), Lines{"OnHeroPosChanged " + Name(hero) + " (3,1)"});
    // The fog is what the hero's new place shows: looking again changes nothing.
    const iFogMap& fog = computer->FogMap();
    // A copy of the cells, because the fog map is a reference to the player's own and the next
    // update writes into it. If the landing had not refreshed the sight, the second look would
    // differ from the copy.
    const std::vector<unsigned char> after(fog.GetPtr(), fog.GetPtr() + fog.CellCount());
    computer->UpdateFogMap(false);
    EXPECT_EQ(std::vector<unsigned char>(fog.GetPtr(), fog.GetPtr() + fog.CellCount()), after);
}

// A step without an action cannot be carried out, so the hero stays where it is, loses the whole
// path and leaves one line in the log.
TEST_F(HeroWalkTest, AStepOfNoKnownActionIsDroppedWithAWarning) {
    UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
    iHero* hero = PlacedHero(computer, iPoint(1, 1));
    SeeAll();
    iPath path(iPoint(1, 1));
    path.AppendStep({2, 1, 0, PATH_ACT_NONE});
    hero->SetPath(path);
    hero->SetMoves(500);
    // Started just before the step, so messages from the setup are not counted.
    LogCapture log;
    EXPECT_FALSE(hero->Step());
    EXPECT_EQ(log.CountContaining("hero at (1,1): path step to (2,1) with action 0 dropped"), 1u);
    EXPECT_TRUE(hero->Path().IsEmpty());
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_EQ(hero->Pos(), iPoint(1, 1));
}

// Standing on a construction with no path, the hero visits it where it stands: the ownership
// changes and 7 points become 6.
TEST_F(HeroWalkTest, WithoutAPathTheMoveButtonVisitsTheConstructionForOnePoint) {
    UseWorld(WorldBuilder::Uniform(6, 4, 'g'));
    iOwnCnst* mine = Ownerable(iPoint(2, 2));
    iHero* hero = PlacedHero(computer, iPoint(2, 2));
    ASSERT_EQ(hero->Location(), mine);
    SeeAll();
    hero->SetMoves(7);
    game.ClearCalls();
    EXPECT_TRUE(hero->InitiateDestionationPoint());
    EXPECT_EQ(mine->Owner(), PID_BLUE);
    EXPECT_EQ(hero->Moves(), 6);
    EXPECT_TRUE(game.CallsOf("OnHeroMovesChanged").empty()) << "the point goes without notice";
    EXPECT_TRUE(computer->Acted());

    // No point left, or nothing to visit: nothing happens.
    hero->SetMoves(0);
    EXPECT_FALSE(hero->InitiateDestionationPoint());
    iHero* walker = PlacedHero(human, iPoint(0, 0));
    ASSERT_EQ(walker->Location(), nullptr);
    // Placing the hero and setting points may have been recorded, so the record is cleared before
    // checking that the refused calls leave none.
    game.ClearCalls();
    EXPECT_FALSE(walker->InitiateDestionationPoint());
    // Activating no construction is allowed and does nothing.
    walker->ActivateConstruction(nullptr);
    EXPECT_TRUE(game.Calls().empty());
    EXPECT_FALSE(human->Acted());
}

// Both heroes have a path. Selecting the human's starts its walk without a separate call to Step,
// while selecting the computer's only drops the path.
TEST_F(HeroWalkTest, SelectingAHumansHeroWithAPathWalksItAndAComputersForgetsIt) {
    UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
    iHero* hero = PlacedHero(human, iPoint(1, 1));
    iHero* robot = PlacedHero(computer, iPoint(1, 3));
    World().SetActor(human);
    SeeAll();
    Plan(hero, 4, 1);
    Plan(robot, 4, 3);
    hero->SetMoves(500);
    // Holds the walk at its first announcement, so the hero is still moving when the checks below
    // look at it.
    game.moveToAnswer = [](const iHero*, const iPath::iStep&) { return false; };
    game.ClearCalls();
    human->SetCurHero(hero);
    EXPECT_TRUE(hero->IsMoving());
    EXPECT_EQ(game.CallsOf("OnHeroMoveTo"), (Lines{"OnHeroMoveTo " + Name(hero) + " (2,1) 10 1"}));
    // A moving hero is never exhausted.
    hero->SetMoves(0);
    EXPECT_FALSE(hero->Exhausted());

    computer->SetCurHero(robot);
    EXPECT_TRUE(robot->Path().IsEmpty());
    EXPECT_FALSE(robot->IsMoving());
    EXPECT_EQ(robot->Pos(), iPoint(1, 3));
}

}  // namespace
