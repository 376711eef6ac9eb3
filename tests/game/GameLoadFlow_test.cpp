// Loading a game through the loading dialog: the tasks the first load of a run queues
// and those of every later load, the atlases by device, the dialog's pace and its end,
// the slot and new-game entries, and what an unreadable header leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/ArtifactsReader.h"
#include "catalogue/AvatarsReader.h"
#include "catalogue/CastleCnstsReader.h"
#include "catalogue/CastleCnstsSpritesReader.h"
#include "catalogue/CastlesReader.h"
#include "catalogue/CombatObstaclesReader.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/DecorationsReader.h"
#include "catalogue/HeroSkillsReader.h"
#include "catalogue/HeroesReader.h"
#include "catalogue/InitResReader.h"
#include "catalogue/MapItemsReader.h"
#include "catalogue/MoveCostReader.h"
#include "catalogue/OwnerablesReader.h"
#include "catalogue/PathElementsReader.h"
#include "catalogue/SecSkillsReader.h"
#include "catalogue/ShipsReader.h"
#include "catalogue/SndMapReader.h"
#include "catalogue/SpritesReader.h"
#include "catalogue/VisitablesReader.h"
#include "core/TextMgr.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "game/GameLoadTasks.h"
#include "game/GameState.h"
#include "game/LoadingDialog.h"
#include "platform/FileUtils.h"
#include "platform/engine/Scheduler.h"
#include "resources/DeviceMgr.h"
#include "support/FakeDevice.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/RecordingScreens.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "world/GameWorld.h"
#include "world/MapEnum.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingScreens;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using Lines = std::vector<std::string>;

// One line per queued task: its kind and what it works on.
std::string Describe(const LoadTask* task) {
    // Each known kind is told apart by its dynamic type, and only the texture, XML and map tasks
    // add details. A kind not handled here becomes "unknown task", which no expected list holds,
    // so a new task in a queue makes the comparison fail instead of passing unnoticed.
    if (const auto* t = dynamic_cast<const LoadTask_Texture*>(task)) {
        return "Texture " + t->Name().toUTF().Std() + (t->HasHD() ? " hd" : "") + (t->ForceHD() ? " force" : "");
    }
    if (const auto* t = dynamic_cast<const LoadTask_XML*>(task)) return "XML " + t->Path().toUTF().Std();
    if (const auto* t = dynamic_cast<const LoadTask_LoadMap*>(task)) {
        return "LoadMap " + t->Header().m_fileName.toUTF().Std() + (t->NewGame() ? " new" : " saved");
    }
    if (dynamic_cast<const LoadTask_PrewarmShaders*>(task)) return "PrewarmShaders";
    if (dynamic_cast<const LoadTask_InitRender*>(task)) return "InitRender";
    if (dynamic_cast<const LoadTask_IntegrityCheck*>(task)) return "IntegrityCheck";
    if (dynamic_cast<const LoadTask_PrepareRenderList*>(task)) return "PrepareRenderList";
    if (dynamic_cast<const LoadTask_PuzzleRender*>(task)) return "PuzzleRender";
    if (dynamic_cast<const LoadTask_BirdviewRender*>(task)) return "BirdviewRender";
    if (dynamic_cast<const LoadTask_FullPrerender*>(task)) return "FullPrerender";
    return "unknown task";
}

// Keeps the queue's order, so comparing two of these lists checks the sequence of the tasks as
// well as which ones are there.
Lines Queued(const LoadTaskExecutor& executor) {
    Lines out;
    for (const LoadTask* task : executor.QueuedTasks()) out.push_back(Describe(task));
    return out;
}

// The five tasks a single load queues, in the order they must run: the map comes first because the
// four after it work on the loaded world. For a saved game at a.hsx the first line is "LoadMap
// a.hsx saved".
Lines GameTasks(const std::string& file, bool newGame) {
    return {"LoadMap " + file + (newGame ? " new" : " saved"), "PrepareRenderList", "PuzzleRender", "BirdviewRender",
            "FullPrerender"};
}

// Takes only error-level messages logged under "vd", oldest first, so informational lines can
// change without breaking the tests that compare the whole list.
Lines Errors(const LogCapture& log) {
    Lines out;
    for (const auto& r : log.Find(logkit::LEVEL_ERROR, "vd")) out.push_back(r.message);
    return out;
}

// Used both as a map and as a saved game. The header is read from this file for real, while in the
// tests that install a map reader the body comes from that reader.
const std::string kMap = testing_support::FixturePath("map_format/empty_world.hmx");

