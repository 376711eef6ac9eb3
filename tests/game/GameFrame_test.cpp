// The game object's frame and its battles: the world steps only without a battle, a
// battle begun in the world's step plays in the same frame, the end of turn comes last;
// the choice of the driver, the autosave and the player at the screen at a battle's
// start; a driver that ends inside its own calls is deleted only after they return;
// leaving the game during a battle applies and shows nothing and frees everything.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleInfo.h"
#include "battle/BattleWrapper.h"
#include "battle/InteractBattle.h"
#include "core/CreatureDesc.h"
#include "core/Settings.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/KeyValueStore.h"
#include "support/BattleDoubles.h"
#include "support/LogCapture.h"
#include "support/RecordingBattleScreen.h"
#include "support/RecordingScreens.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::RecordingBattleWrapper;
using testing_support::TestBattleMember;
using Lines = std::vector<std::string>;

// A driver that writes its update and its deletion into the trace; with endOnUpdate
// its update ends the battle as the engine's last act does, and then goes on using
// itself, as the callers on that chain do until they return.
class TracedDriver : public RecordingBattleWrapper {
public:
    TracedDriver(bool automatic, SURF_TYPE surface, int variant, Lines& trace)
        : RecordingBattleWrapper(automatic, surface, variant), m_trace(trace) {
        // As the real drivers do: the end cleans up, at once here.
        cleanUpOnEnd = true;
    }
    // The trace is held by reference and written even during destruction, so it has to outlive the
    // driver; the fixture declares it ahead of the game for that reason.
    ~TracedDriver() override { m_trace.push_back("driver deleted"); }
    void update(float) override {
        m_trace.push_back("driver update");
        if (!endOnUpdate) return;
        CleanupBattle();
        // Writes to a member after the clean-up. If the game deleted the driver inside
        // CleanupBattle, this would touch freed memory, so the line relies on the deletion being
        // put off.
        ++callsAfterCleanup;
        m_trace.push_back("driver update returns");
    }
    void OnEndBattle() override {
        // Recorded before the base class takes over, because with cleanUpOnEnd set the battle is
        // cleaned up in there.
        m_trace.push_back(Result().winner ? "driver end with an outcome" : "driver end without an outcome");
        RecordingBattleWrapper::OnEndBattle();
    }
    bool endOnUpdate = false;
    int callsAfterCleanup = 0;

private:
    Lines& m_trace;
};

// A side that says when it is deleted.
class CountedSide : public TestBattleMember {
public:
    CountedSide(Side side, PLAYER_ID owner, int& deleted)
        : TestBattleMember(side, iFurtSkills(), owner), m_deleted(deleted) {
        // Five creatures make the side able to fight: peasants for the attacker, orcs for the
        // defender. Without them the placement would decide the battle at once.
        Owned().SetArmyGroup(0, iCreatGroup(side == ASSAULTER ? CREAT_PEASANT : CREAT_ORC, 5));
    }
    ~CountedSide() override { ++m_deleted; }

private:
    int& m_deleted;
};

// A player whose per-frame step the test writes.
class SteppingPlayer : public iPlayer {
public:
    // The size matches the 6 by 6 map that the fixture builds.
    SteppingPlayer(PLAYER_ID id, PLAYER_TYPE type, Lines& trace)
        : iPlayer(PTM_HUMAN_OR_COMPUTER, id, NATION_HIGHMEN, iSize(6, 6)), m_type(type), m_trace(trace) {}
    PLAYER_TYPE PlayerType() const override { return m_type; }
    void Process(float) override {
        m_trace.push_back("world step " + std::to_string(static_cast<int>(PlayerId())));
        // Runs inside the world's step, which lets a test begin a battle from the place where play
        // would begin one.
        if (onStep) onStep();
    }
    std::function<void()> onStep;

private:
    PLAYER_TYPE m_type;
    Lines& m_trace;
};

