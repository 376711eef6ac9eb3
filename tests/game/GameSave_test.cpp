// Saving a game: the files each save writes, a failed save that keeps the previous
// file, a world that is no game, the turn change's autosave; and a save loaded through
// the game's own loading flow (as a run without screens drives it) and saved again.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/MapDesc.h"
#include "core/Settings.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/GameLoading.h"
#include "game/GameScreens.h"
#include "game/GameState.h"
#include "game/LoadingDialog.h"
#include "game/MapHeaderReader.h"
#include "game/SaveManager.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WorldBuilder.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"
#include "world/Player.h"
#include "world/TimeEvent.h"

namespace {

using testing_support::InChild;
using testing_support::LogCapture;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WorldBuilder;
using Lines = std::vector<std::string>;

// Gives the messages alone, in the order they were logged, so a test can compare a whole list and
// notice an extra error as well as a missing one.
Lines Errors(const LogCapture& log) {
    Lines out;
    for (const auto& r : log.Find(logkit::LEVEL_ERROR, "vd")) out.push_back(r.message);
    return out;
}

// The sections of a document, each as its text, with the save time taken out.
std::vector<std::pair<std::string, std::string>> Sections(const std::string& document) {
    pugi::xml_document doc;
    // An ASSERT would need a function that returns nothing, so a document that does not parse is
    // only recorded as a failure and the function goes on.
    EXPECT_TRUE(doc.load_string(document.c_str())) << document;
    pugi::xml_node map = doc.child("Map");
    // The save time differs between two saves of the same world. Taking it off a missing header
    // does nothing, as pugixml accepts calls on an empty node.
    map.child("MapHeader").remove_attribute("SaveTime");
    std::vector<std::pair<std::string, std::string>> out;
    for (const pugi::xml_node& section : map.children()) {
        std::ostringstream text;
        section.print(text);
        // The name is kept beside the text, so that a failed comparison can say which section
        // differs.
        out.emplace_back(section.name(), text.str());
    }
    return out;
}

// Sends all saves into a temporary folder by moving the writable root there for the length of a
// test. It works on the program's own game, so the game state is reset before and after.
class GameSave : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        previousRoot = platform::FileUtils::Instance().WritableRoot();
        platform::FileUtils::Instance().SetWritableRoot(root.Path().string());
        // The closing slash belongs to it: the tests add file names by plain joining.
        documents = root.Path().string() + "/documents/";
    }
    void TearDown() override {
        gDialogMgr.CloseAll();
        ResetGameState();
        platform::FileUtils::Instance().SetWritableRoot(previousRoot);
    }

    // A world of the smallest map size, grass with a sand lake and a dirt strip, with a
    // human and a computer player (red's turn), map texts, its properties, a time
    // event and the ultimate artifact.
    void BuildAWorld() {
        iGameWorld& world = Game().World();
        const int side = MAP_SIZ_SIZE[0];
        // Terrain is given by corners, not cells, so a map of a given side needs one more row and
        // one more letter in each row than its side.
        std::vector<std::string> corners(side + 1, std::string(side + 1, 'g'));
        // Puts sand on rows 3 to 8 and columns 4 to 10. The replacement is as long as the part it
        // replaces, so every row keeps its length.
        for (int y = 3; y < 9; ++y) corners[y].replace(4, 7, "sssssss");
        corners[side - 2] = std::string(side + 1, 'd');
        WorldBuilder(corners).Build(world);
        // Index 0 is the size whose side was used above; the two have to agree, or the world would
        // claim a size it does not have.
        world.SetMapSize(0);
        world.SetGameMode(GMODE_SPLAYER);
        world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        world.AddPlayer(world.CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        // Called once both players are in the world; red has the turn from here on.
        world.PrepareGame(PID_RED, true);
        LocalizedString name;
        // Two languages, one with a letter outside ASCII, so that a save has to keep both the
        // language keys and the encoding.
        name.texts[L"EN"] = L"Two Rivers";
        name.texts[L"DE"] = L"Zwei Fl\u00fcsse";
        world.TextMgr().Add(L"Map name", name, TET_DEFAULT);
        world.Author() = L"Vendaria";
        world.SetDay(9);
        iTimeEvent event;
        event.m_name = L"harvest";
        event.m_playerMask = 1;
        event.m_fTime = 3;
        event.m_flags = iTimeEvent::FOR_HUMANS;
        world.TimeEvents().Add(event);
        world.setUltimateArtifact(iPoint(2, 1), 3);
    }

    TempDir root;
    std::string previousRoot;
    std::string documents;
};