// Gives each test its own game, an empty writable folder and recorders for screens and dialogs.
// The game is installed globally and several managers are shared by the process, so whatever SetUp
// or a test changes there has to be put back in TearDown.
class GameLoadFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        // The game installed before is kept for TearDown, as is the writable root on the next
        // line. Both must be read before they are replaced.
        previous = InstallGame(&game);
        previousRoot = platform::FileUtils::Instance().WritableRoot();
        platform::FileUtils::Instance().SetWritableRoot(root.Path().string());
        // Where the quick save, the autosave and the numbered slots are looked for under the new
        // root: slot 7 is this path followed by save7.hsx. The temporary folder starts empty, so
        // every slot is empty until a test writes one.
        documents = root.Path().string() + "/documents/";
        // A 2x-only device with 4096-pixel textures unless a test probes another.
        testing_support::ProbeFakeDevice(1024, 768, 4096);
        // With 2x as the only scale, the shared tasks hold just two atlases. The total in the test
        // of an unreadable header on the first load counts on this.
        gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
        // Drops whatever the setup itself recorded, so a test sees only the calls it causes.
        screens.ClearCalls();
    }
    void TearDown() override {
        // Dialogs go first, while the test's game is still the installed one; a loading dialog
        // left by a failed assertion would otherwise live into the next test.
        gDialogMgr.CloseAll();
        // The reader installed by a test captures the fixture or a local of the test, so it must
        // not stay registered once they are gone.
        iGameWorld::SetMapReader(nullptr);
        gMapEnum.Cleanup();
        game.ResetState();
        InstallGame(previous);
        gDeviceMgr.Reset();
        platform::FileUtils::Instance().SetWritableRoot(previousRoot);
        ResetGameState();
    }

    // The world reader stands in for the file's body: a 4 x 4 world with a human red
    // player, or a failure. It records each file read and whether as a new game.
    void ReadsAWorld(bool ok) {
        // The lambda holds the fixture's pointer and a copy of ok. Calling ReadsAWorld again
        // replaces the reader, which is how a test lets one load succeed and the next one fail.
        iGameWorld::SetMapReader([this, ok](iGameWorld& world, const iMapHeader& header, bool isNewGame) {
            // Recorded before the outcome is decided, so a read that fails is counted too.
            reads.push_back(header.m_fileName.toUTF().Std() + (isNewGame ? " new" : " saved"));
            if (!ok || !world.InitMap(4, 4)) return false;
            world.SetGameMode(GMODE_SPLAYER);
            world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
            return true;
        });
    }
    // The run's shared tasks count as queued, so a load queues its game's only.
    void SkipTheRunTasks() {
        // The scratch queue is destroyed at the end of the function without running anything. What
        // remains is the mark that the shared tasks were queued, and that leaves a later load with
        // exactly five tasks.
        LoadTaskExecutor scratch;
        game.finishLoading(&scratch);
    }
    // Looks only at the top dialog, so it does not find a loading dialog that lies under a
    // message. Tests that need to know whether one exists at all ask Alive() instead.
    DialogController_Loading* LoadingDialog() const { return dialogs.TopAs<DialogController_Loading>(); }
    // Steps the scheduler by tenths of a second until no loading dialog is left.
    int RunTheDialog() {
        // The limit of 100 steps turns a dialog that never ends into a failed expectation instead
        // of a hang. The count returned includes the closing step: a good load of five tasks takes
        // six steps, five to run them and one to finish.
        int steps = 0;
        while (DialogController_Loading::Alive() > 0 && steps < 100) {
            engine::Scheduler::Instance().Update(0.1f);
            ++steps;
        }
        return steps;
    }

    // The two recorders are declared before the game and so are destroyed after it; calls made
    // while the game is torn down still have somewhere to go.
    RecordingScreens screens;
    ScriptedDialogs dialogs;
    iGame game;
    iGame* previous = nullptr;
    TempDir root;
    std::string previousRoot;
    std::string documents;
    // One line per call of the map reader, the file's path followed by " saved" or " new".
    Lines reads;
};

