// The game object: which one the rules reach, its flags, the hooks that carry the
// rules' own effects, and the reset of the whole game state.
#include <gtest/gtest.h>

#include <memory>

#include "game/Game.h"
#include "game/GameState.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "support/RecordingGame.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

using testing_support::RecordingGame;

// Game() outlives a single test, so its state is reset on both sides: before, against what another
// suite left, and after, so that nothing set here reaches the next one.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

TEST_F(GameTest, AnInstalledGameIsTheOneInUseUntilItGoes) {
    iGame& own = Game();
    EXPECT_EQ(&Game(), &own) << "the program's own game is made once";
    {
        // Building a RecordingGame puts it in use and its end brings back the one before it, so
        // nested scopes unwind like a stack: inner, outer, then the program's own.
        RecordingGame outer;
        EXPECT_EQ(&Game(), &outer);
        {
            RecordingGame inner;
            EXPECT_EQ(&Game(), &inner);
        }
        EXPECT_EQ(&Game(), &outer);
    }
    EXPECT_EQ(&Game(), &own);
    iGame other;
    // InstallGame returns the game installed before, or null when the program's own was in use. A
    // null argument goes back to that own game, which must happen here before other leaves its
    // scope.
    EXPECT_EQ(InstallGame(&other), nullptr);
    EXPECT_EQ(&Game(), &other);
    EXPECT_EQ(InstallGame(nullptr), &other);
    EXPECT_EQ(&Game(), &own);
}

TEST_F(GameTest, FlagsAndTheEndOfTurnRequest) {
    RecordingGame game;
    EXPECT_FALSE(game.Started());
    EXPECT_FALSE(game.EndOfTurnRequested());
    game.RequestEndOfTurn();
    EXPECT_TRUE(game.EndOfTurnRequested());
    // The flag reads made so far leave no entry; the request alone is recorded.
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"RequestEndOfTurn"}));
    game.ClearEndOfTurnRequest();
    EXPECT_FALSE(game.EndOfTurnRequested());
}

TEST_F(GameTest, TheVictoryTestDoesNothingBeforeTheGameStartsOrWithoutAPlayer) {
    iGame game;
    iPlayer player(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, iSize(4, 4));
    // Each condition is tried alone: first a player with the game not started, then a started game
    // with no player.
    EXPECT_FALSE(game.CheckPlayerWinAndLose(&player));
    game.SetStarted(true);
    EXPECT_FALSE(game.CheckPlayerWinAndLose(nullptr));
    EXPECT_FALSE(game.CheckPlayerWinAndLose(&player));
}

TEST_F(GameTest, AVanishingObjectLeavesTheWorldAtOnceWithoutAMapView) {
    RecordingGame game;
    ASSERT_TRUE(game.World().InitMap(3, 3));
    // The world takes the chest over and hands back a plain pointer, which is not used again once
    // OnDisapObject has removed the item.
    iMapItem* item = game.World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(1, 1), 1000));
    game.OnDisapObject(item);
    EXPECT_TRUE(game.World().MapItems().empty());
    EXPECT_EQ(game.World().CellObjects().GetAt(1, 1), nullptr);
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"OnDisapObject obj@1,1"}));
}

TEST_F(GameTest, ResettingTheGameStateEmptiesTheWorldAndTheFlags) {
    ASSERT_TRUE(Game().World().InitMap(4, 4));
    iPlayer* red =
        Game().World().AddPlayer(Game().World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
    std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"knight");
    // Init has to come before AddHero, because the move leaves hero empty.
    hero->Init(red, iPoint(1, 1), 0, true);
    Game().World().AddHero(std::move(hero), red, iPoint(1, 1), 0, false, false);
    Game().World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(2, 2), 1000));
    Game().World().SetDay(40);
    Game().SetStarted(true);
    Game().RequestEndOfTurn();

    ResetGameState();
    EXPECT_EQ(Game().World().GetWidth(), 0);
    EXPECT_TRUE(Game().World().Players().empty());
    EXPECT_TRUE(Game().World().MapItems().empty());
    // The first day is 1, not 0, so the reset takes the day from 40 back to 1.
    EXPECT_EQ(Game().World().Day(), 1u);
    EXPECT_FALSE(Game().Started());
    EXPECT_FALSE(Game().EndOfTurnRequested());
}

TEST_F(GameTest, ResettingTheGameStateCleansAnInstalledGameToo) {
    RecordingGame game;
    ASSERT_TRUE(game.World().InitMap(2, 2));
    game.World().AddMapItem(std::make_unique<iMapItem_Lamp>(iPoint(0, 0), 3));
    game.SetStarted(true);
    ResetGameState();
    // The reset empties the installed game in place and leaves it installed.
    EXPECT_EQ(&Game(), &game);
    EXPECT_TRUE(game.World().MapItems().empty());
    EXPECT_FALSE(game.Started());
}

}  // namespace