// The game object with a traced driver in place of the real ones.
class TracedGame : public iGame {
public:
    explicit TracedGame(Lines& trace) : m_trace(trace) {}
    void OnPlayerChanged(iPlayer* player, bool isActor) override {
        m_trace.push_back("turn passes to " + std::to_string(static_cast<int>(player->PlayerId())));
        // The hook runs while the turn is passing and before the base class handles the change, so
        // a request it raises falls in the middle of the handover.
        if (onPlayerChanged) onPlayerChanged();
        iGame::OnPlayerChanged(player, isActor);
    }
    // Replaces the real save, so a test can see that a save was asked for and when, without a file
    // being written.
    void Autosave() override { m_trace.push_back("autosave"); }
    std::function<void()> onPlayerChanged;
    std::vector<std::string> drivers;
    // Does not own the driver. It dangles once the game has deleted that driver, so it is good
    // only until the frame that frees it.
    TracedDriver* last = nullptr;
    std::function<void(TracedDriver&)> onDriver;

protected:
    std::unique_ptr<iBattleWrapper> MakeBattleDriver(bool automatic, SURF_TYPE surface, int variant) override {
        drivers.push_back(automatic ? "automatic" : "interactive");
        auto driver = std::make_unique<TracedDriver>(automatic, surface, variant, m_trace);
        last = driver.get();
        // Called before the driver is handed to the game, so what a test sets here is in force
        // before the battle makes any use of it.
        if (onDriver) onDriver(*driver);
        return driver;
    }

private:
    Lines& m_trace;
};

class GameFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        // A creature both sides can field, so the placement leaves the battle to be fought.
        for (CREATURE_TYPE type : {CREAT_PEASANT, CREAT_ORC}) {
            CREAT_DESC[type].size = 1;
            CREAT_DESC[type].hp = 5;
            CREAT_DESC[type].speed = type == CREAT_ORC ? 6 : 4;
            CREAT_DESC[type].mindamage = 1;
            CREAT_DESC[type].maxdamage = 2;
        }
        auto store = std::make_unique<platform::MemoryKeyValueStore>();
        // Settings go to a store in memory, which keeps the tests off the player's real settings
        // and independent of each other.
        platform::KeyValueStore::SetInstance(std::move(store));
        // Both settings start as off, so a human's battle gets the interactive driver and no
        // autosave line enters a trace unless a test turns one on.
        gSettings.SetEntryValue(CET_QUICKCOMBAT, 0, true);
        gSettings.SetEntryValue(CET_AUTOSAVE, 0, true);
        previous = InstallGame(&game);
        testing_support::WorldBuilder::Uniform(6, 6, 'g').Build(game.World());
        // The turn passes in the order of these calls: red, blue, green, which appear in the trace
        // as 0, 2 and 1.
        red = Add(PID_RED, PT_HUMAN);
        blue = Add(PID_BLUE, PT_COMPUTER);
        green = Add(PID_GREEN, PT_HUMAN);
        game.World().SetCurPlayer(red);
        game.World().SetActor(red);
        trace.clear();
        screens.ClearCalls();
    }
    void TearDown() override {
        // Some tests end with a battle still running. The state is reset while this game is still
        // installed and the store still exists, and the driver's last lines can still go into the
        // trace.
        game.ResetState();
        InstallGame(previous);
        platform::KeyValueStore::SetInstance(nullptr);
        ResetGameState();
    }
    SteppingPlayer* Add(PLAYER_ID id, PLAYER_TYPE type) {
        auto player = std::make_unique<SteppingPlayer>(id, type, trace);
        auto* raw = player.get();
        game.World().AddPlayer(std::move(player));
        return raw;
    }
    iBattleInfo Sides(PLAYER_ID attacker, PLAYER_ID defender) {
        // Both sides add to the same counter when they are deleted, so a count of 2 means that one
        // battle's sides have been freed completely.
        return iBattleInfo(new CountedSide(iBattleMember::ASSAULTER, attacker, deleted),
                           new CountedSide(iBattleMember::DEFENDER, defender, deleted));
    }
    void Frame() { game.update(1.0f / 60.0f); }

    testing_support::RecordingScreens screens;
    // Declared before the game so that it is destroyed later, since the game, its players and its
    // drivers write to it by reference.
    Lines trace;
    TracedGame game{trace};
    iGame* previous = nullptr;
    SteppingPlayer* red = nullptr;
    SteppingPlayer* blue = nullptr;
    SteppingPlayer* green = nullptr;
    int deleted = 0;
};

TEST_F(GameFrame, TheWorldStepsOnlyWithoutABattleAndABattleBegunInItPlaysAtOnce) {
    Frame();
    // Three players are in the world, but only the one whose turn it is takes a step, here red
    // with number 0.
    EXPECT_EQ(trace, (Lines{"world step 0"}));

    trace.clear();
    red->onStep = [&] {
        red->onStep = nullptr;
        game.BeginBattle(Sides(PID_RED, PID_NEUTRAL), SURF_GRASS, 0, false);
    };
    Frame();
    // The check for a battle comes after the world's step, so a battle begun during that step gets
    // its first update in the same frame rather than in the next.
    EXPECT_EQ(trace, (Lines{"world step 0", "driver update"}));
    ASSERT_NE(game.Battle(), nullptr);

    trace.clear();
    Frame();
    Frame();
    EXPECT_EQ(trace, (Lines{"driver update", "driver update"})) << "the world waits for the battle";
}

