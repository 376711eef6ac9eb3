// Loading, starting and leaving a game: the game object's load and what a failed load
// takes down, the start on the world screen, the exit; the map-loading task's player
// kinds and the game tasks a failed load drops; the data check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Descriptors.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "game/GameLoadTasks.h"
#include "game/GameState.h"
#include "game/LoadTaskExecutor.h"
#include "game/SoundMap.h"
#include "game/Tutorial.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "support/LogCapture.h"
#include "support/RecordingScreens.h"
#include "support/ScriptedDialogs.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingScreens;
using Lines = std::vector<std::string>;

// Records where the environment sounds are asked for.
class RecordingSoundMap : public iSoundMap {
public:
    // The list is kept by reference, so a test can still read what was asked for after the game
    // has taken over this object through SetSoundMap.
    explicit RecordingSoundMap(Lines& log) : m_log(log) {}
    void SetupEnvSounds(const iPoint& cell) override {
        m_log.push_back("SetupEnvSounds " + testing_support::RecordingGame::Name(cell));
    }

private:
    Lines& m_log;
};

// The scene changes and the map view's calls, without the controller's and without the
// fog redraws that building the world's sight raises on the way.
Lines ScreensAndView(const RecordingScreens& screens) {
    Lines out;
    // A search from position 0 backwards can only match at the beginning, so both tests are prefix
    // tests: "view.onMapUnloaded" stays in, "view.OnFogMapUpdated" with anything after it goes.
    for (const std::string& line : screens.Calls())
        if (line.rfind("ui.", 0) != 0 && line.rfind("view.OnFogMapUpdated", 0) != 0) out.push_back(line);
    return out;
}

// Only the file name is filled in. The reader that ReadsAWorld installs looks at nothing else in
// the header, so no file with this name has to exist.
iMapHeader Header(const wchar_t* file) {
    iMapHeader header;
    header.m_fileName = file;
    return header;
}

// Runs each test on a game object of its own, put in the place of the installed one, with
// recording screens and a map reader that builds its world in code. A test picks the reader with
// ReadsAWorld, loads, and compares the recorded calls and reads.
class GameLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        // The replaced game is kept because the fixture's own dies with the test; TearDown must
        // put the old one back before that.
        previous = InstallGame(&game);
        // Two hero prototypes: the pool of a game holds two heroes.
        testing_support::MakeTestHero(L"knight");
        testing_support::MakeTestHero(L"wizard");
        game.SetSoundMap(std::make_unique<RecordingSoundMap>(sounds));
        // Calls recorded during the set-up are dropped, so the tests can compare whole lists that
        // begin with their own first action.
        screens.ClearCalls();
    }
    void TearDown() override {
        // The reader is static and its lambda holds a pointer to this fixture, so it has to be
        // taken out before the fixture is destroyed.
        iGameWorld::SetMapReader(nullptr);
        // The world is emptied while this game is still the installed one; only then does the
        // previous game return to its place.
        game.ResetState();
        InstallGame(previous);
        ResetGameState();
    }
    // A reader that builds a 6 x 6 world with a human red player holding a hero at
    // (1, 1) and a blue computer player, and an item, then answers ok.
    void ReadsAWorld(bool ok) {
        // The lambda runs later, inside LoadFromXML, so the wanted result is captured by value. A
        // second call of ReadsAWorld replaces the reader, which is how a test goes from a failing
        // load to a working one.
        iGameWorld::SetMapReader([this, ok](iGameWorld& world, const iMapHeader& header, bool isNewGame) {
            // The read is noted before anything is built, so a failing load leaves its line too,
            // as "maps/a.hmx new" or "saves/c.hsx saved".
            reads.push_back(header.m_fileName.toUTF().Std() + (isNewGame ? " new" : " saved"));
            if (!world.InitMap(6, 6)) return false;
            world.SetGameMode(GMODE_SPLAYER);
            // Red is added first, which makes it the front of the player list and the player the
            // tests expect to have the turn after a load.
            iPlayer* red = world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
            world.AddPlayer(world.CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
            // The hero comes out of the pool: of the two prototypes made in SetUp the wizard stays
            // behind, hence the pool count of 1 that a later test expects.
            std::unique_ptr<iHero> hero = ItemMgr().HeroesMgr().Get(iWideString(L"knight"));
            if (hero) {
                hero->Init(red, iPoint(1, 1), 0, true);
                world.AddHero(std::move(hero), red, iPoint(1, 1), 0, false, false);
            }
            world.AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(3, 3), 800));
            // The result is given only once the world is filled, so a load that fails here has two
            // players, a hero and a chest to take down.
            return ok;
        });
    }

    // Declared before the game and so destroyed after it: the recorder is still there while the
    // game goes down.
    RecordingScreens screens;
    iGame game;
    iGame* previous = nullptr;
    Lines sounds;
    Lines reads;
};