TEST_F(GameSave, ASaveWritesAFileWhoseHeaderReadsBack) {
    BuildAWorld();
    const std::string path = root.File("one.hsx");
    LogCapture log;
    EXPECT_TRUE(Game().SaveTo(iWideString(path)));
    EXPECT_TRUE(Errors(log).empty()) << log.Dump();
    iMapHeader header;
    // The reader takes the path from the header it fills, so the name has to be set before the
    // call.
    header.m_fileName = iWideString(path);
    ASSERT_TRUE(xmlMapReadHeader(header));
    EXPECT_EQ(header.m_players.size(), 2u);
    EXPECT_EQ(header.m_name.texts[L"EN"].toUTF().Std(), "Two Rivers");
    EXPECT_EQ(header.m_name.texts[L"DE"], iWideString(L"Zwei Fl\u00fcsse"));
}

TEST_F(GameSave, EachSaveWritesItsFileAndOnlyNumberedOnesAreSlots) {
    BuildAWorld();
    Game().Autosave();
    Game().Quicksave();
    Game().Save(4);
    // A full path is used as it stands. This file lands in the same folder as the others but has
    // no number, so it must not be listed as a slot.
    Game().Save(iWideString(documents + "elsewhere.hsx"));
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(documents)) files.insert(entry.path().filename());
    EXPECT_EQ(files, (std::set<std::string>{"autosave.hsx", "quicksave.hsx", "save4.hsx", "elsewhere.hsx"}));
    const auto slots = gSaveManager.getAllSlots();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].slot, 4);
    // Only slot 4 is taken, so the first free one is 1: the search starts at the bottom and not
    // after the highest slot in use.
    EXPECT_EQ(gSaveManager.getFirstFreeSlot(), 1);
    // The same world written twice gives the same file but for the save time.
    EXPECT_EQ(Sections(ReadFile(documents + "autosave.hsx")), Sections(ReadFile(documents + "save4.hsx")));
}

TEST_F(GameSave, AFailedWriteIsLoggedAndKeepsThePreviousFile) {
    BuildAWorld();
    const std::string target = documents + "quicksave.hsx";
    // Small and unlike any real save, so finding exactly this text afterwards proves that the file
    // was not touched.
    const std::string old = "<?xml version=\"1.0\"?>\n<Map/>\n";
    root.Write("documents/quicksave.hsx", old);
    // The limit and the signal setting hold for a whole process, so they are set in a child that
    // then goes away. The signal has to be ignored because by default it ends the process; the
    // write then fails with an error that the saving code can report.
    const int result = InChild([&] {
        // A file size limit stops the writes part way, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        // Only the soft limit is lowered, to 200 bytes, which is too little for the world built
        // above.
        limit.rlim_cur = 200;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        LogCapture log;
        Game().Quicksave();
        const Lines errors = Errors(log);
        // The child's result tells the failures apart: 3 when the limit could not be set, 2 for a
        // wrong number of errors, 1 for a wrong text, 0 when all is as expected.
        if (errors.size() != 2) return 2;
        const bool writer = errors[0].starts_with("XML file not written (write: File too large") &&
                            errors[0].ends_with("), the previous file is kept: " + target);
        return writer && errors[1] == "failed saving game to file: " + target ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(target), old);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(documents)) files.insert(entry.path().filename());
    EXPECT_EQ(files, std::set<std::string>{"quicksave.hsx"}) << "no temporary file stays";
}