TEST_F(GameFrame, TheEndOfTurnComesLastAndARequestRaisedWhileItPassesIsDropped) {
    game.RequestEndOfTurn();
    // The request arrives while the first one is being served. If it were kept, the next frame
    // would end blue's turn before blue had done anything.
    game.onPlayerChanged = [&] { game.RequestEndOfTurn(); };
    Frame();
    EXPECT_EQ(trace, (Lines{"world step 0", "turn passes to 2"}));
    EXPECT_FALSE(game.EndOfTurnRequested());
    EXPECT_EQ(game.World().CurPlayer(), blue);

    // With a battle, after the battle's step.
    game.onPlayerChanged = nullptr;
    game.BeginBattle(Sides(PID_BLUE, PID_NEUTRAL), SURF_GRASS, 0, false);
    trace.clear();
    game.RequestEndOfTurn();
    Frame();
    // The battle takes the place of the world's step, but a running battle does not hold back the
    // end of turn, which passes from blue to green, number 1.
    EXPECT_EQ(trace, (Lines{"driver update", "turn passes to 1"}));
}

TEST_F(GameFrame, ADriverThatEndsInItsOwnUpdateIsDeletedWhenTheUpdateHasReturned) {
    // Set through the hook because the driver comes into being inside BeginBattle, where the test
    // has no pointer to it yet.
    game.onDriver = [](TracedDriver& driver) { driver.endOnUpdate = true; };
    game.BeginBattle(Sides(PID_RED, PID_NEUTRAL), SURF_GRASS, 0, false);
    ASSERT_NE(game.Battle(), nullptr);
    trace.clear();
    Frame();
    // The middle line is the point of the test: the deletion comes after the driver's update has
    // returned to the frame, not inside CleanupBattle.
    EXPECT_EQ(trace, (Lines{"driver update", "driver update returns", "driver deleted"}));
    EXPECT_EQ(game.Battle(), nullptr);
    // Within a frame the finished driver is freed before the frame ends, so nothing is left
    // waiting for the next one.
    EXPECT_EQ(game.FinishedBattles(), 0u);
    EXPECT_EQ(deleted, 2) << "the clean-up freed both sides";

    trace.clear();
    Frame();
    EXPECT_EQ(trace, (Lines{"world step 0"})) << "the world goes on";
}

TEST_F(GameFrame, ADriverThatEndsOutsideTheFrameGoesAtTheStartOfTheNext) {
    game.BeginBattle(Sides(PID_RED, PID_NEUTRAL), SURF_GRASS, 0, false);
    TracedDriver* driver = game.last;
    ASSERT_EQ(game.Battle(), driver);
    // The result dialog's callback cleans up, and its chain goes on afterwards.
    driver->CleanupBattle();
    EXPECT_EQ(game.Battle(), nullptr);
    EXPECT_EQ(game.FinishedBattles(), 1u) << "still on the dialog callback's stack";
    // Reading from the driver here is possible because it has only been moved aside: the game no
    // longer counts it as the running battle but has not deleted it yet.
    EXPECT_EQ(driver->events.back(), "CleanupBattle");
    trace.clear();
    Frame();
    // The deletion opens the frame, and since no battle is left the world steps again in that same
    // frame.
    EXPECT_EQ(trace, (Lines{"driver deleted", "world step 0"}));
}

TEST_F(GameFrame, ABattleThePlacementDecidesIsOverWhenBeginBattleReturns) {
    auto* attacker = new CountedSide(iBattleMember::ASSAULTER, PID_RED, deleted);
    auto* defender = new TestBattleMember(iBattleMember::DEFENDER);  // nobody to fight
    game.BeginBattle(iBattleInfo(attacker, defender), SURF_GRASS, 0, false);
    // There is no frame in this test, so both the end and the deletion happen within BeginBattle.
    // Unlike a battle that is abandoned, this one has a winner to report.
    EXPECT_EQ(trace, (Lines{"driver end with an outcome", "driver deleted"}));
    EXPECT_EQ(game.Battle(), nullptr);
    // Only the attacker is a CountedSide, so 1 is the full count here.
    EXPECT_EQ(deleted, 1);
}

