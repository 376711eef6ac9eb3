// The battle drivers: the automatic driver resolving a battle frame by frame and
// showing the result only to a human side, the interactive driver on a recording
// screen with its autobattle, the result dialog's close that cleans the battle up, and
// battles left unfinished. The game double deletes a driver the moment it is cleaned
// up, so any later touch of it shows under the address sanitizer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/AutoBattle.h"
#include "battle/BattleAct.h"
#include "battle/BattleDriverBed.h"
#include "battle/BattleEngine.h"
#include "battle/InteractBattle.h"
#include "game/BattleResultDialog.h"
#include "game/Tutorial.h"
#include "support/RecordingBattleScreen.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::BattleDriverBed;
using testing_support::RecordingBattleScreen;
using testing_support::SeededRandom;
using Lines = std::vector<std::string>;

// Adds nothing to the bed; it exists to give the automatic driver's tests a suite name of their
// own. No recording screen is declared here, unlike in the interactive suite further down.
class AutoBattleDriver : public BattleDriverBed {};

// PID_BLUE belongs to the bed's computer player and PID_NEUTRAL to neither player, so no side here
// is the human's. With strongA left at its default, fifty pikemen attack one peasant, which is why
// A is the expected winner.
TEST_F(AutoBattleDriver, ABattleWithoutAHumanSideEndsInTheFrameOfItsLastActWithNoSoundOrDialog) {
    SeededRandom seeded(3);
    auto* driver = game.Begin(std::make_unique<iAutoBattle>(true, SURF_GRASS, 0), Sides(PID_BLUE, PID_NEUTRAL));
    EXPECT_TRUE(driver->idle());
    EXPECT_TRUE(driver->isCurUnitAI());
    // Sampled before each frame, because the strict game may delete the driver inside Frame and
    // its engine can't be asked afterwards. When the loop stops, the flag describes the start of
    // the final frame: true means acts were still queued then, so the battle ended in the same
    // frame that used up the last one and not in an idle frame after it.
    bool actsBeforeLastFrame = false;
    int frames = 0;
    while (game.driver && frames < 500) {
        actsBeforeLastFrame = !game.driver->Engine().GetActs().IsEmpty();
        game.Frame();
        ++frames;
    }
    ASSERT_EQ(game.driver, nullptr) << "the battle ended within " << frames << " frames";
    EXPECT_TRUE(actsBeforeLastFrame) << "the frame that ended the battle played its last act";
    EXPECT_EQ(game.CallsOf("EndBattle"), Lines{"EndBattle"});
    // The order matters: the winner is told first, then the loser, and the sides are deleted only
    // after both have heard, attacker first. The log lives in the fixture, so it can still be read
    // once the sides are gone.
    EXPECT_EQ(sides, (Lines{"A wins", "B loses", "A gone", "B gone"}));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_EQ(gMusicMgr.currentMusic(), iWideString(L"battle")) << "the music plays on";
}