TEST_F(GameSave, NothingIsWrittenWithoutAGameOrASlot) {
    const std::string old = "<?xml version=\"1.0\"?>\n<Map/>\n";
    root.Write("documents/autosave.hsx", old);
    {
        LogCapture log;
        Game().Autosave();
        EXPECT_EQ(Errors(log),
                  (Lines{"there is no game to save", "failed saving game to file: " + documents + "autosave.hsx"}));
        EXPECT_EQ(ReadFile(documents + "autosave.hsx"), old);
    }
    BuildAWorld();
    {
        LogCapture log;
        // An empty path and slot 0 both end with no file name, so the two errors are the same and
        // stop after the colon.
        EXPECT_FALSE(Game().SaveTo(iWideString()));
        Game().Save(0);
        EXPECT_EQ(Errors(log), (Lines{"failed saving game to file: ", "failed saving game to file: "}));
    }
    {
        LogCapture log;
        const std::string nowhere = root.File("no/such/folder/save1.hsx");
        EXPECT_FALSE(Game().SaveTo(iWideString(nowhere)));
        // Checked with an ASSERT because taking the last element of an empty list is undefined.
        ASSERT_FALSE(Errors(log).empty());
        EXPECT_EQ(Errors(log).back(), "failed saving game to file: " + nowhere);
    }
}

TEST_F(GameSave, AHumanEndingATurnAutosavesWhenTheSettingIsOn) {
    BuildAWorld();
    iGameWorld& world = Game().World();
    ASSERT_EQ(world.CurPlayer()->PlayerId(), PID_RED);
    // The setting has to be on before the turn changes, since the save is made inside NextPlayer
    // while red, a human, hands over.
    gSettings.SetEntryValue(CET_AUTOSAVE, 1, true);
    world.NextPlayer();
    ASSERT_TRUE(std::filesystem::exists(documents + "autosave.hsx"));
    iMapHeader header;
    header.m_fileName = iWideString(documents + "autosave.hsx");
    EXPECT_TRUE(xmlMapReadHeader(header));
}

// The whole flow as the headless run drives it: the program's own screens, the
// director and a manual clock.
class GameSaveLoadFlow : public GameSave {
protected:
    void SetUp() override {
        GameSave::SetUp();
        engine::Scheduler::Instance().SetClock(&clock);
        // The shared tasks would read the bundled game data: they count as done.
        LoadTaskExecutor scratch;
        // Finishing the game's loading with an empty queue is what marks them done. ResetGameState
        // takes the mark away, so a test that resets the game has to repeat this before it loads.
        Game().finishLoading(&scratch);
    }
    void TearDown() override {
        GameSave::TearDown();
        // The program's own screens outlive the test.
        Screens().ClearGameStartedMark();
        engine::Director::Instance().Reset();
        // The clock is a member of the fixture, so the scheduler must let go of it before the
        // fixture is destroyed.
        engine::Scheduler::Instance().SetClock(nullptr);
    }
    platform::ManualClock clock;
};