TEST_F(GameLoadFlow, TheFirstLoadOfARunQueuesTheSharedTasksBeforeItsGameAndLaterLoadsOnlyTheirGame) {
    testing_support::ProbeFakeDevice(1024, 768, 4096);
    // Widens the fixture's 2x-only range, so that the atlases of all three scales are expected
    // below.
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_1X, RESOLUTION_4X);
    EXPECT_FALSE(game.OncePerRunTasksQueued());
    game.Load(iWideString(kMap));
    DialogController_Loading* dialog = LoadingDialog();
    ASSERT_NE(dialog, nullptr);
    // The order matters: textures first, then atlases from the largest scale down, then shaders,
    // catalogues and the closing tasks. Whether the battle texture is forced is asked of the
    // device manager, so the list holds for either answer.
    Lines expected = {"Texture sprites/hero_portraits hd",
                      std::string("Texture sprites/battle hd") + (gDeviceMgr.BattleForceHD() ? " force" : ""),
                      "Texture spellbook hd",
                      "Texture sprites/4x/4096/4096_all_map_4x",
                      "Texture sprites/4x/4096/4096_creatures_4x",
                      "Texture sprites/2x/2048/2048_all_map_2x",
                      "Texture sprites/2x/2048/2048_creatures_2x",
                      "Texture sprites/1x/2048/2048_all_map_1x",
                      "Texture sprites/1x/2048/2048_creatures_1x",
                      "PrewarmShaders"};
    // Each name becomes a path, creatures turning into "XML xml/creatures.xml". The sequence must
    // match the array of readers further down, which is compared by position.
    for (const char* name : {"castle_constructions",
                             "castle_constructions_sprites",
                             "creatures",
                             "hero_skills",
                             "initial_resources",
                             "move_cost",
                             "secskills",
                             "spriteset",
                             "avatars",
                             "artifacts",
                             "castles",
                             "combat_obstacles",
                             "decorations",
                             "heroes",
                             "ownerables",
                             "path_elements",
                             "ships",
                             "visitables",
                             "soundmap",
                             "mapitems"})
        expected.push_back(std::string("XML xml/") + name + ".xml");
    expected.insert(expected.end(), {"InitRender", "IntegrityCheck"});
    const Lines game1 = GameTasks(kMap, false);
    expected.insert(expected.end(), game1.begin(), game1.end());
    EXPECT_EQ(Queued(*dialog), expected);
    // Three HD textures, six atlases, one shader task, twenty catalogues, two closing tasks and
    // the game's five make 37.
    EXPECT_EQ(dialog->Total(), 3 + 6 + 1 + 20 + 2 + 5);
    // The mark is set by queuing alone: the scheduler has not been stepped yet, so none of these
    // tasks has run.
    EXPECT_TRUE(game.OncePerRunTasksQueued());

    // Each file goes to its own reader.
    const XmlLoadFunction readers[] = {xmlCastleCnstsLoadFromFile, xmlCastleCnstsSpritesLoadFromFile,
                                       xmlCreaturesLoadFromFile,   xmlHeroSkillsLoadFromFile,
                                       xmlInitResLoadFromFile,     xmlMoveCostLoadFromFile,
                                       xmlSecSkillsLoadFromFile,   xmlSpritesLoadFromFile,
                                       xmlAvatarsLoadFromFile,     xmlArtifactsLoadFromFile,
                                       xmlCastlesLoadFromFile,     xmlCombatObstaclesLoadFromFile,
                                       xmlDecorationsLoadFromFile, xmlHeroesLoadFromFile,
                                       xmlOwnerablesLoadFromFile,  xmlPathElementsLoadFromFile,
                                       xmlShipsLoadFromFile,       xmlVisitablesLoadFromFile,
                                       xmlSndMapLoadFromFile,      xmlMapItemsLoadFromFile};
    // Collected in queue order, so the nth reader belongs to the nth path checked above. Two
    // readers swapped between files would leave the paths correct and fail only here.
    std::vector<XmlLoadFunction> queuedReaders;
    for (const LoadTask* task : dialog->QueuedTasks())
        if (const auto* xml = dynamic_cast<const LoadTask_XML*>(task)) queuedReaders.push_back(xml->Reader());
    EXPECT_EQ(queuedReaders, std::vector<XmlLoadFunction>(std::begin(readers), std::end(readers)));

    // The first queue never ran: the next load still queues only its own game.
    gDialogMgr.CloseAll();
    // The dialogs had to be closed first, since a load is refused while another loading dialog is
    // alive.
    game.Load(iWideString(kMap));
    ASSERT_NE(LoadingDialog(), nullptr);
    EXPECT_EQ(Queued(*LoadingDialog()), game1);
    EXPECT_EQ(LoadingDialog()->Total(), 5);
}