TEST_F(GameLoad, ALoadedGameIsReadyButStartsOnlyOnTheWorldScreen) {
    ReadsAWorld(true);
    ASSERT_TRUE(game.LoadFromXML(Header(L"maps/a.hmx"), true));
    EXPECT_EQ(reads, (Lines{"maps/a.hmx new"}));
    EXPECT_TRUE(game.GameLoaded());
    EXPECT_TRUE(game.IsNewGame());
    EXPECT_FALSE(game.Started());
    EXPECT_TRUE(ItemMgr().HeroObjectsCreated());
    EXPECT_EQ(game.SoundMap().World(), &game.World());
    ASSERT_NE(game.World().CurPlayer(), nullptr) << "the first player is prepared";
    EXPECT_EQ(game.World().CurPlayer()->PlayerId(), PID_RED);

    // The counter may already hold events raised earlier, so it is read just before the start and
    // the test looks for a rise of exactly one.
    const uint32_t raised = gTutorial.Raised(TUT_GAME_STARTS);
    game.StartGame();
    EXPECT_TRUE(game.Started());
    EXPECT_EQ(gTutorial.Raised(TUT_GAME_STARTS), raised + 1);
    // The single entry also shows that the load itself asked for no sounds; the request comes with
    // StartGame.
    EXPECT_EQ(sounds, (Lines{"SetupEnvSounds (1,1)"})) << "at the hero of the player at the screen";
}

TEST_F(GameLoad, ASavedGamesBeatenPlayersAreOutOnceItStartsAndANewGamesAreNot) {
    // Blue, the computer, holds neither hero nor castle: it lost before the save, which
    // keeps no mark of that.
    for (const bool newGame : {false, true}) {
        SCOPED_TRACE(newGame ? "a new game" : "a saved game");
        ReadsAWorld(true);
        ASSERT_TRUE(game.LoadFromXML(Header(newGame ? L"maps/a.hmx" : L"saves/a.hsx"), newGame));
        iPlayer* blue = game.World().FindPlayer(PID_BLUE);
        ASSERT_NE(blue, nullptr);
        // Right after the load blue counts as playing in both rounds. The difference appears in
        // StartGame, which marks it beaten only for a saved game, leaving 1 player in the game
        // instead of 2.
        EXPECT_FALSE(blue->IsDefeated());
        game.StartGame();
        EXPECT_EQ(blue->IsDefeated(), !newGame);
        EXPECT_FALSE(game.World().FindPlayer(PID_RED)->IsDefeated());
        EXPECT_EQ(game.World().PlayersInGame(), newGame ? 2 : 1);
        EXPECT_EQ(game.World().CurPlayer()->PlayerId(), PID_RED);
        // Leaving works only on a started game, so this has to follow StartGame. It clears the
        // world for the second round, and false keeps the main menu out of it.
        game.ExitGame(false);
    }
}

TEST_F(GameLoad, AFailedLoadTakesTheHalfBuiltGameDownAndLeavesNothingToStart) {
    ReadsAWorld(false);
    LogCapture log;
    EXPECT_FALSE(game.LoadFromXML(Header(L"maps/broken.hmx"), false));
    Lines errors;
    for (const auto& r : log.Find(logkit::LEVEL_ERROR, "vd")) errors.push_back(r.message);
    // Two errors are expected for one failure, in this order, and nothing else at that level; an
    // extra or missing line fails the comparison.
    EXPECT_EQ(errors, (Lines{"failed loading gameworld", "failed loading map"})) << log.Dump();
    EXPECT_FALSE(game.GameLoaded());
    EXPECT_TRUE(game.World().Players().empty());
    EXPECT_TRUE(game.World().MapItems().empty());
    // The reader had set the map to 6 x 6 before it failed, so a width of 0 shows that the map's
    // size was taken back along with its contents.
    EXPECT_EQ(game.World().GetWidth(), 0);
    EXPECT_FALSE(ItemMgr().HeroObjectsCreated()) << "the hero pool is gone";
    EXPECT_EQ(game.SoundMap().World(), nullptr);

    // The load's two errors are dropped, so that the single error counted below can only come from
    // the attempt to start.
    log.Clear();
    game.StartGame();
    EXPECT_FALSE(game.Started());
    ASSERT_EQ(log.Find(logkit::LEVEL_ERROR, "vd").size(), 1u);
    EXPECT_EQ(log.Find(logkit::LEVEL_ERROR, "vd")[0].message, "no loaded game to start");

    // The next load finds everything clean.
    ReadsAWorld(true);
    ASSERT_TRUE(game.LoadFromXML(Header(L"maps/a.hmx"), true));
    // Remains of the failed load would show as sums: 4 players instead of 2, and 2 chests instead
    // of 1.
    EXPECT_EQ(game.World().Players().size(), 2u);
    EXPECT_EQ(game.World().MapItems().size(), 1u);
}