TEST_F(GameFrame, TheDriverFollowsTheRequestTheSettingAndTheKindsOfBothSides) {
    struct Case {
        const char* what;
        PLAYER_ID attacker;
        PLAYER_ID defender;
        bool asked;
        int quickCombat;
        const char* driver;
    };
    // With no human the battle is automatic, and with two humans it is interactive whatever was
    // asked or set. With exactly one human, on either side, a request or the quick combat setting
    // makes it automatic; otherwise it is interactive.
    const Case cases[] = {
        {"human against neutral", PID_RED, PID_NEUTRAL, false, 0, "interactive"},
        {"human against neutral, asked", PID_RED, PID_NEUTRAL, true, 0, "automatic"},
        {"human against neutral, quick combat", PID_RED, PID_NEUTRAL, false, 1, "automatic"},
        {"human against computer", PID_RED, PID_BLUE, false, 0, "interactive"},
        {"human against computer, quick combat", PID_RED, PID_BLUE, false, 1, "automatic"},
        {"human against human, asked", PID_RED, PID_GREEN, true, 0, "interactive"},
        {"human against human, quick combat", PID_RED, PID_GREEN, true, 1, "interactive"},
        {"computer against neutral", PID_BLUE, PID_NEUTRAL, false, 0, "automatic"},
        {"computer against computer", PID_BLUE, PID_BLUE, false, 0, "automatic"},
        {"computer against human", PID_BLUE, PID_RED, false, 0, "interactive"},
        {"computer against human, quick combat", PID_BLUE, PID_RED, false, 1, "automatic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSettings.SetEntryValue(CET_QUICKCOMBAT, c.quickCombat, true);
        game.drivers.clear();
        game.BeginBattle(Sides(c.attacker, c.defender), SURF_GRASS, 0, c.asked);
        EXPECT_EQ(game.drivers, (Lines{c.driver}));
        // The clean-up only sets the driver aside and the following frame deletes it. Without
        // ending the battle first, the next case would be refused because one is already running.
        game.last->CleanupBattle();
        Frame();
    }
}

TEST_F(GameFrame, TheAutosaveFollowsThePlayerWhoseTurnItIsNotTheAttacker) {
    struct Case {
        const char* what;
        SteppingPlayer* current;
        PLAYER_ID attacker;
        int autosave;
        bool saves;
    };
    // The second row tells the two rules apart: blue attacks, but it is red's turn, so the save is
    // made. In the third row it is blue's own turn and no save follows, although the setting is
    // on.
    const Case cases[] = {
        {"a human's turn", red, PID_RED, 1, true},
        {"a human's turn, a computer attacks", red, PID_BLUE, 1, true},
        {"a computer's turn, it attacks a human", blue, PID_BLUE, 1, false},
        {"autosave off", red, PID_RED, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSettings.SetEntryValue(CET_AUTOSAVE, c.autosave, true);
        game.World().SetCurPlayer(c.current);
        trace.clear();
        game.BeginBattle(Sides(c.attacker, PID_GREEN), SURF_GRASS, 0, false);
        // The trace was cleared just before the battle began, so a single line reading "autosave"
        // means one save and nothing else. In the other cases the expression is simply false.
        EXPECT_EQ(trace.size() == 1 && trace[0] == "autosave", c.saves) << ::testing::PrintToString(trace);
        game.last->CleanupBattle();
        Frame();
    }
}

TEST_F(GameFrame, AHumanDefenderAttackedByAComputerComesToTheScreenInAHotSeatGame) {
    game.World().SetGameMode(GMODE_HOTSEAT);
    game.World().SetCurPlayer(blue);
    game.BeginBattle(Sides(PID_BLUE, PID_GREEN), SURF_GRASS, 0, false);
    // Red was at the screen since the setup. The defender green is the only human in this battle,
    // so the screen passes to green.
    EXPECT_EQ(game.World().Actor(), green);
    game.last->CleanupBattle();
    Frame();

    // A human attacker keeps the screen.
    game.World().SetActor(red);
    game.BeginBattle(Sides(PID_RED, PID_GREEN), SURF_GRASS, 0, false);
    // Green is human as well and is under attack, but with a human attacker the actor does not
    // change.
    EXPECT_EQ(game.World().Actor(), red);
}

TEST_F(GameFrame, TheCurrentHeroStopsWhenABattleBegins) {
    std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"knight");
    hero->Init(red, iPoint(1, 1), 0, true);
    iHero* knight = game.World().AddHero(std::move(hero), red, iPoint(1, 1), 0, false, false);
    // Only the player's current hero is told to stop, so the hero has to be chosen first. The
    // calls made so far are cleared to leave just those of the battle's start.
    red->SetCurHero(knight);
    screens.ClearCalls();
    game.BeginBattle(Sides(PID_RED, PID_NEUTRAL), SURF_GRASS, 0, false);
    EXPECT_EQ(screens.CallsOf("view.onHeroStoppedMoving"), (Lines{"view.onHeroStoppedMoving hero:knight"}));
}

TEST_F(GameFrame, LeavingTheGameDuringABattleAppliesAndShowsNothingAndFreesEverything) {
    testing_support::ScriptedDialogs dialogs;
    platform::ScopedAudioRecorder audio;
    game.SetStarted(true);
    game.BeginBattle(Sides(PID_RED, PID_NEUTRAL), SURF_GRASS, 0, false);
    TracedDriver* driver = game.last;
    ASSERT_NE(driver, nullptr);
    trace.clear();
    game.ExitGame(true);
    // No frame runs after ExitGame, so the driver has to be ended and deleted before that call
    // returns. It ends without a winner, which leaves no outcome to apply.
    EXPECT_EQ(trace, (Lines{"driver end without an outcome", "driver deleted"}));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(game.Battle(), nullptr);
    EXPECT_EQ(game.FinishedBattles(), 0u);
    EXPECT_EQ(dialogs.OpenCount(), 0u);
    EXPECT_TRUE((*audio).Calls().empty()) << "no result sound";
    EXPECT_EQ(screens.CallsOf("ShowMainMenu"), (Lines{"ShowMainMenu"}));
    EXPECT_TRUE(game.World().Players().empty());
}

// What the game left running when a dialog opened.
class BattleAtOpening : public DialogPresenter {
public:
    // Takes the presenter's place for its own lifetime and remembers the one before, so such
    // objects can be nested as long as they are destroyed in reverse order.
    BattleAtOpening() : m_previous(gDialogMgr.Presenter()) { gDialogMgr.SetPresenter(this); }
    ~BattleAtOpening() override {
        // The earlier presenter is put back first, so it is the one told about dialogs that are
        // still open and closed on the next line.
        gDialogMgr.SetPresenter(m_previous);
        gDialogMgr.CloseAll();
    }
    void OnDialogOpened(DialogController& dialog) override {
        // Looks at the installed game at the moment of opening, since by the end of the load the
        // battle would be gone whichever of the two came first.
        opened.push_back(dialog.Describe().toUTF().Std() + (Game().Battle() ? " over a battle" : ""));
    }
    void OnDialogClosed(DialogController&) override {}
    Lines opened;

private:
    DialogPresenter* m_previous;
};

TEST_F(GameFrame, ALoadDuringABattleEndsItAsLeavingDoesBeforeItsDialogOpens) {
    BattleAtOpening dialogs;
    platform::ScopedAudioRecorder audio;
    game.SetStarted(true);
    game.BeginBattle(Sides(PID_RED, PID_NEUTRAL), SURF_GRASS, 0, false);
    ASSERT_NE(game.Battle(), nullptr);

    // A file that cannot be read opens nothing and leaves the battle be.
    trace.clear();
    // The running battle may be given up only once the file has proved readable; otherwise a
    // failed load would cost the player the battle.
    game.Load(iWideString(testing_support::FixturePath("map_format/no_such_file.hsx")));
    EXPECT_NE(game.Battle(), nullptr);
    EXPECT_TRUE(trace.empty());

    game.Load(iWideString(testing_support::FixturePath("map_format/empty_world.hmx")));
    EXPECT_EQ(trace, (Lines{"driver end without an outcome", "driver deleted"}));
    // The line lacks "over a battle", so the driver had already been ended when the loading dialog
    // appeared.
    EXPECT_EQ(dialogs.opened, (Lines{"Loading: 0 of 100"})) << "the battle had ended when the loading opened";
    EXPECT_EQ(game.Battle(), nullptr);
    EXPECT_EQ(deleted, 2) << "both sides freed";
    EXPECT_TRUE((*audio).Calls().empty()) << "no result sound";
    EXPECT_EQ(game.FinishedBattles(), 0u);
}

TEST_F(GameFrame, ASecondBattleWhileOneRunsDoesNotBegin) {
    game.BeginBattle(Sides(PID_RED, PID_NEUTRAL), SURF_GRASS, 0, false);
    TracedDriver* first = game.last;
    testing_support::LogCapture log;
    game.BeginBattle(Sides(PID_RED, PID_NEUTRAL), SURF_GRASS, 0, false);
    EXPECT_EQ(game.Battle(), first);
    // The first battle still holds its own two sides, so this count comes from the refused one
    // alone. BeginBattle takes over the sides it is given even when it does not start.
    EXPECT_EQ(deleted, 2) << "the refused battle's sides are freed";
    EXPECT_EQ(log.CountContaining("a battle is running already"), 1u);
}

// The game object's own driver: an automatic battle that no human plays is
// fought out one act per frame and the driver goes once it has ended.
TEST_F(GameFrame, TheGameObjectsOwnDriverFightsAnAutomaticBattleToItsEnd) {
    // Back to the fixture's game once this one is gone, whatever the outcome.
    struct Reinstall {
        iGame* game;
        // Locals are destroyed in reverse order, so being declared ahead of the game below makes
        // this run after that game is gone, also when an assertion leaves the test early.
        ~Reinstall() { InstallGame(game); }
    } reinstall{&game};
    // A plain game object instead of the traced one, so the driver comes from the game's own
    // MakeBattleDriver.
    iGame own;
    InstallGame(&own);
    testing_support::WorldBuilder::Uniform(6, 6, 'g').Build(own.World());
    iPlayer* computer =
        own.World().AddPlayer(own.World().CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
    own.World().SetCurPlayer(computer);
    own.SetStarted(true);
    platform::ScopedAudioRecorder audio;

    own.BeginBattle(Sides(PID_BLUE, PID_NEUTRAL), SURF_GRASS, 0, true);
    ASSERT_NE(own.Battle(), nullptr) << "the game object made a driver of its own";
    int frames = 0;
    // The limit turns a battle that does not end into a failed check instead of a test that hangs.
    while (own.Battle() != nullptr && frames < 10000) {
        own.update(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(own.Battle(), nullptr) << "the battle ended within " << frames << " frames";
    EXPECT_GT(frames, 1) << "one act a frame, not the whole battle at once";
    EXPECT_EQ(deleted, 2) << "both sides freed";
    // Cleared while this game is still installed, since the fixture's game is put back only after
    // this one has been destroyed.
    own.ResetState();
}

// Leaving the game during a shown battle closes the interactive driver's screen with
// nothing applied or shown.
TEST_F(GameFrame, AShownBattleLeftUnfinishedClosesItsScreen) {
    struct InteractiveGame : iGame {
        std::unique_ptr<iBattleWrapper> MakeBattleDriver(bool, SURF_TYPE surface, int variant) override {
            // The request for an automatic battle is ignored, so the interactive driver is used
            // whatever the settings say.
            return std::make_unique<iInteractBattle>(surface, variant);
        }
    };
    // Back to the fixture's game once this one is gone, whatever the outcome.
    struct Reinstall {
        iGame* game;
        ~Reinstall() { InstallGame(game); }
    } reinstall{&game};
    InteractiveGame shown;
    InstallGame(&shown);
    testing_support::WorldBuilder::Uniform(6, 6, 'g').Build(shown.World());
    iPlayer* human =
        shown.World().AddPlayer(shown.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
    shown.World().SetCurPlayer(human);
    shown.World().SetActor(human);
    shown.SetStarted(true);
    testing_support::RecordingBattleScreen screen;
    testing_support::ScriptedDialogs dialogs;
    platform::ScopedAudioRecorder audio;

    shown.BeginBattle(Sides(PID_RED, PID_NEUTRAL), SURF_GRASS, 0, false);
    ASSERT_NE(shown.Battle(), nullptr);
    // This counts the screens open at the moment, not those opened so far: it is 1 during the
    // battle and has to be back at 0 after leaving.
    EXPECT_EQ(screen.pushed, 1);
    shown.ExitGame(false);
    // No frame is run after ExitGame here either, so the interactive driver too has to be ended
    // and freed within that call.
    EXPECT_EQ(shown.Battle(), nullptr);
    EXPECT_EQ(shown.FinishedBattles(), 0u);
    EXPECT_EQ(screen.pushed, 0) << "the battle screen is closed";
    EXPECT_EQ(deleted, 2) << "both sides freed";
    EXPECT_EQ(dialogs.OpenCount(), 0u) << "no result dialog";
    EXPECT_TRUE((*audio).Calls().empty()) << "no result sound";
}

}  // namespace