TEST_F(AutoBattleDriver, AQuickCombatWithAHumanSideShowsTheResultAndIsGoneAtOnce) {
    // Sound and dialog are given from the human's point of view, the outcome from the battle's. In
    // the last case strongA is false, so A has one peasant against B's fifty pikemen; B wins, and
    // since B is PID_RED the human hears the winning sound although the attacker lost.
    struct Case {
        const char* name;
        PLAYER_ID a;
        PLAYER_ID b;
        bool strongA;
        std::string sound;
        std::string dialog;
        Lines outcome;
    };
    const Case cases[] = {
        {"the human attacker wins",
         PID_RED,
         PID_NEUTRAL,
         true,
         "battle/combat_win",
         "BattleResult: Victory! / ",
         {"A wins", "B loses", "A gone", "B gone"}},
        {"the human attacker loses",
         PID_RED,
         PID_NEUTRAL,
         false,
         "battle/combat_lose",
         "BattleResult: Your forces are defeated / ",
         {"B wins", "A loses", "A gone", "B gone"}},
        {"a human defender beats a computer attacker",
         PID_BLUE,
         PID_RED,
         false,
         "battle/combat_win",
         "BattleResult: Victory! / ",
         {"B wins", "A loses", "A gone", "B gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what the previous one left is cleared. The music has to
        // be started again because a shown result stops it; otherwise the later check for silence
        // would pass by itself. The list of opened dialogs keeps growing, so its size is noted and
        // compared with one more.
        sides.clear();
        audio->ClearCalls();
        gMusicMgr.playMusic(L"battle", true);
        const size_t opened = dialogs.Opened().size();
        SeededRandom seeded(3);
        game.Begin(std::make_unique<iAutoBattle>(true, SURF_GRASS, 0), Sides(c.a, c.b, c.strongA));
        game.RunWhileDriver(500);
        ASSERT_EQ(game.driver, nullptr);
        EXPECT_EQ(Sounds(), Lines{c.sound});
        ASSERT_EQ(dialogs.Opened().size(), opened + 1);
        EXPECT_EQ(dialogs.Opened().back(), c.dialog);
        EXPECT_EQ(sides, c.outcome) << "cleaned up with the dialog still open";
        EXPECT_TRUE(gMusicMgr.currentMusic().Empty());

        // The dialog outlives the driver and closes with no follow-up.
        auto* result = dialogs.TopAs<DialogController_BattleResult>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->PendingCallbacks(), 0u);
        // Both sides have been deleted by now, as the log has just shown, so the name must be
        // readable from the dialog without them.
        EXPECT_EQ(result->Side(0).name, iWideString(L"test side"));
        EXPECT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
        EXPECT_EQ(dialogs.OpenCount(), 0u);
    }
}

TEST_F(AutoBattleDriver, ABattleDecidedByThePlacementEndsInsideItsBeginning) {
    auto info = Sides(PID_RED, PID_NEUTRAL);
    // The battle info already points at the side, so emptying its army here still affects the
    // battle about to begin. The downcast holds because Sides creates both members as TrackedSide,
    // which derives from TestBattleMember.
    static_cast<testing_support::TestBattleMember*>(info.defender)->Owned().ResetArmy();
    // The returned pointer is dropped on purpose: the strict game deletes the driver while
    // BeginBattle is still running, so Begin hands back a dangling pointer. No frame is run
    // either, so what follows is the work of the beginning alone.
    game.Begin(std::make_unique<iAutoBattle>(true, SURF_GRASS, 0), info);
    EXPECT_EQ(game.driver, nullptr);
    EXPECT_EQ(game.CallsOf("EndBattle"), Lines{"EndBattle"});
    EXPECT_EQ(Sounds(), Lines{"battle/combat_win"});
    EXPECT_EQ(dialogs.Opened(), Lines{"BattleResult: Victory! / "});
    EXPECT_EQ(sides, (Lines{"A wins", "B loses", "A gone", "B gone"}));
}

TEST_F(AutoBattleDriver, ABattleLeftUnfinishedReleasesItsSidesWithNoOutcome) {
    auto* driver = game.Begin(std::make_unique<iAutoBattle>(true, SURF_GRASS, 0), Sides(PID_RED, PID_NEUTRAL));
    // One frame gets the battle going without deciding it, which the next check confirms. After
    // OnEndBattle the raw driver pointer is dangling, so the checks go through game.driver and the
    // logs.
    game.Frame();
    ASSERT_NE(game.driver, nullptr);
    // What the game does when it is left during a battle.
    driver->OnEndBattle();
    EXPECT_EQ(game.driver, nullptr);
    EXPECT_EQ(sides, (Lines{"A gone", "B gone"}));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(dialogs.Opened().empty());
}

class InteractBattleDriver : public BattleDriverBed {
protected:
    // The screen is given the driver's address before the move, since made is empty afterwards,
    // and before the battle begins, since the beginning already calls the screen. The pointer
    // returned is good only while game.driver holds the driver.
    iInteractBattle* Begin(PLAYER_ID a, PLAYER_ID b, bool strongA = true) {
        auto made = std::make_unique<iInteractBattle>(SURF_SNOW, 7);
        screen.expectedDriver = made.get();
        return game.Begin(std::move(made), Sides(a, b, strongA));
    }

    // Destroyed before the bed's own members, but TearDown runs earlier still and drops a driver
    // that is left over, so the screen outlives it.
    RecordingBattleScreen screen;
};

TEST_F(InteractBattleDriver, TheScreenIsSetUpShownAndToldOfEveryReport) {
    iInteractBattle* driver = Begin(PID_RED, PID_NEUTRAL);
    EXPECT_EQ(driver->Screen(), &screen);
    EXPECT_EQ(screen.calls, (Lines{"scene.setup SNOW 7", "scene.Push", "scene.BeginBattle", "controls.BeginBattle",
                                   "field.BeginBattle", "controls.AddLogEvent Round 1", "controls.OnGroupChanged",
                                   "field.OnGroupChanged"}));
    EXPECT_EQ(gTutorial.Raised(TUT_BATTLE_BEGINS), 1u);
    EXPECT_EQ(screen.groupsAdded, 2) << "both stacks were placed";
    EXPECT_TRUE(driver->isCurrentUnitHuman());
    EXPECT_FALSE(driver->isCurUnitAI()) << "the player's pikemen have the turn";

    // The player's command plays one act whenever the field is idle. The blinded
    // peasants take no turn in between.
    driver->Engine().DefenderArmy().At(0)->SetBlinded(true);
    screen.calls.clear();
    screen.groupsAdded = 0;
    // The command queues its acts and begins the first at once, which accounts for the three calls
    // before any frame has run. Further acts wait for a frame that finds the screen idle: the
    // frame with idle false leaves the count at three, and the next one, with idle true, brings
    // the first OnMove.
    driver->Engine().Move(iPoint(3, 5), 0);
    EXPECT_EQ(screen.calls, (Lines{"controls.OnStartActList", "field.OnStartActList", "field.OnBeginMoving"}));
    screen.idle = false;
    game.Frame();
    EXPECT_EQ(screen.calls.size(), 3u) << "nothing plays while the field animates";
    screen.idle = true;
    game.Frame();
    EXPECT_EQ(screen.calls.back(), "field.OnMove");
    // Plays the rest of the move, with ten frames as a bound so that a stuck list fails the test
    // instead of hanging it. The counter was reset after the placement, so the three it reaches
    // are the steps of this move alone.
    for (int frame = 0; frame < 10 && !driver->Engine().GetActs().IsEmpty(); ++frame) game.Frame();
    EXPECT_EQ(screen.groupsAdded, 3) << "the group is placed again at each of its three steps";
    EXPECT_EQ(driver->Engine().AssaulterArmy().At(0)->Pos(), iPoint(3, 5));
    driver->AddTemporaryLogMsg(iWideString(L"hint"));
    EXPECT_EQ(screen.calls.back(), "controls.AddTemporaryLogMsg hint");
}

TEST_F(InteractBattleDriver, AWonBattleWaitsForTheResultDialogAndItsCloseCleansUp) {
    struct Case {
        const char* name;
        PLAYER_ID b;
        bool strongA;
        std::string sound;
        Lines outcome;
    };
    const Case cases[] = {
        {"won by the human side", PID_NEUTRAL, true, "battle/combat_win", {"A wins", "B loses", "A gone", "B gone"}},
        {"won by a neutral side", PID_NEUTRAL, false, "battle/combat_lose", {"B wins", "A loses", "A gone", "B gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sides.clear();
        audio->ClearCalls();
        screen.calls.clear();
        SeededRandom seeded(5);
        iInteractBattle* driver = Begin(PID_RED, c.b, c.strongA);
        driver->SetAutobattle(true);
        // Waits for the dialog and not for the driver's end, because the interactive driver stays
        // alive until the dialog is answered. The outcome is held back as well: the sides hear of
        // it, and are deleted, only at the close.
        for (int frame = 0; frame < 500 && dialogs.OpenCount() == 0; ++frame) game.Frame();
        ASSERT_EQ(dialogs.OpenCount(), 1u);
        EXPECT_EQ(Sounds(), Lines{c.sound});
        EXPECT_TRUE(gMusicMgr.currentMusic().Empty());
        ASSERT_NE(game.driver, nullptr) << "the driver waits for the dialog";
        EXPECT_TRUE(sides.empty()) << "nothing applied yet";
        EXPECT_EQ(screen.pushed, 1) << "the screen stays under the dialog";
        // Cleared so that the next frame can be shown to play nothing; the list compared after the
        // answer then holds just the closing calls. The driver pointer must not be used past that
        // answer, which deletes the driver.
        screen.calls.clear();
        game.Frame();
        EXPECT_TRUE(screen.calls.empty()) << "nothing plays under the dialog";

        EXPECT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
        EXPECT_EQ(game.driver, nullptr);
        EXPECT_EQ(screen.calls, (Lines{"controls.EndBattle", "field.EndBattle", "scene.Pop"}));
        EXPECT_EQ(screen.pushed, 0);
        EXPECT_EQ(sides, c.outcome);
        gMusicMgr.playMusic(L"battle", true);
    }
}

TEST_F(InteractBattleDriver, AutobattleTakesOverOnlyWhenNothingAnimates) {
    iInteractBattle* driver = Begin(PID_RED, PID_NEUTRAL);
    // Refers to a stack inside the driver's engine, so it is valid only while the driver lives. It
    // is used below for its address, to tell whose move was begun.
    iBattleGroup& pikemen = *driver->Engine().AssaulterArmy().At(0);
    screen.idle = false;
    driver->SetAutobattle(true);
    EXPECT_TRUE(driver->IsAutoBattle());
    EXPECT_TRUE(driver->isCurUnitAI());
    EXPECT_TRUE(driver->Engine().GetActs().IsEmpty()) << "the flag alone is set during an animation";

    // Autobattle is switched off first so that switching it on again, now with an idle screen, is
    // a fresh start. Only this second call makes the AI act within SetAutobattle itself, with no
    // frame in between.
    driver->SetAutobattle(false);
    EXPECT_FALSE(driver->isCurUnitAI());
    screen.idle = true;
    driver->SetAutobattle(true);
    ASSERT_FALSE(driver->Engine().GetActs().IsEmpty()) << "the AI played the pikemen at once";
    const auto* first = DynamicCast<iBattleAct_BeginMoving>(driver->Engine().GetActs().Front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->group, &pikemen) << "on their way to the peasants";

    // From then on the battle plays itself to its end.
    for (int frame = 0; frame < 500 && dialogs.OpenCount() == 0; ++frame) game.Frame();
    EXPECT_EQ(dialogs.OpenCount(), 1u);
}

TEST_F(InteractBattleDriver, ABattleDecidedByThePlacementShowsItsResultWithoutTheScreen) {
    auto info = Sides(PID_RED, PID_NEUTRAL);
    static_cast<testing_support::TestBattleMember*>(info.defender)->Owned().ResetArmy();
    // Built without the fixture's Begin, which makes its own sides and leaves no moment to empty
    // the defender's army. Unlike the automatic driver in the same situation, this one survives
    // the beginning and waits for the dialog's answer.
    auto made = std::make_unique<iInteractBattle>(SURF_GRASS, 0);
    game.Begin(std::move(made), info);
    ASSERT_NE(game.driver, nullptr);
    EXPECT_EQ(screen.calls, Lines{"scene.setup GRASS 0"});
    EXPECT_EQ(dialogs.Opened(), Lines{"BattleResult: Victory! / "});
    EXPECT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_EQ(game.driver, nullptr);
    EXPECT_EQ(screen.calls, Lines{"scene.setup GRASS 0"}) << "a screen never shown is not closed";
    EXPECT_EQ(sides, (Lines{"A wins", "B loses", "A gone", "B gone"}));
}

TEST_F(InteractBattleDriver, ABattleLeftUnfinishedClosesTheScreenWithNoDialog) {
    iInteractBattle* driver = Begin(PID_RED, PID_NEUTRAL);
    screen.calls.clear();
    // No result has been reached, so the sides are released without a win or a loss. The screen
    // was shown, so it does get its closing calls, in the same order as after a finished battle.
    driver->OnEndBattle();
    EXPECT_EQ(game.driver, nullptr);
    EXPECT_EQ(screen.calls, (Lines{"controls.EndBattle", "field.EndBattle", "scene.Pop"}));
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(sides, (Lines{"A gone", "B gone"}));
}

TEST_F(InteractBattleDriver, ALeftGameWithTheResultOnShowCleansUpAndTheDialogLaterCallsNobody) {
    SeededRandom seeded(5);
    iInteractBattle* driver = Begin(PID_RED, PID_NEUTRAL);
    driver->SetAutobattle(true);
    for (int frame = 0; frame < 500 && dialogs.OpenCount() == 0; ++frame) game.Frame();
    ASSERT_EQ(dialogs.OpenCount(), 1u);
    screen.calls.clear();
    // The battle is already decided here, so leaving the game applies the outcome that the
    // dialog's close would have applied: the log has a winner and a loser, unlike that of an
    // unfinished battle.
    driver->OnEndBattle();
    EXPECT_EQ(game.driver, nullptr);
    EXPECT_EQ(dialogs.OpenCount(), 1u) << "no second dialog";
    EXPECT_EQ(screen.calls, (Lines{"controls.EndBattle", "field.EndBattle", "scene.Pop"}));
    EXPECT_EQ(sides, (Lines{"A wins", "B loses", "A gone", "B gone"}));
    screen.calls.clear();
    // The driver is gone while its dialog is still open. Answering must not reach back to it; a
    // call that did would touch a deleted object or show up in the cleared screen log.
    EXPECT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(InteractBattleDriver, WithoutAScreenTheAIPlaysEveryUnit) {
    // Taken away before the driver is made, so that the driver finds no screen. The attacker still
    // belongs to the human, yet the AI has the turn from the start, with no call to SetAutobattle.
    // The result dialog opens all the same, and the driver waits for its answer.
    InstallBattleScreen(nullptr);
    SeededRandom seeded(5);
    auto* driver = game.Begin(std::make_unique<iInteractBattle>(SURF_GRASS, 0), Sides(PID_RED, PID_NEUTRAL));
    EXPECT_EQ(driver->Screen(), nullptr);
    EXPECT_TRUE(driver->isCurUnitAI());
    for (int frame = 0; frame < 500 && dialogs.OpenCount() == 0; ++frame) game.Frame();
    ASSERT_EQ(dialogs.OpenCount(), 1u);
    EXPECT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_EQ(game.driver, nullptr);
    // Undoes the removal at the top of the test, so the fixture's screen is the installed one
    // again when the test ends.
    InstallBattleScreen(&screen);
}

}  // namespace