TEST_F(GameLoad, ANewLoadLeavesTheGameBeforeIt) {
    ReadsAWorld(true);
    ASSERT_TRUE(game.LoadFromXML(Header(L"maps/a.hmx"), true));
    // Loaded but never started: nothing of it stays under the next one.
    ASSERT_TRUE(game.LoadFromXML(Header(L"maps/b.hmx"), true));
    EXPECT_EQ(game.World().Players().size(), 2u);
    EXPECT_EQ(game.World().MapItems().size(), 1u);
    EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), 1u) << "one pool: the wizard, with the knight in play";
    EXPECT_EQ(game.World().Players().front()->Heroes().size(), 1u);
    EXPECT_TRUE(ScreensAndView(screens).empty()) << "an unstarted game has nothing to leave on the screens";

    game.StartGame();
    // This time the game before has been started, so the load leaves it by itself: the screens are
    // told, but ShowMainMenu is absent because another game follows at once.
    ASSERT_TRUE(game.LoadFromXML(Header(L"saves/c.hsx"), false));
    EXPECT_EQ(ScreensAndView(screens), (Lines{"ClearGameStartedMark", "view.onMapUnloaded"}))
        << "left, not for the menu";
    EXPECT_FALSE(game.Started());
    EXPECT_FALSE(game.IsNewGame());
    // One line for each load, in order: the reader runs once per load and gets the new-or-saved
    // flag that the caller passed.
    EXPECT_EQ(reads, (Lines{"maps/a.hmx new", "maps/b.hmx new", "saves/c.hsx saved"}));
}

TEST_F(GameLoad, LeavingFreesTheWorldAndThePoolAndOnlyAStartedGameIsLeft) {
    ReadsAWorld(true);
    ASSERT_TRUE(game.LoadFromXML(Header(L"maps/a.hmx"), true));
    screens.ClearCalls();
    game.ExitGame(true);
    EXPECT_TRUE(screens.Calls().empty()) << "not started: nothing to leave";
    // The refused exit leaves the loaded game untouched, which the next step relies on: it starts
    // that same game without loading again.
    EXPECT_TRUE(game.GameLoaded());

    game.StartGame();
    game.ExitGame(true);
    EXPECT_EQ(ScreensAndView(screens), (Lines{"ClearGameStartedMark", "view.onMapUnloaded", "ShowMainMenu"}));
    EXPECT_FALSE(game.Started());
    EXPECT_FALSE(game.GameLoaded());
    EXPECT_TRUE(game.World().Players().empty());
    EXPECT_FALSE(ItemMgr().HeroObjectsCreated());
    EXPECT_EQ(game.SoundMap().World(), nullptr);
}

TEST_F(GameLoad, AFinishedLoadShowsTheWorldAndAFailedOneStaysWithAMessage) {
    testing_support::ScriptedDialogs dialogs;
    LoadTaskExecutor queue;
    queue.completionTarget = &game;
    // When the queue has run dry it calls this method on the fixture's game, and there the choice
    // falls between the world screen and the message.
    queue.completionFunction = engine::MakeCallFunc(&iGame::onGameLoadingFinished);

    ReadsAWorld(false);
    queue.addTask(new LoadTask_LoadMap(Header(L"maps/broken.hmx"), true));
    queue.addTask(new LoadTask_FullPrerender);
    // Two steps are enough for two queued tasks: the first runs the map task, whose failure drops
    // the prerender, and the second finds the queue empty and reports the end.
    queue.stepExecution();
    queue.stepExecution();
    EXPECT_TRUE(ScreensAndView(screens).empty()) << "the running scene stays";
    auto* message = dialogs.TopAs<DialogController_Text>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text(), gTextMgr[L"MSG_LOAD_FAILED"]);
    // Answering closes the message, so the count of 0 open dialogs at the end shows that the good
    // load opened none of its own.
    dialogs.Answer(DialogController::RESULT_YES);

    ReadsAWorld(true);
    queue.addTask(new LoadTask_LoadMap(Header(L"maps/a.hmx"), true));
    queue.stepExecution();
    queue.stepExecution();
    EXPECT_EQ(ScreensAndView(screens), (Lines{"ShowWorldScreen"}));
    EXPECT_EQ(dialogs.OpenCount(), 0u);
}