// The 4x atlases come either as two 4096 sheets or as seven 2048 ones, depending on the largest
// texture the device takes; the 2x and 1x sheets do not vary. The cases with 4096 and 4095 stand
// on the two sides of that limit.
TEST_F(GameLoadFlow, TheAtlasesFollowTheScalesAndTheTextureLimit) {
    const std::vector<std::string> sevenAt4x = {
        "sprites/4x/2048/2048_tiles_4x",         "sprites/4x/2048/2048_decorations_4x_A",
        "sprites/4x/2048/2048_decorations_4x_B", "sprites/4x/2048/2048_decorations_4x_C",
        "sprites/4x/2048/2048_decorations_4x_D", "sprites/4x/2048/2048_units_4x_A",
        "sprites/4x/2048/2048_units_4x_B"};
    const std::vector<std::string> twoAt4x = {"sprites/4x/4096/4096_all_map_4x", "sprites/4x/4096/4096_creatures_4x"};
    const std::vector<std::string> at2x = {"sprites/2x/2048/2048_all_map_2x", "sprites/2x/2048/2048_creatures_2x"};
    const std::vector<std::string> at1x = {"sprites/1x/2048/2048_all_map_1x", "sprites/1x/2048/2048_creatures_1x"};
    // Appends the parts in the order given, which must be the queue's order: 4x, then 2x, then 1x.
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const struct {
        const char* what;
        int textureSize;
        RESOLUTION_SCALE low, high;
        std::vector<std::string> atlases;
    } cases[] = {
        {"4096 at every scale", 4096, RESOLUTION_1X, RESOLUTION_4X, join({twoAt4x, at2x, at1x})},
        {"4095 at every scale", 4095, RESOLUTION_1X, RESOLUTION_4X, join({sevenAt4x, at2x, at1x})},
        {"8192 from 2x", 8192, RESOLUTION_2X, RESOLUTION_4X, join({twoAt4x, at2x})},
        {"4096 at 1x only", 4096, RESOLUTION_1X, RESOLUTION_1X, at1x},
        {"2048 at 2x only", 2048, RESOLUTION_2X, RESOLUTION_2X, at2x},
    };
    for (const auto& c : cases) {
        // The reset and a new game object make every case a first load; without them only the
        // first case would find shared tasks to queue.
        ResetGameState();
        iGame fresh;
        testing_support::ProbeFakeDevice(1024, 768, c.textureSize);
        gDeviceMgr.setSupportedScaleRange(c.low, c.high);
        LoadTaskExecutor queue;
        // Fills a bare queue without a dialog or a map, so the totals below leave out the five
        // tasks of a game.
        fresh.finishLoading(&queue);
        std::vector<std::string> atlases;
        for (const LoadTask* task : queue.QueuedTasks()) {
            const auto* texture = dynamic_cast<const LoadTask_Texture*>(task);
            // The HD mark tells the three shared textures from the atlases: those three carry it
            // and no atlas does.
            if (texture && !texture->HasHD()) atlases.push_back(texture->Name().toUTF().Std());
        }
        EXPECT_EQ(atlases, c.atlases) << c.what;
        // For 4095 at every scale this is 3 + 11 + 1 + 20 + 2 = 37, and for 1x only it is 3 + 2 +
        // 1 + 20 + 2 = 28.
        EXPECT_EQ(queue.Total(), static_cast<int>(3 + c.atlases.size() + 1 + 20 + 2)) << c.what;
        // Once per run.
        fresh.finishLoading(&queue);
        // The second call went to the same queue, so an unchanged total shows that it added
        // nothing.
        EXPECT_EQ(queue.Total(), static_cast<int>(3 + c.atlases.size() + 1 + 20 + 2)) << c.what;
    }
}

