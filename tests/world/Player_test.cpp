// A player's lists of heroes, castles and ownerables and which hero or castle is
// current.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "objects/Castle.h"
#include "objects/OwnCnst.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::RecordingGame;

// Tests the lists and the current selection of a player that stands alone, without being added to
// a world. The helpers hand a hero or a castle to the player and return a borrowed pointer, so a
// test can compare it with what the player reports later. The recorded calls tie the parts
// together: they show which selection follows a removal and in what order notices and win tests
// come.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    // The hero is told its owner before the player takes it over. After the move only the pointer
    // returned by AddHero refers to it.
    iHero* Hero(const wchar_t* sid) {
        std::unique_ptr<iHero> hero = testing_support::MakeTestHero(sid);
        hero->Init(&player, iPoint(1, 1), 0, true);
        return player.AddHero(std::move(hero), false);
    }
    iCastle* Castle(int x) {
        bool result = true;
        return player.AddCastle(
            std::make_unique<iCastle>(nullptr, iPoint(x, 0), L"CASTLE_NAME_01", iWideString(), false), result, false);
    }

    testing_support::SeededRandom seeded{1};
    RecordingGame game;
    // Members are destroyed in reverse order, so the player goes while the recording game still
    // exists to take its calls.
    iPlayer player{PTM_HUMAN_ONLY, PID_CYAN, NATION_ELVES, iSize(16, 16)};
};

TEST_F(PlayerTest, ANewPlayerHoldsNothing) {
    EXPECT_EQ(player.PlayerType(), PT_HUMAN);
    EXPECT_EQ(player.PlayerId(), PID_CYAN);
    EXPECT_TRUE(player.Heroes().empty());
    EXPECT_TRUE(player.Castles().empty());
    EXPECT_TRUE(player.Ownerables().empty());
    EXPECT_TRUE(player.Minerals().IsZero());
    EXPECT_EQ(player.CurHero(), nullptr);
    EXPECT_EQ(player.CurCastle(), nullptr);
}

TEST_F(PlayerTest, TheFirstHeroBecomesCurrentAndListsRunNewestFirst) {
    iCastle* castle = Castle(0);
    // With a castle current, the first hero has to clear it; the second hero then leaves the first
    // one current.
    player.SetCurCastle(castle);
    iHero* first = Hero(L"first");
    iHero* second = Hero(L"second");
    // Becoming current by being added sends no OnCurrentHeroChanged, unlike the selection after a
    // removal.
    EXPECT_EQ(player.CurHero(), first);
    EXPECT_EQ(player.CurCastle(), nullptr) << "a current hero clears the current castle";
    EXPECT_EQ(player.Heroes().front().get(), second);
    // Each hero's set-up empties its army: once in the pool, once for the player.
    // The castle made current is selected.
    EXPECT_EQ(game.Calls(),
              (std::vector<std::string>{
                  "OnAddCastle castle@0,0", "CheckPlayerWinAndLose player:3", "OnCastleChanged castle@0,0",
                  "OnHeroArmyChanged hero:first", "OnHeroArmyChanged hero:first", "CheckPlayerWinAndLose player:3",
                  "OnAddHero hero:first", "OnHeroArmyChanged hero:second", "OnHeroArmyChanged hero:second",
                  "CheckPlayerWinAndLose player:3", "OnAddHero hero:second"}));
}

