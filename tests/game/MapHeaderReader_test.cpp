/*
 * Writes small XML map files to a temporary directory, reads them with xmlMapReadHeader and checks
 * the resulting iMapHeader and the log. The header carries both the input, its file name, and the
 * output, so tests that loop over cases assign a fresh one before each read. A LogCapture has to
 * exist before the read whose messages it counts. The later tests follow the same files into the
 * full reader, xmlMapRead, and the scenario list, iMapEnum; these touch the game state and the
 * resource root, which are shared, and put them back.
 */
#include "game/MapHeaderReader.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Enums.h"
#include "game/GameState.h"
#include "game/MapReader.h"
#include "platform/FileUtils.h"
#include "platform/SaxParser.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/TempDir.h"
#include "world/GameWorld.h"
#include "world/MapEnum.h"
#include "world/MapHeader.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// What a saved game's summary looks like, the terrain dump after the players.
const char* const kSave = R"(<?xml version="1.0" encoding="UTF-8"?>
<Map>
  <MapHeader FileVersion="38" MapSize="2" SaveTime="1234567"/>
  <TextResources>
    <Text Key="Map name" Tet="MAP_NAME">
      <Translation Lang="EN">Two Rivers</Translation>
      <Translation Lang="RU">Две реки</Translation>
    </Text>
    <Text Key="Castle" Tet="CASTLE_NAME">
      <Translation Lang="EN">Not a header text</Translation>
    </Text>
    <Text Key="Map Description" Tet="MAP_DESC">
      <Translation Lang="EN">Hold the fords.</Translation>
    </Text>
  </TextResources>
  <MapProperties Version="1.2" Author="Mira" GameMode="HOTSEAT" Difficulty="HARD"/>
  <Players Current="Blue">
    <Player Id="Red" TypeMask="HUMAN_ONLY" Nation="HIGHMEN"/>
    <Player Id="Blue" TypeMask="HUMAN_OR_COMPUTER" Nation="WIZARDS"/>
    <Player Id="Cyan" TypeMask="COMPUTER_ONLY"/>
  </Players>
  <MapDumpPrepared><![CDATA[0A000000]]></MapDumpPrepared>
</Map>
)";

class MapHeaderReaderTest : public ::testing::Test {
protected:
    // The header of a file holding the document, read through the reader.
    bool Read(const std::string& document) {
        // The reader takes its path from the header, so the name is set first. The file is map.hmx
        // each time, so a second Read in one test replaces the first document.
        header.m_fileName = iWideString(dir.Write("map.hmx", document));
        return xmlMapReadHeader(header);
    }
    static std::string Map(const std::string& inside) { return "<Map>" + inside + "</Map>"; }

    TempDir dir;
    iMapHeader header;
};

TEST_F(MapHeaderReaderTest, ASaveGivesItsSummaryAndOneRecordPerPlayer) {
    LogCapture logs;
    ASSERT_TRUE(Read(kSave)) << logs.Dump();
    EXPECT_EQ(header.m_saveTime, 1234567u);
    EXPECT_EQ(header.m_mapSize, 2);
    EXPECT_EQ(header.m_gameMode, GMODE_HOTSEAT);
    EXPECT_EQ(header.m_author, iWideString(L"Mira"));
    // Three texts stand in the file but only two are kept: the Castle entry goes into neither the
    // name nor the description.
    EXPECT_EQ(header.m_name.texts.size(), 2u);
    EXPECT_EQ(header.m_name.texts[L"EN"], iWideString(L"Two Rivers"));
    EXPECT_EQ(header.m_name.texts[L"RU"], iWideString(L"Две реки"));
    EXPECT_EQ(header.m_description.texts.size(), 1u);
    EXPECT_EQ(header.m_description.texts[L"EN"], iWideString(L"Hold the fords."));
    EXPECT_EQ(header.m_curPlayerId, PID_BLUE);
    // The file says HARD, yet the header keeps its default.
    EXPECT_EQ(header.m_difficulty, DIFF_EASY) << "the difficulty is the full reader's";

    // A wrong count has to end the test here, as the loop below indexes three records.
    ASSERT_EQ(header.m_players.size(), 3u);
    const PLAYER_ID ids[] = {PID_RED, PID_BLUE, PID_CYAN};
    const PLAYER_TYPE_MASK masks[] = {PTM_HUMAN_ONLY, PTM_HUMAN_OR_COMPUTER, PTM_COMPUTER_ONLY};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const iMapHeader::iPlayerInfo& info = header.m_players[i];
        EXPECT_EQ(info.m_id, ids[i]);
        EXPECT_EQ(info.m_typeMask, masks[i]);
        // The players in kSave have no castle, hero or mineral attributes, so from here on the
        // loop checks the defaults of a record.
        EXPECT_EQ(info.m_type, PT_UNDEFINED);
        EXPECT_EQ(info.m_startCastleType, iMapHeader::iPlayerInfo::kNoCastle);
        EXPECT_FALSE(info.m_freeStartCastle);
        EXPECT_EQ(info.m_curHeroId, 0xFFFF);
        EXPECT_EQ(info.m_secondHeroId, 0xFFFF);
        EXPECT_EQ(info.m_tavernVisitorId, 0xFFFF);
        EXPECT_EQ(info.m_reserved, 0);
        for (int m = 0; m < MINERAL_COUNT; ++m) EXPECT_EQ(info.m_minerals[static_cast<MINERAL_TYPE>(m)], 0);
    }
    EXPECT_EQ(logs.Problems(), 0u) << logs.Dump();
    // The colon and space keep the closing "done" line out of this count.
    EXPECT_EQ(logs.CountContaining("Reading map header: "), 1u);
    EXPECT_EQ(logs.CountContaining("Reading map header done"), 1u);
}