// Follows one good load step by step: five tasks on five ticks, then a sixth tick that closes the
// dialog and shows the world.
TEST_F(GameLoadFlow, TheDialogRunsATaskEveryTenthOfASecondThenBringsTheWorldScreen) {
    SkipTheRunTasks();
    ReadsAWorld(true);
    game.Load(iWideString(kMap));
    ASSERT_NE(LoadingDialog(), nullptr);
    // Until a task has run the bar shows 0 of 100; the real total of 5 appears with the first
    // tick.
    EXPECT_EQ(dialogs.Opened(), (Lines{"Loading: 0 of 100"}));
    engine::Scheduler& scheduler = engine::Scheduler::Instance();

    // Two updates of 0.05 add up to one interval, so the timer has to carry the time over between
    // frames.
    scheduler.Update(0.05f);
    EXPECT_TRUE(reads.empty()) << "nothing before the first tenth";
    scheduler.Update(0.05f);
    EXPECT_EQ(reads, (Lines{kMap + " saved"}));
    EXPECT_TRUE(game.GameLoaded());
    EXPECT_EQ(LoadingDialog()->Describe().toUTF().Std(), "Loading: 1 of 5");
    for (int step = 2; step <= 5; ++step) {
        scheduler.Update(0.1f);
        ASSERT_NE(LoadingDialog(), nullptr) << step;
        EXPECT_EQ(LoadingDialog()->ProgressDone(), step);
        EXPECT_EQ(LoadingDialog()->ProgressTotal(), 5);
    }
    Lines calls;
    // Fog and interface updates are left out because the test is about the four view calls and
    // their order, not about how often the others happen.
    for (const std::string& line : screens.Calls())
        if (line.rfind("view.OnFogMapUpdated", 0) != 0 && line.rfind("ui.", 0) != 0) calls.push_back(line);
    EXPECT_EQ(calls, (Lines{"view.onMapLoaded", "view.renderPuzzleMap", "view.renderBirdView", "view.fullPrerender"}));
    EXPECT_EQ(dialogs.ClosedCount(), 0u) << "the last task's step does not finish";

    screens.ClearCalls();
    // With the queue empty this tick only finishes. The calls were cleared just before, so the
    // world screen must be the single thing it brings.
    scheduler.Update(0.1f);
    EXPECT_EQ(DialogController_Loading::Alive(), 0);
    EXPECT_EQ(dialogs.ClosedCount(), 1u);
    EXPECT_EQ(screens.Calls(), (Lines{"ShowWorldScreen"}));
    EXPECT_FALSE(game.Started()) << "the world screen's entry starts it";
    scheduler.Update(1.0f);
    EXPECT_EQ(reads.size(), 1u) << "the timer is gone with the dialog";
}

// Opening the dialog a second time must reset what is displayed but not the queue: after two tasks
// the label goes back to its start, and the next tick still runs the third task, not the first.
TEST_F(GameLoadFlow, OpeningTheDialogAgainWhileItRunsKeepsItsPace) {
    SkipTheRunTasks();
    ReadsAWorld(true);
    game.Load(iWideString(kMap));
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    scheduler.Update(0.1f);
    scheduler.Update(0.1f);
    ASSERT_NE(LoadingDialog(), nullptr);
    EXPECT_EQ(LoadingDialog()->Describe().toUTF().Std(), "Loading: 2 of 5");
    // A rebuilt view: the bar starts over, the timer only takes its interval again.
    LoadingDialog()->Open();
    EXPECT_EQ(LoadingDialog()->Describe().toUTF().Std(), "Loading: 0 of 100");
    // Half an interval after reopening nothing may run yet. A second timer, or one that fired at
    // once, would show here.
    scheduler.Update(0.05f);
    EXPECT_EQ(LoadingDialog()->Describe().toUTF().Std(), "Loading: 0 of 100");
    scheduler.Update(0.05f);
    EXPECT_EQ(LoadingDialog()->Describe().toUTF().Std(), "Loading: 3 of 5");
    scheduler.Update(0.1f);
    scheduler.Update(0.1f);
    ASSERT_NE(LoadingDialog(), nullptr);
    EXPECT_EQ(LoadingDialog()->ProgressDone(), 5);
    scheduler.Update(0.1f);
    EXPECT_EQ(DialogController_Loading::Alive(), 0);
    EXPECT_EQ(screens.Calls().back(), "ShowWorldScreen");
}

// A player that counts its per-frame steps.
class CountingPlayer : public iPlayer {
public:
    // The counter is held by reference because the world takes ownership of the player; the test
    // can then read the count from its own variable.
    CountingPlayer(const iSize& size, int& steps)
        : iPlayer(PTM_COMPUTER_ONLY, PID_RED, NATION_HIGHMEN, size), m_steps(steps) {}
    // Replaces the base class's step altogether, so the player never acts and only the number of
    // calls is seen.
    void Process(float) override { ++m_steps; }

private:
    int& m_steps;
};

