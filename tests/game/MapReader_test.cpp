#include "game/MapReader.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/TempDir.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingGame;
using testing_support::TempDir;

class MapReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    iGameWorld& World() { return game.World(); }
    // Reads a file holding the document into the world, as a new game or a save.
    bool Read(const std::string& document, bool newGame = true) {
        header.m_fileName = iWideString(dir.Write("map.hmx", document));
        return xmlMapRead(World(), header, newGame);
    }
    static std::string Map(const std::string& inside) { return "<Map>" + inside + "</Map>"; }

    RecordingGame game;
    TempDir dir;
    iMapHeader header;
};

TEST_F(MapReaderTest, TheHeaderElementSizesTheMapOrRefusesTheFile) {
    struct Case {
        const char* attributes;
        bool ok;
        int side;  // 0: the grid is left as it was
        const char* error;
    };
    const Case cases[] = {
        {R"(FileVersion="38" MapSize="0")", true, 32, nullptr},
        {R"(FileVersion="1" MapSize="1")", true, 64, nullptr},
        {R"(MapSize="2")", true, 128, nullptr},
        {R"(FileVersion="38" MapSize="3")", true, 256, nullptr},
        {R"(MapSize="257")", true, 64, nullptr},  // the low eight bits
        {R"(FileVersion="39" MapSize="1")", false, 0, "Map version: 39 is not suppported on this build"},
        {R"(FileVersion="38" MapSize="4")", false, 0, "Invalid map size"},
        {R"(FileVersion="38")", true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        World().CleanupGameWorld();
        ASSERT_TRUE(World().InitMap(5, 5));
        World().SetMapSize(-1);
        World().Author() = L"before";
        LogCapture logs;
        EXPECT_EQ(Read(Map(std::string("<MapHeader ") + c.attributes + "/><MapProperties Author=\"late\"/>")), c.ok)
            << logs.Dump();
        const int side = c.side != 0 ? c.side : 5;
        EXPECT_EQ(World().GetWidth(), side);
        EXPECT_EQ(World().GetHeight(), side);
        if (c.side != 0) {
            EXPECT_EQ(logs.CountContaining("Map size: " + std::to_string(side) + "x" + std::to_string(side)), 1u);
        } else {
            EXPECT_EQ(World().MapSize(), -1);
        }
        if (c.error) {
            EXPECT_EQ(logs.Count(logkit::LEVEL_ERROR, "map_loading"), 2u) << logs.Dump();
            EXPECT_EQ(logs.CountContaining(c.error), 1u) << logs.Dump();
            EXPECT_EQ(logs.CountContaining("failed reading map file: "), 1u);
            EXPECT_EQ(World().Author(), iWideString(L"before")) << "nothing after a refusal is read";
        } else {
            EXPECT_EQ(logs.Problems(), 0u) << logs.Dump();
            EXPECT_EQ(logs.CountContaining("Reading map done"), 1u);
            EXPECT_EQ(World().Author(), iWideString(L"late"));
        }
    }
}

TEST_F(MapReaderTest, TheWorldTakesTheHeadersModeAndTextsThenThePropertiesOverride) {
    header.m_gameMode = GMODE_HOTSEAT;
    header.m_difficulty = DIFF_HARD;
    header.m_name.texts[L"EN"] = L"Two Rivers";
    header.m_description.texts[L"EN"] = L"Hold the fords.";
    struct Case {
        const char* properties;
        int32_t mode;
        int32_t difficulty;
        size_t warnings;
    };
    const Case cases[] = {
        {R"(Version="1.2" Author="Mira" GlobalProperties="2147483649" LevelCap="300" Day="7")", GMODE_HOTSEAT,
         DIFF_HARD, 0},
        {R"(Version="1.2" Author="Mira" GlobalProperties="2147483649" LevelCap="300" Day="7" GameMode="SPLAYER" )"
         R"(Difficulty="DIFF_IMPOSSIBLE")",
         GMODE_SPLAYER, DIFF_IMPOSSIBLE, 0},
        {R"(Version="1.2" Author="Mira" GlobalProperties="2147483649" LevelCap="300" Day="7" GameMode="9" )"
         R"(Difficulty="77")",
         GMODE_HOTSEAT, DIFF_HARD, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        LogCapture logs;
        ASSERT_TRUE(Read(
            Map(std::string(R"(<MapHeader FileVersion="38" MapSize="0"/><MapProperties )") + c.properties + "/>")));
        EXPECT_EQ(World().GameMode(), c.mode);
        EXPECT_EQ(World().Difficulty(), c.difficulty);
        EXPECT_EQ(World().Version(), iWideString(L"1.2"));
        EXPECT_EQ(World().Author(), iWideString(L"Mira"));
        EXPECT_EQ(World().GlobalProperties(), 0x80000001u);
        EXPECT_EQ(World().LevelCap(), 44) << "the low eight bits";
        EXPECT_EQ(World().Day(), 7u);
        EXPECT_EQ(World().MapName().texts[L"EN"], iWideString(L"Two Rivers"));
        EXPECT_EQ(World().MapDesc().texts[L"EN"], iWideString(L"Hold the fords."));
        // A number outside its table is named and refused as an index, each in two warnings.
        EXPECT_EQ(logs.Count(logkit::LEVEL_WARN, "map_loading"), c.warnings) << logs.Dump();
        EXPECT_EQ(logs.Problems(), c.warnings) << logs.Dump();
    }
}

TEST_F(MapReaderTest, TextEntriesCollectTheirTranslationsAndALaterKeyReplacesAnEarlier) {
    ASSERT_TRUE(Read(Map(R"(<MapHeader FileVersion="38" MapSize="0"/><TextResources>
        <Text Key="Castle at (1,2) name" Tet="CASTLE_CNAME">
          <Translation Lang="EN">Old</Translation>
        </Text>
        <Text Key="Map name" Tet="MAP_NAME">
          <Translation Lang="EN">Two </Translation>
          <Translation Lang="RU">Две</Translation>
          <Translation Lang="EN">Rivers</Translation>
          <Translation Lang="DE"/>
        </Text>
        <Text Key="Castle at (1,2) name" Tet="CASTLE_CNAME">
          <Translation Lang="RU">Новый</Translation>
        </Text>
      </TextResources>)")));
    const auto& entries = World().TextMgr().Entries();
    ASSERT_EQ(entries.size(), 2u);
    const iMapTextMgr::Entry& name = entries.at(L"Map name");
    EXPECT_EQ(name.type, TET_MAP_NAME);
    EXPECT_EQ(name.text.texts.size(), 2u) << "a translation without text adds nothing";
    EXPECT_EQ(name.text.texts.at(L"EN"), iWideString(L"Two Rivers"));
    EXPECT_EQ(name.text.texts.at(L"RU"), iWideString(L"Две"));
    const iMapTextMgr::Entry& castle = entries.at(L"Castle at (1,2) name");
    EXPECT_EQ(castle.type, TET_CASTLE_CNAME);
    ASSERT_EQ(castle.text.texts.size(), 1u);
    EXPECT_EQ(castle.text.texts.at(L"RU"), iWideString(L"Новый"));
}

TEST_F(MapReaderTest, TheUltimateArtifactTakesItsCellAndRadius) {
    ASSERT_TRUE(Read(Map(R"(<MapHeader FileVersion="38" MapSize="0"/>)"
                         R"(<UltimateArtifact x="12" y="-1" Radius="262"/>)")));
    EXPECT_EQ(World().UltimateArtPos(), iPoint(12, -1));
    EXPECT_EQ(World().UltimateArtRadius(), 6) << "the low eight bits";
}

TEST_F(MapReaderTest, AFileThatCannotBeParsedFailsWithItsPath) {
    struct Case {
        const char* name;
        std::string document;
    };
    const Case cases[] = {
        {"truncated", "<Map><MapHeader FileVersion=\"38\""},
        {"not xml", "MapSize=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        EXPECT_FALSE(Read(c.document));
        EXPECT_EQ(logs.CountContaining("failed reading map file: "), 1u) << logs.Dump();
        EXPECT_EQ(logs.CountContaining("Reading map done"), 0u);
    }
    LogCapture logs;
    header.m_fileName = iWideString((dir.Path() / "absent.hmx").string());
    EXPECT_FALSE(xmlMapRead(World(), header, true));
    EXPECT_EQ(logs.CountContaining("failed reading map file: "), 1u);
}

TEST_F(MapReaderTest, LoadingAGameReadsTheFileWithNoReaderInstalled) {
    header.m_fileName = iWideString(dir.Write("map.hmx", Map(R"(<MapHeader FileVersion="39" MapSize="0"/>)")));
    LogCapture logs;
    EXPECT_FALSE(World().LoadFromXML(header, false, false));
    EXPECT_EQ(logs.CountContaining("Map version: 39 is not suppported on this build"), 1u) << logs.Dump();
}

}  // namespace