TEST_F(MapHeaderReaderTest, AMapGivesTheStartCastleOfEachSlot) {
    ASSERT_TRUE(Read(Map(R"(<Players>
        <Player Id="Red" TypeMask="HUMAN_ONLY" StartCastle="DUNGEON"/>
        <Player Id="Green" TypeMask="HUMAN_ONLY" FreeStartCastle="0" StartCastle="TOWER"/>
        <Player Id="Yellow" TypeMask="HUMAN_ONLY"/>
      </Players>)")));
    ASSERT_EQ(header.m_players.size(), 3u);
    // Red has a castle and no free choice, so the named castle stands. Green has both attributes,
    // and the free choice wins over TOWER even with the value 0. Yellow has neither and gets
    // kNoCastle, which is distinct from a random castle.
    EXPECT_EQ(header.m_players[0].m_startCastleType, CTLT_DUNGEON);
    EXPECT_FALSE(header.m_players[0].m_freeStartCastle);
    EXPECT_EQ(header.m_players[1].m_startCastleType, CTLT_RANDOM) << "only the attribute's presence counts";
    EXPECT_TRUE(header.m_players[1].m_freeStartCastle);
    EXPECT_EQ(header.m_players[2].m_startCastleType, iMapHeader::iPlayerInfo::kNoCastle);
    EXPECT_EQ(header.m_curPlayerId, PID_NEUTRAL) << "a map names no current player";
}

TEST_F(MapHeaderReaderTest, ABadMapSizeKeepsTheSizeAndTheSaveTime) {
    struct Case {
        const char* attributes;
        int32_t size;
        uint32_t saveTime;
        size_t errors;
    };
    // Size 5 is refused with one error, and the save time 7 in the same element is dropped with
    // it, leaving 1 and 99. Size 256 is cut to its low byte, 0, before the check and so passes. A
    // missing size is no error: the old size stays and the time is still read.
    const Case cases[] = {
        {R"(MapSize="3" SaveTime="7")", 3, 7, 0},
        {R"(MapSize="5" SaveTime="7")", 1, 99, 1},
        {R"(MapSize="256" SaveTime="7")", 0, 7, 0},  // the low eight bits
        {R"(SaveTime="7")", 1, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        header = iMapHeader();
        // Neither value occurs in the cases, so a field left alone can be told from one that was
        // written. The default size 0 would not do, being also the result for 256.
        header.m_mapSize = 1;
        header.m_saveTime = 99;
        LogCapture logs;
        // A refused size is logged but does not fail the read as a whole.
        ASSERT_TRUE(Read(Map(std::string("<MapHeader ") + c.attributes + "/>")));
        EXPECT_EQ(header.m_mapSize, c.size);
        EXPECT_EQ(header.m_saveTime, c.saveTime);
        EXPECT_EQ(logs.CountContaining("Invalid map size"), c.errors);
    }
}

TEST_F(MapHeaderReaderTest, ANameOutsideItsTableIsReadAsItsNumber) {
    LogCapture logs;
    ASSERT_TRUE(Read(Map(R"(<MapProperties GameMode="2"/><Players Current="4">
        <Player Id="1" TypeMask="COMPUTER_ONLY"/></Players>)")));
    // The number is taken as the enum value itself: 2 is GMODE_HOTSEAT, 4 is PID_MAGENTA and 1 is
    // PID_GREEN. Each fallback leaves its own message.
    EXPECT_EQ(header.m_gameMode, GMODE_HOTSEAT);
    EXPECT_EQ(header.m_curPlayerId, PID_MAGENTA);
    ASSERT_EQ(header.m_players.size(), 1u);
    EXPECT_EQ(header.m_players[0].m_id, PID_GREEN);
    EXPECT_EQ(logs.CountContaining("invalid array value: 2, assigning int value"), 1u);
    EXPECT_EQ(logs.CountContaining("invalid array value: 4, assigning int value"), 1u);
    EXPECT_EQ(logs.CountContaining("invalid array value: 1, assigning int value"), 1u);
    EXPECT_EQ(header.m_author, iWideString()) << "an absent author is empty";
}

TEST_F(MapHeaderReaderTest, APlayerIdOutsideTheColoursIsSkipped) {
    LogCapture logs;
    ASSERT_TRUE(Read(Map(R"(<Players><Player Id="9" TypeMask="HUMAN_ONLY"/>
        <Player Id="Purple" TypeMask="COMPUTER_ONLY"/><Player Id="-1" TypeMask="HUMAN_ONLY"/></Players>)")));
    // Of the three records one stays: 9 and -1 lie beyond either end of the colours, while Purple
    // falls back to 0, a valid id.
    ASSERT_EQ(header.m_players.size(), 1u);
    EXPECT_EQ(header.m_players[0].m_id, PID_RED) << "a text that is no number reads as 0";
    EXPECT_EQ(header.m_players[0].m_typeMask, PTM_COMPUTER_ONLY);
    EXPECT_EQ(logs.CountContaining("player record with the id \"9\" skipped"), 1u);
    EXPECT_EQ(logs.CountContaining("player record with the id \"-1\" skipped"), 1u);
    EXPECT_EQ(logs.CountContaining("invalid array value: Purple, assigning int value"), 1u);
}

TEST_F(MapHeaderReaderTest, AFileThatCannotBeReadLeavesTheHeaderAsBuilt) {
    struct Case {
        const char* name;
        bool write;
        const char* document;
    };
    // The first case writes no file and only names a path. The second breaks off at a MapHeader
    // that is not closed.
    const Case cases[] = {
        {"missing", false, ""},
        {"not well-formed", true, "<Map><MapHeader MapSize=\"2\"></Map>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        header = iMapHeader();
        header.m_fileName = c.write ? iWideString(dir.Write("bad.hmx", c.document)) : iWideString(dir.File("none.hmx"));
        LogCapture logs;
        EXPECT_FALSE(xmlMapReadHeader(header));
        // The broken file has MapSize="2" ahead of the error, so a 0 here shows that nothing
        // parsed before the failure reaches the header.
        EXPECT_EQ(header.m_mapSize, 0);
        EXPECT_TRUE(header.m_players.empty());
        EXPECT_EQ(logs.CountContaining("Failed reading map header"), 1u);
        EXPECT_EQ(logs.Find(logkit::LEVEL_ERROR, "mapheader_loading").size(), 2u) << logs.Dump();
    }
}

TEST_F(MapHeaderReaderTest, NothingAfterTheSectionsOfTheHeaderIsRead) {
    const char* const kRed = R"(<Player Id="Red" TypeMask="HUMAN_ONLY"/>)";
    const char* const kBlue = R"(<Player Id="Blue" TypeMask="HUMAN_ONLY"/>)";
    const std::string texts = R"(<TextResources><Text Key="Map name"><Translation Lang="EN">Fords</Translation></Text>
        </TextResources>)";
    // This second Players section is a probe: if reading gets that far, Blue is added and the
    // count becomes 2 instead of 1.
    const std::string late = std::string("<Heroes/><Players>") + kBlue + "</Players>";
    const std::string cases[][2] = {
        {"the writer's order", R"(<MapHeader MapSize="1"/>)" + texts + R"(<MapProperties Author="A"/><Players>)" +
                                   kRed + "</Players>" + late},
        {"the players first", std::string("<Players>") + kRed + R"(</Players><Heroes/><MapHeader MapSize="1"/>)" +
                                  R"(<MapProperties Author="A"/>)" + texts + late},
        // Without texts the sections never all end: the whole file is read.
        {"no texts",
         R"(<MapHeader MapSize="1"/><MapProperties Author="A"/><Players>)" + std::string(kRed) + "</Players>" + late},
    };
    // One count per case, in the same order. In the second case Heroes comes while sections are
    // still missing and does not end the reading: the size, author and name after it are found.
    const size_t players[] = {1, 1, 2};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i][0]);
        header = iMapHeader();
        ASSERT_TRUE(Read(Map(cases[i][1])));
        EXPECT_EQ(header.m_players.size(), players[i]);
        EXPECT_EQ(header.m_mapSize, 1);
        EXPECT_EQ(header.m_author, iWideString(L"A"));
        // The third case has no texts, so there is no name to check.
        if (i < 2) {
            EXPECT_EQ(header.m_name.texts[L"EN"], iWideString(L"Fords"));
        }
    }
}

// Loading a save reads its header, then the whole file: the second read takes the
// first one's parse while the file is as it was, and the file as it is otherwise.
TEST_F(MapHeaderReaderTest, TheFullReadAfterTheHeaderSeesTheFileAsItIsThen) {
    ResetGameState();
    testing_support::RecordingGame game;
    const std::string before = Map(R"(<MapHeader MapSize="0"/><MapProperties Author="Anna"/>)");
    const std::string after = Map(R"(<MapHeader MapSize="1"/><MapProperties Author="Oleg"/>)");
    // Equal lengths mean that the size of the file alone cannot give the change away.
    ASSERT_EQ(before.size(), after.size());
    struct Case {
        const char* what;
        const std::string* file;
        size_t parsesSaved;
        const wchar_t* author;
        int width;
    };
    // The widths follow from MapSize: 0 gives 32 cells and 1 gives 64.
    const Case cases[] = {
        {"unchanged", &before, 1, L"Anna", 32},
        {"rewritten", &after, 0, L"Oleg", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases load into the same world, so the map of the previous one is cleared first.
        game.World().CleanupGameWorld();
        header = iMapHeader();
        ASSERT_TRUE(Read(before));
        // The file is rewritten between the two reads, and only in the second case; the header
        // then still holds Anna while the world must get Oleg. In the unchanged case the file must
        // not be touched.
        if (c.file != &before) dir.Write("map.hmx", *c.file);
        // The counter runs on across reads, so only its growth counts: 1 when the full read was
        // served from the kept parse, 0 when the file was parsed anew.
        const size_t saved = platform::SAXParser::KeptDeliveries();
        ASSERT_TRUE(xmlMapRead(game.World(), header, false));
        EXPECT_EQ(platform::SAXParser::KeptDeliveries() - saved, c.parsesSaved);
        EXPECT_EQ(game.World().Author(), iWideString(c.author));
        EXPECT_EQ(game.World().GetWidth(), c.width);
    }
    ResetGameState();
}

}  // namespace

namespace {

TEST(MapListHeaders, TheListReadsTheScenarioThroughTheHeaderReader) {
    TempDir data;
    data.Write("maps/rb.hmx", kSave);
    platform::FileUtils::Instance().SetResourceRoot(data.Path().string());
    iMapEnum maps;
    maps.EnumScenarios();
    // The resource root is shared, so it is put back before the checks: a failing ASSERT returns
    // at once and would skip a reset placed after it.
    platform::FileUtils::Instance().Reset();
    // The count is checked first because front() needs at least one entry.
    ASSERT_EQ(maps.Count(), 1u);
    EXPECT_EQ(maps.Maps().front().m_name.texts.at(L"EN"), iWideString(L"Two Rivers"));
    EXPECT_EQ(maps.Maps().front().m_players.size(), 3u);
}

}  // namespace