// The frame loop updates the game alongside the scheduler, as a running program would. Loading
// must not let the current player act before StartGame.
TEST_F(GameLoadFlow, TheFramesWhileAGameLoadsDoNotPlayItsFirstTurn) {
    SkipTheRunTasks();
    int steps = 0;
    // Installs its own reader in place of ReadsAWorld because the world needs the counting player
    // as its only one.
    iGameWorld::SetMapReader([&steps](iGameWorld& world, const iMapHeader&, bool) {
        if (!world.InitMap(4, 4)) return false;
        world.AddPlayer(std::make_unique<CountingPlayer>(iSize(4, 4), steps));
        return true;
    });
    game.Load(iWideString(kMap));
    // Twenty frames of 0.05 make one second. The dialog needs about twelve of them, so the loop
    // also covers several frames in which the world is loaded but not started.
    for (int frame = 0; frame < 20; ++frame) {
        engine::Scheduler::Instance().Update(0.05f);
        game.update(0.05f);
    }
    ASSERT_EQ(DialogController_Loading::Alive(), 0);
    ASSERT_TRUE(game.GameLoaded());
    // Without a current player the zero below would prove nothing, since there would be nobody to
    // step.
    ASSERT_NE(game.World().CurPlayer(), nullptr);
    EXPECT_EQ(steps, 0) << "loaded, not started";
    game.StartGame();
    game.update(0.05f);
    EXPECT_EQ(steps, 1);
}

// A task that opens a message above the loading dialog, as a load's work may.
class MessageTask : public LoadTask {
public:
    // The message is opened from inside the queue's own run, so it lands on top of the loading
    // dialog that is executing the task.
    void execute() override {
        gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), iWideString(L"note")));
    }
};

TEST_F(GameLoadFlow, TheLoadingDialogClosesWhenItFinishesUnderAnotherDialog) {
    SkipTheRunTasks();
    ReadsAWorld(true);
    game.Load(iWideString(kMap));
    ASSERT_NE(LoadingDialog(), nullptr);
    // Goes in behind the game's five tasks, so the message appears on the sixth tick and the
    // loading dialog has to finish beneath it on the seventh.
    LoadingDialog()->addTask(new MessageTask);
    RunTheDialog();
    EXPECT_EQ(DialogController_Loading::Alive(), 0);
    ASSERT_EQ(gDialogMgr.OpenCount(), 1u) << "the message stays open";
    EXPECT_EQ(gDialogMgr.Top()->Describe(), iWideString(L"Text:  / note"));
    EXPECT_TRUE(game.GameLoaded());
    EXPECT_EQ(screens.CallsOf("Show"), Lines{"ShowWorldScreen"});
    // The next load is not refused.
    LogCapture log;
    // The capture begins after the first load, so any error in it belongs to this one. A loading
    // dialog left alive under the message would make it log a refusal.
    game.Load(iWideString(kMap));
    EXPECT_TRUE(Errors(log).empty()) << log.Dump();
    EXPECT_NE(LoadingDialog(), nullptr);
}

TEST_F(GameLoadFlow, AFailedWorldStillFinishesTheQueueAndStaysWithAMessage) {
    SkipTheRunTasks();
    ReadsAWorld(false);
    game.Load(iWideString(kMap));
    LogCapture log;
    // The first step reads the world and fails; the second finds nothing left and closes the
    // dialog. A good load would take six.
    EXPECT_EQ(RunTheDialog(), 2) << "the game's tasks after the world are dropped";
    EXPECT_EQ(Errors(log), (Lines{"failed loading gameworld", "failed loading map"}));
    EXPECT_FALSE(game.GameLoaded());
    // The expected text is looked up in the text manager, so the check does not depend on the
    // wording of the message.
    EXPECT_EQ(dialogs.Opened(), (Lines{"Loading: 0 of 100", "Text:  / " + gTextMgr[L"MSG_LOAD_FAILED"].toUTF().Std()}))
        << "the failure is told where the load began";
    for (const std::string& line : screens.Calls()) EXPECT_NE(line, "ShowWorldScreen");
}