TEST_F(GameLoad, TheMapTaskGivesTheFirstSlotThatMayBeEitherToAHuman) {
    struct Case {
        const char* what;
        std::vector<PLAYER_TYPE_MASK> masks;
        std::vector<PLAYER_ID> order;
        std::vector<PLAYER_TYPE> kinds;
        int32_t mode;
    };
    // In the second case red is computer only, green either, blue human only and cyan either.
    // Green is the first that may be either and becomes human, cyan a computer. Humans then move
    // to the front with their order kept: green, blue, red, cyan. Two humans make it a hotseat
    // game, while the single human of the first case makes it a single player one.
    const Case cases[] = {
        {"all either",
         {PTM_HUMAN_OR_COMPUTER, PTM_HUMAN_OR_COMPUTER, PTM_HUMAN_OR_COMPUTER},
         {PID_RED, PID_GREEN, PID_BLUE},
         {PT_HUMAN, PT_COMPUTER, PT_COMPUTER},
         GMODE_SPLAYER},
        {"fixed kinds around",
         {PTM_COMPUTER_ONLY, PTM_HUMAN_OR_COMPUTER, PTM_HUMAN_ONLY, PTM_HUMAN_OR_COMPUTER},
         {PID_GREEN, PID_BLUE, PID_RED, PID_CYAN},
         {PT_HUMAN, PT_HUMAN, PT_COMPUTER, PT_COMPUTER},
         GMODE_HOTSEAT},
    };
    const PLAYER_ID ids[] = {PID_RED, PID_GREEN, PID_BLUE, PID_CYAN};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iMapHeader header;
        // Set to something other than normal on purpose: the check at the end can then pass only
        // if AssignPlayers sets the difficulty itself.
        header.m_difficulty = DIFF_IMPOSSIBLE;
        for (size_t i = 0; i < c.masks.size(); ++i) {
            iMapHeader::iPlayerInfo slot;
            // The masks are matched to the ids by position, so a case may hold at most as many
            // masks as there are ids, which is four.
            slot.m_id = ids[i];
            slot.m_typeMask = c.masks[i];
            header.m_players.push_back(slot);
        }
        LoadTask_LoadMap::AssignPlayers(header);
        std::vector<PLAYER_ID> order;
        std::vector<PLAYER_TYPE> kinds;
        for (const auto& slot : header.m_players) {
            order.push_back(slot.m_id);
            kinds.push_back(slot.m_type);
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(header.m_gameMode, c.mode);
        EXPECT_EQ(header.m_difficulty, DIFF_NORMAL);
    }
}

// The tasks a load queues after the map, and one of the run that is no part of it.
LoadTaskExecutor& QueueALoad(LoadTaskExecutor& queue, const wchar_t* file) {
    queue.addTask(new LoadTask_LoadMap(Header(file), true));
    queue.addTask(new LoadTask_PrepareRenderList);
    queue.addTask(new LoadTask_PuzzleRender);
    // This is the task that survives a failed map load. It stands between tasks that are dropped,
    // so the failure has to pick tasks out rather than cut off the end of the queue.
    queue.addTask(new LoadTask_InitRender);
    queue.addTask(new LoadTask_BirdviewRender);
    queue.addTask(new LoadTask_FullPrerender);
    return queue;
}

