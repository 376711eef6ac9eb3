// Broken saves and the editor's own map sections, loaded through the world as a game
// loads them: the header read first, then the whole file.
#include <gtest/gtest.h>

#include <string>

#include "game/GameState.h"
#include "game/MapHeaderReader.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"

namespace {

using testing_support::FixturePath;
using testing_support::LogCapture;
using testing_support::RecordingGame;

// Loads fixture files in the two steps of a real load, where the Dumps tests call the map reader
// directly. Shared state is reset around each test.
class MapReaderFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    iGameWorld& World() { return game.World(); }
    bool Load(const std::string& name, bool savedGame) {
        iMapHeader header;
        header.m_fileName = iWideString(FixturePath("map_reader/" + name));
        // A fixed seed, so that anything drawn at random during a load comes out the same on each
        // run.
        header.m_randomSeed = 1;
        // A header that can't be read ends the load here, and the world is never asked. The false
        // alone does not tell which step failed, so the tests also check the log.
        if (!xmlMapReadHeader(header)) return false;
        return World().LoadFromXML(header, false, savedGame);
    }

    RecordingGame game;
};

TEST_F(MapReaderFilesTest, SavesWhosePlayersOrHeroesCannotBeTrustedAreRefused) {
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"duplicate_player.hsx", "player Blue is given twice; the file is refused"},
        {"player_out_of_range.hsx", "player '7' names no player colour; the file is refused"},
        {"player_without_type.hsx", "player Green of the map header is missing from the file; the file is refused"},
        {"unknown_hero.hsx", "hero 'nobody' names no hero template; the file is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clears away what a load left behind, so each file starts from an empty world.
        World().CleanupGameWorld();
        LogCapture logs;
        EXPECT_FALSE(Load(c.file, true));
        EXPECT_TRUE(logs.Logged(logkit::LEVEL_ERROR, "vd", c.error)) << logs.Dump();
        EXPECT_TRUE(logs.Logged(logkit::LEVEL_ERROR, "vd", "failed loading gameworld"));
        // The reader's own reason and the world's general failure, and no third: reading must stop
        // at the first fault instead of piling up further errors.
        EXPECT_EQ(logs.Count(logkit::LEVEL_ERROR, "vd"), 2u) << logs.Dump();
    }
}

TEST_F(MapReaderFilesTest, TerrainDumpsThatDoNotFitTheGridAreReadWithAWarning) {
    struct Case {
        const char* file;
        const char* warning;
        uint16_t lastSurf;  // cell (31, 31)
    };
    // In the long dump 4108 - 4096 = 12 bytes are too many, three cells' worth. The last cell
    // keeps its own surface of 1023, so the surplus neither wraps round nor moves anything. In the
    // other file the dump is ignored and the cell stays 0.
    const Case cases[] = {
        {"dump_before_size.hmx", "the terrain dump comes before the map size, ignored", 0},
        {"long_dump.hmx", "the terrain dump holds 4108 bytes for the 32x32 map's 4096; the rest is dropped", 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        World().CleanupGameWorld();
        LogCapture logs;
        ASSERT_TRUE(Load(c.file, false)) << logs.Dump();
        // The size is still taken when it comes after the dump, so the grid exists in both cases.
        ASSERT_EQ(World().GetWidth(), 32);
        EXPECT_EQ(World().GetAt(0, 0).surf, 0);
        EXPECT_EQ(World().GetAt(31, 31).surf, c.lastSurf);
        EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", c.warning)) << logs.Dump();
    }
}

TEST_F(MapReaderFilesTest, AnEditorsMapWithCornersDecorationsAndPathsLoads) {
    // Names are looked up while the file is read, so both have to be registered before Load.
    const uint16_t tree = testing_support::AddTestAvatar(L"tree");
    const uint16_t road = testing_support::AddTestPathEl(L"road", 0);
    LogCapture logs;
    ASSERT_TRUE(Load("editor_map.hmx", false)) << logs.Dump();
    // One hexadecimal digit per corner: all four corners of the cell hold 3.
    EXPECT_EQ(World().GetAt(0, 0).surf, 0x3333);
    EXPECT_EQ(World().GetAt(31, 31).surf, 0x3333);
    EXPECT_EQ(World().GetAt(4, 5).avatar, tree);
    EXPECT_EQ(World().GetAt(6, 5).avatar, 0xFF00 | road);
    // The cell between the decoration and the path gets neither.
    EXPECT_EQ(World().GetAt(5, 5).avatar, 0);
    EXPECT_TRUE(
        logs.Logged(logkit::LEVEL_WARN, "vd", "decoration 'tree' at (40,5) lies outside the 32x32 map, ignored"))
        << logs.Dump();
    // The decoration outside the map is the only thing to complain about. Warnings are counted on
    // the "vd" channel alone, errors on any.
    EXPECT_EQ(logs.Count(logkit::LEVEL_WARN, "vd") + logs.Count(logkit::LEVEL_ERROR), 1u) << logs.Dump();
}

}  // namespace