// Differs from the failure above in that a game was already started. That game is given up before
// the new body is read, so there is no world to return to and the main menu has to be shown.
TEST_F(GameLoadFlow, AFailedLoadDuringAGameOpensTheMainMenuWithTheMessage) {
    SkipTheRunTasks();
    ReadsAWorld(true);
    game.Load(iWideString(kMap));
    RunTheDialog();
    game.StartGame();
    ASSERT_TRUE(game.Started());
    // The next file's header reads, its body does not.
    ReadsAWorld(false);
    // Forgets the first load's world screen, so that only the scenes of the failed load are
    // compared.
    screens.ClearCalls();
    game.Load(iWideString(kMap));
    RunTheDialog();
    EXPECT_FALSE(game.GameLoaded());
    EXPECT_FALSE(game.Started());
    EXPECT_TRUE(game.World().Players().empty()) << "the game was left for the load";
    const Lines scenes = screens.CallsOf("Show");
    EXPECT_EQ(scenes, Lines{"ShowMainMenu"}) << "no screen stays over an empty world";
    EXPECT_EQ(dialogs.Opened().back(), "Text:  / " + gTextMgr[L"MSG_LOAD_FAILED"].toUTF().Std());
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u);
}

// The header is checked before anything is given up: a file that fails at that point costs only
// error lines, and the running game keeps its state.
TEST_F(GameLoadFlow, AnUnreadableHeaderOpensNothingAndLeavesTheGameInProgress) {
    SkipTheRunTasks();
    ReadsAWorld(true);
    game.Load(iWideString(kMap));
    RunTheDialog();
    ASSERT_TRUE(game.GameLoaded());
    game.StartGame();
    // Clears the good load's entry, so the list stays empty only if no case gets as far as reading
    // a body.
    reads.clear();
    const std::string missing = root.Path().string() + "/nothing.hsx";
    // The file exists but its XML breaks off, so this case logs only the header error, without the
    // line about a missing file.
    root.Write("broken.hsx", "<Map><MapHeader");
    const std::string broken = root.Path().string() + "/broken.hsx";
    const std::string folder = root.Path().string() + "/folder.hsx";
    // A folder with a saved game's extension exists as a path, so it needs a check of its own and
    // gets its own message.
    std::filesystem::create_directories(folder);
    const struct {
        const char* what;
        std::function<void()> call;
        Lines errors;
    } cases[] = {
        {"a missing save",
         [&] { game.Load(iWideString(missing)); },
         {"the saved game " + missing + " does not exist", "failed reading saved game header at file: " + missing}},
        {"a folder",
         [&] { game.Load(iWideString(folder)); },
         {"the saved game " + folder + " is a folder, not a file",
          "failed reading saved game header at file: " + folder}},
        {"a broken save",
         [&] { game.Load(iWideString(broken)); },
         {"failed reading saved game header at file: " + broken}},
        {"a missing map",
         [&] { EXPECT_FALSE(game.NewGame(iWideString(missing))); },
         {"the map " + missing + " does not exist", "failed reading map header at file: " + missing}},
        {"an empty quick-save slot",
         [&] { game.Quickload(); },
         {"the saved game " + documents + "quicksave.hsx does not exist",
          "failed reading saved game header at file: " + documents + "quicksave.hsx"}},
        {"an empty autosave",
         [&] { game.Autoload(); },
         {"the saved game " + documents + "autosave.hsx does not exist",
          "failed reading saved game header at file: " + documents + "autosave.hsx"}},
        {"an empty slot",
         [&] { game.Load(7); },
         {"the saved game " + documents + "save7.hsx does not exist",
          "failed reading saved game header at file: " + documents + "save7.hsx"}},
        {"slot 0",
         [&] { game.Load(0); },
         {"no saved game file is named", "failed reading saved game header at file: "}},
    };
    // The good load already opened a dialog, so each case is measured against this count and not
    // against zero.
    const size_t opened = dialogs.Opened().size();
    for (const auto& c : cases) {
        screens.ClearCalls();
        // A new capture for each case keeps the errors of one from showing up in the next.
        LogCapture log;
        c.call();
        EXPECT_EQ(Errors(log), c.errors) << c.what;
        EXPECT_EQ(dialogs.Opened().size(), opened) << c.what;
        EXPECT_EQ(DialogController_Loading::Alive(), 0) << c.what;
        EXPECT_TRUE(screens.Calls().empty()) << c.what;
        EXPECT_TRUE(reads.empty()) << c.what;
        // Together with the player count and the width of 4 below, this shows that the world of
        // the first load is still in place and still being played.
        EXPECT_TRUE(game.Started()) << c.what;
        EXPECT_EQ(game.World().Players().size(), 1u) << c.what;
        EXPECT_EQ(game.World().GetWidth(), 4) << c.what;
    }
}