TEST_F(GameSaveLoadFlow, ASavedGameLoadsThroughTheFlowAndSavesAgainTheSame) {
    BuildAWorld();
    const std::string first = root.File("first.hsx");
    ASSERT_TRUE(Game().SaveTo(iWideString(first)));
    // Empties the game, so that whatever the second save contains can only have come from the
    // first file.
    ResetGameState();
    LoadTaskExecutor scratch;
    Game().finishLoading(&scratch);

    ASSERT_TRUE(RunGameLoading(iWideString(first), false, clock));
    EXPECT_TRUE(Game().Started());
    EXPECT_FALSE(Game().IsNewGame());
    // The loading dialog has to be gone once the game has started; one still alive would be left
    // over the world screen.
    EXPECT_EQ(DialogController_Loading::Alive(), 0);
    const std::string second = root.File("second.hsx");
    ASSERT_TRUE(Game().SaveTo(iWideString(second)));

    const auto written = Sections(ReadFile(first));
    const auto rewritten = Sections(ReadFile(second));
    // The sizes are compared first, and fatally, because the loop uses one index for both lists.
    ASSERT_EQ(written.size(), rewritten.size());
    for (size_t i = 0; i < written.size(); ++i) {
        ASSERT_EQ(written[i].first, rewritten[i].first);
        EXPECT_EQ(written[i].second, rewritten[i].second) << written[i].first;
    }

    EXPECT_EQ(Game().World().Day(), 9u);
    // Loaded again from the world screen itself: the game starts again.
    ASSERT_TRUE(RunGameLoading(iWideString(second), false, clock));
    EXPECT_TRUE(Game().Started());
    EXPECT_EQ(Game().World().Players().size(), 2u);
    ASSERT_NE(Game().World().CurPlayer(), nullptr);
    EXPECT_EQ(Game().World().CurPlayer()->PlayerId(), PID_RED);

    // Some days on, loaded again: it saves the same.
    gSettings.SetEntryValue(CET_AUTOSAVE, 0, true);
    // Four turn changes with two players make two full rounds, which take the game from day 9 to
    // day 11 at least. Autosaving is off, so the turns write no files.
    for (int turn = 0; turn < 4; ++turn) Game().World().NextPlayer();
    const uint32_t day = Game().World().Day();
    EXPECT_GE(day, 11u);
    ASSERT_TRUE(Game().SaveTo(iWideString(second)));
    ASSERT_TRUE(RunGameLoading(iWideString(second), false, clock));
    EXPECT_TRUE(Game().Started());
    // The day is compared with the one noted before saving, so the check holds however far the
    // turns went.
    EXPECT_EQ(Game().World().Day(), day);
    const std::string third = root.File("third.hsx");
    ASSERT_TRUE(Game().SaveTo(iWideString(third)));
    const auto played = Sections(ReadFile(second));
    const auto replayed = Sections(ReadFile(third));
    ASSERT_EQ(played.size(), replayed.size());
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].second, replayed[i].second) << "some days on: " << played[i].first;
    }
}

TEST_F(GameSaveLoadFlow, ARunThatCannotLoadSaysWhy) {
    LogCapture log;
    const std::string missing = root.File("missing.hsx");
    // The file was never made. Both the missing file and the header that could not be read are
    // logged, in this order, and the run gives up.
    EXPECT_FALSE(RunGameLoading(iWideString(missing), false, clock));
    EXPECT_EQ(Errors(log), (Lines{"the saved game " + missing + " does not exist",
                                  "failed reading saved game header at file: " + missing}));

    // A header that reads, of a file the full reader refuses.
    const std::string broken = root.File("broken.hmx");
    BuildAWorld();
    ASSERT_TRUE(Game().SaveTo(iWideString(broken)));
    std::string text = ReadFile(broken);
    const size_t version = text.find("FileVersion=\"38\"");
    // If saves carry another version number the test stops here, instead of going on with a file
    // it has not changed.
    ASSERT_NE(version, std::string::npos);
    // The searched text is 16 characters long, 12 up to the equals sign and 4 for the quoted
    // number, and the new text has the same length.
    text.replace(version, 16, "FileVersion=\"99\"");
    root.Write("broken.hmx", text);
    ResetGameState();
    LoadTaskExecutor scratch;
    Game().finishLoading(&scratch);
    log.Clear();
    EXPECT_FALSE(RunGameLoading(iWideString(broken), true, clock));
    const Lines errors = Errors(log);
    ASSERT_FALSE(errors.empty());
    // Only the last line is compared: the steps below log their own errors first, and the run
    // closes with the one that names the file.
    EXPECT_EQ(errors.back(), "the game did not load: " + broken) << log.Dump();
    EXPECT_FALSE(Game().Started());
}

}  // namespace