TEST_F(GameLoad, AFailedMapLoadDropsTheTasksOfItsGameAndTheQueueStillFinishes) {
    int finished = 0;
    // Overriding the end hook counts finished runs without a completion target. The member hides
    // the local variable of the same name, so it is pointed at that variable below.
    struct Counting : LoadTaskExecutor {
        int* finished;
        void onExecutionFinished() override { ++*finished; }
    } queue;
    queue.finished = &finished;

    ReadsAWorld(false);
    QueueALoad(queue, L"maps/broken.hmx");
    queue.stepExecution();
    EXPECT_EQ(queue.TasksLeft(), 1u) << "only the renderer's set-up stays";
    // The total keeps counting dropped tasks: of the 6 queued, 1 has run, 4 were dropped and 1 is
    // left.
    EXPECT_EQ(queue.Total(), 6);
    // One step runs the renderer's set-up, the next finds nothing left and finishes the run, once.
    queue.stepExecution();
    queue.stepExecution();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ScreensAndView(screens), (Lines{"view.initRender"}));

    screens.ClearCalls();
    ReadsAWorld(true);
    QueueALoad(queue, L"maps/a.hmx");
    while (queue.TasksLeft() > 0) queue.stepExecution();
    // The calls follow the order of the queue, one for each task after the map; the render list
    // task shows up as view.onMapLoaded.
    EXPECT_EQ(ScreensAndView(screens), (Lines{"view.onMapLoaded", "view.renderPuzzleMap", "view.initRender",
                                              "view.renderBirdView", "view.fullPrerender"}));
    EXPECT_TRUE(game.GameLoaded());
}

TEST_F(GameLoad, TheRenderTasksDoNothingWithoutAMapView) {
    // The recorder now offers no map view, so each render task has to check for one before it
    // calls it.
    screens.withView = false;
    LoadTaskExecutor queue;
    queue.addTask(new LoadTask_InitRender);
    queue.addTask(new LoadTask_PrewarmShaders);
    queue.addTask(new LoadTask_PrepareRenderList);
    queue.addTask(new LoadTask_PuzzleRender);
    queue.addTask(new LoadTask_BirdviewRender);
    queue.addTask(new LoadTask_FullPrerender);
    while (queue.TasksLeft() > 0) queue.stepExecution();
    EXPECT_TRUE(screens.Calls().empty());
}

TEST_F(GameLoad, TheDataCheckNamesEveryCreatureAndSpellWithoutASound) {
    // Every creature gets these three sounds first, so that the gaps made below are the only ones
    // in them. Shoot sounds are not given to any.
    for (int c = 0; c < CREAT_COUNT; ++c) {
        CREAT_DESC[c].sounds.attack.push(L"hit");
        CREAT_DESC[c].sounds.gethit.push(L"ouch");
        CREAT_DESC[c].sounds.dead.push(L"gone");
    }
    for (int s = 0; s < MSP_COUNT; ++s) SPELL_DESCRIPTORS[s].sounds.push(L"zap");
    // A shooter without attack or shoot sounds; a fighter without them; one without
    // death and get-hit sounds; a spell without a sound.
    CREAT_DESC[CREAT_ARCHER].sounds.attack.clear();
    // With shots the archer is reported twice, for the missing pair and for the shoot sound alone;
    // the peasant, with 0 shots, only for the pair.
    CREAT_DESC[CREAT_ARCHER].shots = 12;
    CREAT_DESC[CREAT_PEASANT].sounds.attack.clear();
    CREAT_DESC[CREAT_PEASANT].shots = 0;
    CREAT_DESC[CREAT_GOBLIN].sounds.gethit.clear();
    CREAT_DESC[CREAT_GOBLIN].sounds.dead.clear();
    SPELL_DESCRIPTORS[MSP_HASTE].sounds.clear();

    LogCapture log;
    // The task is run directly, without a queue, since the check needs no loaded game.
    LoadTask_IntegrityCheck().execute();
    Lines errors;
    for (const auto& r : log.Find(logkit::LEVEL_ERROR, "vd")) errors.push_back(r.message);
    Lines expected;
    // The expected lines are built by walking the table in index order, as the check reports them,
    // so the test does not depend on where the three creatures stand in it.
    for (int c = 0; c < CREAT_COUNT; ++c) {
        const std::string name = CREAT_ID[c].toUTF().Std();
        if (c == CREAT_ARCHER) {
            expected.push_back("(attack and shoot) no sound: " + name);
            expected.push_back("(shoot) no sound: " + name);
        }
        if (c == CREAT_PEASANT) expected.push_back("(attack and shoot) no sound: " + name);
        if (c == CREAT_GOBLIN) {
            expected.push_back("(gethit) no sound: " + name);
            expected.push_back("(death) no sound: " + name);
        }
    }
    expected.push_back("(spell) no sound: " + MAGIC_SPELL_ID[MSP_HASTE].toUTF().Std());
    EXPECT_EQ(errors, expected);
    // The tables are shared by the whole program and were changed above. The checks before this do
    // not stop the test, so the tables are put back even when one fails.
    ResetDescriptorTables();
}

}  // namespace