TEST_F(PlayerTest, ARemovedCurrentHeroIsFollowedByAHeroThenACastleThenNothing) {
    iHero* first = Hero(L"first");
    iHero* second = Hero(L"second");
    iCastle* castle = Castle(0);
    game.ClearCalls();

    // The flag asks for the win test, so the test is recorded for this removal and missing from
    // the next one, which passes false.
    std::unique_ptr<iHero> removed = player.RemoveHero(first, true);
    EXPECT_EQ(removed.get(), first);
    EXPECT_EQ(player.CurHero(), second);
    removed = player.RemoveHero(second, false);
    EXPECT_EQ(player.CurHero(), nullptr);
    EXPECT_EQ(player.CurCastle(), castle);
    // Each follower is selected; the sight follows every removal, all of it redrawn
    // (land once seen stays in sight on the easiest difficulty).
    EXPECT_EQ(game.Calls(),
              (std::vector<std::string>{"OnCurrentHeroChanged player:3 hero:second",
                                        "OnPlayerFogMapUpdated player:3 1 (1,1)r4 (0,0)r5", "OnDelHero hero:first",
                                        "CheckPlayerWinAndLose player:3", "OnCastleChanged castle@0,0",
                                        "OnPlayerFogMapUpdated player:3 1", "OnDelHero hero:second"}));

    // Nothing is left to follow the last castle, so both current pointers become null.
    std::unique_ptr<iCastle> taken = player.RemoveCastle(castle, false);
    EXPECT_EQ(player.CurCastle(), nullptr);
    EXPECT_EQ(player.CurHero(), nullptr);

    testing_support::LogCapture log;
    // A removal of something the player does not hold returns null and leaves one log line, even
    // where the flag asks for the win test.
    EXPECT_EQ(player.RemoveHero(first, true), nullptr);
    EXPECT_EQ(player.RemoveCastle(castle, true), nullptr);
    iOwnCnst mine(nullptr, iPoint(0, 0));
    EXPECT_EQ(player.RemoveCnst(&mine), nullptr);
    EXPECT_EQ(log.CountContaining("player 3 does not hold the hero to remove"), 1u) << log.Dump();
    EXPECT_EQ(log.CountContaining("player 3 does not own the castle to remove"), 1u) << log.Dump();
    EXPECT_EQ(log.CountContaining("player 3 does not own the construction to remove"), 1u) << log.Dump();
}

TEST_F(PlayerTest, TheLastCastleGivesWayToTheFirstHero) {
    iCastle* older = Castle(0);
    iCastle* newer = Castle(1);
    player.SetCurCastle(newer);
    std::unique_ptr<iCastle> taken = player.RemoveCastle(newer, false);
    // A castle is followed by another castle as long as one is left.
    EXPECT_EQ(player.CurCastle(), older);
    iHero* hero = Hero(L"hero");
    // Adding the first hero made it current, so the castle has to be selected again before its
    // removal can show the change to the hero.
    player.SetCurCastle(older);
    taken = player.RemoveCastle(older, false);
    EXPECT_EQ(player.CurHero(), hero);
    EXPECT_EQ(player.CurCastle(), nullptr);
}

TEST_F(PlayerTest, MineralsNeverFallBelowNothingAndEveryChangeIsTested) {
    EXPECT_EQ(player.AddMineral(MINERAL_GOLD, 300, false), 300);
    game.ClearCalls();
    // 300 - 500 = -200 is held at 0. The value returned is the amount now held, not the change.
    EXPECT_EQ(player.AddMineral(MINERAL_GOLD, -500, false), 0);
    EXPECT_EQ(player.Minerals()[MINERAL_GOLD], 0);
    EXPECT_EQ(game.Calls(),
              (std::vector<std::string>{"OnPlayerMineralsChanged player:3 [300,0,0,0,0,0,0] [0,0,0,0,0,0,0]",
                                        "CheckPlayerWinAndLose player:3"}));
    EXPECT_EQ(player.AddMineral(MINERAL_SULFUR, 2147483647, false), 2147483647);
    // The first call reaches the largest 32-bit int, so adding 5 would overflow; the amount stays
    // at that limit.
    EXPECT_EQ(player.AddMineral(MINERAL_SULFUR, 5, false), 2147483647) << "held, not wrapped";

    game.winLoseAnswer = [](iPlayer*) { return true; };
    // When the win test acts, 0 is returned although the 7 ore were added, so a caller must not
    // take this result for the amount held.
    EXPECT_EQ(player.AddMineral(MINERAL_ORE, 7, false), 0) << "the test acted";
    EXPECT_EQ(player.Minerals()[MINERAL_ORE], 7);

    testing_support::LogCapture log;
    game.ClearCalls();
    // Returning 0 alone would prove little, as the win test still answers true. The empty record
    // shows that the refusal comes before any notice or test.
    EXPECT_EQ(player.AddMineral(static_cast<MINERAL_TYPE>(7), 7, false), 0);
    EXPECT_TRUE(game.Calls().empty());
    ASSERT_EQ(log.Count(40, "vd"), 1u);
    EXPECT_EQ(log.Find(40)[0].message, "player 3: mineral 7 refused");
}

}  // namespace
