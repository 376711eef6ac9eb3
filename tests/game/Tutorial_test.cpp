/*
 * Checks how the tutorial counts its messages: Trigger raises a message's count until MarkDontShow
 * or MarkDontShowAll sets its flag, and after that the count stands still. ResetDontShow lets
 * messages count again, while ResetGameState clears flags and counts alike. Both live in the
 * shared gTutorial, so the fixture resets the game state before and after each test.
 */
#include "game/Tutorial.h"

#include <gtest/gtest.h>

#include "game/GameState.h"

namespace {

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

TEST_F(TutorialTest, MessagesAreCountedUntilMarkedNotToShow) {
    gTutorial.Trigger(TUT_CASTLE_SELECTED);
    gTutorial.Trigger(TUT_CASTLE_SELECTED);
    EXPECT_EQ(gTutorial.Raised(TUT_CASTLE_SELECTED), 2u);
    EXPECT_EQ(gTutorial.Raised(TUT_TAVERN_HIRE), 0u);
    gTutorial.MarkDontShow(TUT_CASTLE_SELECTED);
    EXPECT_TRUE(gTutorial.DontShow(TUT_CASTLE_SELECTED));
    gTutorial.Trigger(TUT_CASTLE_SELECTED);
    // The flag stops further counting but does not wipe the count already reached.
    EXPECT_EQ(gTutorial.Raised(TUT_CASTLE_SELECTED), 2u);
    // Messages outside the table are ignored.
    gTutorial.Trigger(static_cast<TUT_MSG>(35));
    // Values on both sides of the table are tried, since a cast enum can be negative as well as
    // too large.
    gTutorial.Trigger(static_cast<TUT_MSG>(-1));
    gTutorial.MarkDontShow(static_cast<TUT_MSG>(99));
    EXPECT_FALSE(gTutorial.DontShow(static_cast<TUT_MSG>(99)));
    EXPECT_EQ(gTutorial.Raised(static_cast<TUT_MSG>(35)), 0u);
    // A game state reset starts over.
    ResetGameState();
    EXPECT_FALSE(gTutorial.DontShow(TUT_CASTLE_SELECTED));
    EXPECT_EQ(gTutorial.Raised(TUT_CASTLE_SELECTED), 0u);
}

TEST_F(TutorialTest, AllFlagsAreSetAndClearedTogether) {
    gTutorial.MarkDontShowAll();
    for (int m = 0; m < TUT_MSG_COUNT; ++m) EXPECT_TRUE(gTutorial.DontShow(static_cast<TUT_MSG>(m))) << m;
    gTutorial.Trigger(TUT_GAME_STARTS);
    EXPECT_EQ(gTutorial.Raised(TUT_GAME_STARTS), 0u);
    gTutorial.ResetDontShow();
    for (int m = 0; m < TUT_MSG_COUNT; ++m) EXPECT_FALSE(gTutorial.DontShow(static_cast<TUT_MSG>(m))) << m;
    // A trigger never sets a flag.
    gTutorial.Trigger(TUT_GAME_STARTS);
    EXPECT_FALSE(gTutorial.DontShow(TUT_GAME_STARTS));
    // The count is 1, not 2: the trigger made while the flag was set is not made up for later.
    EXPECT_EQ(gTutorial.Raised(TUT_GAME_STARTS), 1u);
}

}  // namespace