TEST_F(GameLoadFlow, AnUnreadableHeaderOnTheFirstLoadKeepsTheSharedTasksForTheNext) {
    game.Load(iWideString(root.Path().string() + "/nothing.hsx"));
    EXPECT_FALSE(game.OncePerRunTasksQueued());
    game.Load(iWideString(kMap));
    ASSERT_NE(LoadingDialog(), nullptr);
    // The fixture's 2x-only device gives two atlases, so the total is 3 + 2 + 1 + 20 + 2 + 5 = 33:
    // the failed attempt used up none of the shared tasks.
    EXPECT_EQ(LoadingDialog()->Total(), 3 + 2 + 1 + 20 + 2 + 5);
}

// Checks for each way into a load that it picks the right file and passes on whether the game is
// new.
TEST_F(GameLoadFlow, EachEntryLoadsItsFileWithItsFlag) {
    SkipTheRunTasks();
    ReadsAWorld(true);
    // The fixture map is copied into the four slots, because each load needs a header that can
    // really be read before it opens the dialog.
    const std::string map = testing_support::ReadFile(kMap);
    for (const char* name : {"quicksave.hsx", "autosave.hsx", "save3.hsx", "save12.hsx"})
        root.Write(std::string("documents/") + name, map);
    // The menu's new game takes its map from the enumerated list, so one entry is added; only the
    // file name is filled in.
    iMapHeader listed;
    listed.m_fileName = iWideString(kMap);
    gMapEnum.AddMap(listed);
    const struct {
        const char* what;
        std::function<void()> call;
        std::string read;
    } cases[] = {
        {"quick load", [&] { game.Quickload(); }, documents + "quicksave.hsx saved"},
        {"autoload", [&] { game.Autoload(); }, documents + "autosave.hsx saved"},
        {"slot 3", [&] { game.Load(3); }, documents + "save3.hsx saved"},
        {"slot 12", [&] { game.Load(12); }, documents + "save12.hsx saved"},
        {"a save by path", [&] { game.Load(iWideString(documents + "save3.hsx")); }, documents + "save3.hsx saved"},
        {"a map by path", [&] { EXPECT_TRUE(game.NewGame(iWideString(kMap))); }, kMap + " new"},
        {"the menu's new game", [&] { game.onNewGame(); }, kMap + " new"},
    };
    for (const auto& c : cases) {
        reads.clear();
        screens.ClearCalls();
        c.call();
        ASSERT_NE(LoadingDialog(), nullptr) << c.what;
        RunTheDialog();
        EXPECT_EQ(reads, Lines{c.read}) << c.what;
        EXPECT_TRUE(game.GameLoaded()) << c.what;
        // The expected flag is derived from the ending of the expected read, so the table does not
        // need a separate column for it.
        EXPECT_EQ(game.IsNewGame(), c.read.ends_with(" new")) << c.what;
        EXPECT_EQ(screens.Calls().back(), "ShowWorldScreen") << c.what;
        // Starting the game means that every case after the first loads out of a game in progress.
        game.StartGame();
    }
}

// No map is listed here, so the menu's entry fails for want of a map, while the second load is
// refused because of the first.
TEST_F(GameLoadFlow, ASecondLoadWaitsForTheFirstAndTheMenuNeedsAMap) {
    SkipTheRunTasks();
    ReadsAWorld(true);
    game.Load(iWideString(kMap));
    LogCapture log;
    game.Load(iWideString(kMap));
    game.onNewGame();
    EXPECT_EQ(Errors(log),
              (Lines{"a game is loading already; not loading: " + kMap, "new game: there is no map to start"}));
    ASSERT_EQ(gDialogMgr.OpenCount(), 2u) << "the loading, and the message that no map is there";
    ASSERT_NE(dialogs.TopAs<DialogController_Text>(), nullptr);
    EXPECT_EQ(dialogs.TopAs<DialogController_Text>()->Text(), gTextMgr[L"MSG_NO_MAPS"]);
    // Answering closes the message and leaves the loading dialog on top, ready to run to its end.
    dialogs.Answer(DialogController::RESULT_YES);
    RunTheDialog();
    // One read in total: the refused load was dropped, not kept for later.
    EXPECT_EQ(reads.size(), 1u);

    // The same capture serves both halves of the test, so the earlier errors must go before the
    // list is compared again.
    log.Clear();
    game.onNewGame();
    EXPECT_EQ(Errors(log), (Lines{"new game: there is no map to start"}));
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u) << "the message alone: nothing loads";
    EXPECT_EQ(DialogController_Loading::Alive(), 0);
    EXPECT_NE(dialogs.TopAs<DialogController_Text>(), nullptr);
}

}  // namespace
