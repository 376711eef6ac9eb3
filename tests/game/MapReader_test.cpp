/*
 * Feeds small XML documents to the map reader through a temporary file and checks what reaches the
 * world, what is logged and when a file is refused. The fixture has two ways in: Read uses the
 * header object as the test left it, while ReadLoaded fills a fresh header from the same file and
 * lets the test change it before the world is read. Tests about matching players need the second
 * way, since players are checked against the header's list. Log lines count as results too, so a
 * LogCapture has to exist before the read it observes. The last test calls the path helper
 * directly and needs no world.
 */
#include "game/MapReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "game/GameState.h"
#include "game/MapHeaderReader.h"
#include "game/MapReaderDetail.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"
#include "world/Player.h"
#include "world/TimeEvent.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingGame;
using testing_support::TempDir;

class MapReaderTest : public ::testing::Test {
protected:
    // The state is reset on both sides of a test, so nothing registered by an earlier test is seen
    // here and nothing made here, such as test heroes and artifacts, is left behind. TearDown also
    // runs after a failed ASSERT.
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    iGameWorld& World() { return game.World(); }
    // Reads a file holding the document into the world, as a new game or a save.
    bool Read(const std::string& document, bool newGame = true) {
        // Sets the file name and leaves the other header fields alone, so a mode or name the test
        // stored beforehand reaches the reader. The header element of the document is not read
        // into this object.
        header.m_fileName = iWideString(dir.Write("map.hmx", document));
        return xmlMapRead(World(), header, newGame);
    }
    // As a game loads it: the header read from the same file first, then changed as the
    // caller may (the menu sets types and reorders the players).
    bool ReadLoaded(const std::string& document, bool newGame = true,
                    const std::function<void(iMapHeader&)>& change = {}) {
        // Starts from an empty header, so players or types changed by one case do not reach the
        // next.
        header = iMapHeader();
        header.m_fileName = iWideString(dir.Write("map.hmx", document));
        if (!xmlMapReadHeader(header)) return false;
        // An empty function tests false, so callers that pass {} skip this step. The change has to
        // come after the header was read, which would otherwise overwrite it, and before the world
        // is read, which uses it.
        if (change) change(header);
        return xmlMapRead(World(), header, newGame);
    }
    static std::string Map(const std::string& inside) { return "<Map>" + inside + "</Map>"; }
    // MapSize 0 gives a 32 x 32 grid. The condition tests depend on that: cell 31 is inside, 32 is
    // outside, and the expected warnings name a 32x32 map.
    static std::string Sized(const std::string& inside) {
        return Map(R"(<MapHeader FileVersion="38" MapSize="0"/>)" + inside);
    }
    // Lists the ids in the world's own player order, so one comparison checks both who joined and
    // in what order.
    std::vector<PLAYER_ID> PlayerIds() {
        std::vector<PLAYER_ID> ids;
        for (const auto& player : World().Players()) ids.push_back(player->PlayerId());
        return ids;
    }

    RecordingGame game;
    TempDir dir;
    iMapHeader header;
};

// Covers the accepted sizes, a size and a version that are refused, and a header without a size.
// MapProperties follows the header in the document, so the author tells whether reading went on.
TEST_F(MapReaderTest, TheHeaderElementSizesTheMapOrRefusesTheFile) {
    struct Case {
        const char* attributes;
        bool ok;
        int side;  // 0: the grid is left as it was
        const char* error;
    };
    // The side doubles with each step of MapSize: 0 gives 32, 1 gives 64, 2 gives 128 and 3 gives
    // 256, while 4 is refused. 257 is 256 + 1, so its low eight bits are 1 and the side is 64. A
    // missing FileVersion is accepted, version 39 is not.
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
        // The world starts with values no header can give: a side of 5, a map size of -1 and an
        // author of its own. Whatever still has them after the read was not touched.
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
            // Holds for the refused headers and for the accepted one without a size: neither may
            // change the stored map size.
            EXPECT_EQ(World().MapSize(), -1);
        }
        if (c.error) {
            // A refusal is expected to leave exactly two errors: the reason, and the line saying
            // that reading the file failed.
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

// The header fields are set by hand, so this test needs Read; ReadLoaded would replace them with
// what the file's header says.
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
    // The first row names no mode or difficulty and keeps the header's, the second overrides both,
    // and the third gives numbers outside their tables, which must not replace the header's
    // values.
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
    // The world is not emptied between rows. The third row still expects HOTSEAT after the second
    // set SPLAYER, so the header's mode has to be applied again on each read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        LogCapture logs;
        ASSERT_TRUE(Read(
            Map(std::string(R"(<MapHeader FileVersion="38" MapSize="0"/><MapProperties )") + c.properties + "/>")));
        EXPECT_EQ(World().GameMode(), c.mode);
        EXPECT_EQ(World().Difficulty(), c.difficulty);
        EXPECT_EQ(World().Version(), iWideString(L"1.2"));
        EXPECT_EQ(World().Author(), iWideString(L"Mira"));
        // 2147483649 is one more than 2^31, too large for a signed 32-bit number, so the attribute
        // must be read as unsigned to keep its top bit.
        EXPECT_EQ(World().GlobalProperties(), 0x80000001u);
        // 300 is 256 + 44.
        EXPECT_EQ(World().LevelCap(), 44) << "the low eight bits";
        EXPECT_EQ(World().Day(), 7u);
        EXPECT_EQ(World().MapName().texts[L"EN"], iWideString(L"Two Rivers"));
        EXPECT_EQ(World().MapDesc().texts[L"EN"], iWideString(L"Hold the fords."));
        // A number outside its table is named and refused as an index, each in two warnings.
        EXPECT_EQ(logs.Count(logkit::LEVEL_WARN, "map_loading"), c.warnings) << logs.Dump();
        // Comparing the total with the same number shows that no other log category reported a
        // problem.
        EXPECT_EQ(logs.Problems(), c.warnings) << logs.Dump();
    }
}

// Repeats mean different things at the two levels. A second Translation of the same language
// within a Text is appended, while a second Text with the same key replaces the earlier entry
// whole.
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
    // The two EN pieces are joined although the RU one stands between them, and the space at the
    // end of the first piece has to survive.
    EXPECT_EQ(name.text.texts.at(L"EN"), iWideString(L"Two Rivers"));
    EXPECT_EQ(name.text.texts.at(L"RU"), iWideString(L"Две"));
    const iMapTextMgr::Entry& castle = entries.at(L"Castle at (1,2) name");
    EXPECT_EQ(castle.type, TET_CASTLE_CNAME);
    // A merge would leave two translations here. The later entry has RU alone, so the earlier EN
    // text must be gone.
    ASSERT_EQ(castle.text.texts.size(), 1u);
    EXPECT_EQ(castle.text.texts.at(L"RU"), iWideString(L"Новый"));
}

TEST_F(MapReaderTest, TheUltimateArtifactTakesItsCellAndRadius) {
    ASSERT_TRUE(Read(Map(R"(<MapHeader FileVersion="38" MapSize="0"/>)"
                         R"(<UltimateArtifact x="12" y="-1" Radius="262"/>)")));
    // The y of -1 is kept as written: this element's cell is not checked against the map, unlike
    // the cells of the victory and lose conditions.
    EXPECT_EQ(World().UltimateArtPos(), iPoint(12, -1));
    // 262 is 256 + 6.
    EXPECT_EQ(World().UltimateArtRadius(), 6) << "the low eight bits";
}

// Three ways to have no document: XML that breaks off, text that is not XML, and a file that does
// not exist. Each must fail with one line naming the failure.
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
    // Read cannot serve for the absent file because it would write it first, so the header is
    // pointed at a name in the temporary directory that was never created.
    LogCapture logs;
    header.m_fileName = iWideString((dir.Path() / "absent.hmx").string());
    EXPECT_FALSE(xmlMapRead(World(), header, true));
    EXPECT_EQ(logs.CountContaining("failed reading map file: "), 1u);
}

// Goes through the world's own loading call and sets up nothing for it. The version 39 message can
// come only from a header that was really read, so it proves that the file reached the reader,
// which a bare failure would not.
TEST_F(MapReaderTest, LoadingAGameReadsTheFileWithNoReaderInstalled) {
    header.m_fileName = iWideString(dir.Write("map.hmx", Map(R"(<MapHeader FileVersion="39" MapSize="0"/>)")));
    LogCapture logs;
    EXPECT_FALSE(World().LoadFromXML(header, false, false));
    EXPECT_EQ(logs.CountContaining("Map version: 39 is not suppported on this build"), 1u) << logs.Dump();
}

// ---- Conditions ------------------------------------------------------------------------------

TEST_F(MapReaderTest, VictoryConditionsTakeTheirValuesByType) {
    // The file names heroes and artifacts by text, while the condition stores numeric ids. Both
    // are therefore created first and their ids serve as the expected values.
    const uint16_t robot = testing_support::MakeTestHero(L"robot")->Proto()->Id();
    const uint16_t crown = testing_support::AddTestArtifact(L"crown", {.assign = AAT_HEAD, .type = ARTT_FURTSKILL});
    struct Case {
        const char* attributes;
        iGameWorld::VictoryCondition expected;
        const char* warning;  // logged in "vd" when the condition is refused
    };
    // The expected values are kind, value1, value2 and time limit. A castle stores x and y, a
    // resource or monster its type and quantity, and a survival its days in value1. Attributes
    // that a type does not use are ignored, such as the x of ULTIMATE_ART. A refused condition
    // falls back to defeating all enemies but keeps its time limit, as the 5 of the unknown hero
    // shows.
    const Case cases[] = {
        {R"(type="DEFEAT_ALL_ENEMIES" TimeLimit="40")", {VC_DEFEAT_ALL_ENEMIES, 0, 0, 40}, nullptr},
        {R"(type="DEFEAT_HERO" HeroProtoId="robot")", {VC_DEFEAT_HERO, robot, 0, 0}, nullptr},
        {R"(type="CAPTURE_CASTLE" x="5" y="31" TimeLimit="9")", {VC_CAPTURE_CASTLE, 5, 31, 9}, nullptr},
        {R"(type="SURVIVE" Days="30")", {VC_SURVIVE, 30, 0, 0}, nullptr},
        {R"(type="RESOURCE" MineralType="GEMS" Quantity="25")", {VC_RESOURCE, MINERAL_GEMS, 25, 0}, nullptr},
        {R"(type="ARTIFACT" ArtifactId="crown")", {VC_ARTIFACT, crown, 0, 0}, nullptr},
        {R"(type="MONSTER" CreatureType="PIKEMAN" Quantity="100")", {VC_MONSTER, CREAT_PIKEMAN, 100, 0}, nullptr},
        {R"(type="SPELL" Spell="HASTE")", {VC_SPELL, MSP_HASTE, 0, 0}, nullptr},
        {R"(type="ULTIMATE_ART" x="3")", {VC_ULTIMATE_ART, 0, 0, 0}, nullptr},
        // Conditions that name nothing would be met at once or never.
        {R"(type="DEFEAT_HERO" HeroProtoId="nobody" TimeLimit="5")",
         {VC_DEFEAT_ALL_ENEMIES, 0, 0, 5},
         "victory condition: hero template 'nobody' names no hero"},
        {R"(type="CAPTURE_CASTLE" x="32" y="0")",
         {VC_DEFEAT_ALL_ENEMIES, 0, 0, 0},
         "victory condition: cell (32,0) lies outside the 32x32 map"},
        {R"(type="ARTIFACT" ArtifactId="sceptre")",
         {VC_DEFEAT_ALL_ENEMIES, 0, 0, 0},
         "victory condition: artifact 'sceptre' names no artifact"},
        {R"(type="12")", {VC_DEFEAT_ALL_ENEMIES, 0, 0, 0}, "victory condition: type '12' names no condition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        World().CleanupGameWorld();
        LogCapture logs;
        // A bad condition must not refuse the file, so the read has to succeed in the refused rows
        // too.
        ASSERT_TRUE(
            Read(Sized(std::string("<MapProperties><VictoryCondition ") + c.attributes + "/></MapProperties>")));
        const iGameWorld::VictoryCondition& vc = World().Victory();
        EXPECT_EQ(vc.kind, c.expected.kind);
        EXPECT_EQ(vc.value1, c.expected.value1);
        EXPECT_EQ(vc.value2, c.expected.value2);
        EXPECT_EQ(vc.timeLimit, c.expected.timeLimit);
        // A refused condition logs two warnings: what was wrong with it, and what the game is won
        // by instead.
        if (c.warning) {
            EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", c.warning)) << logs.Dump();
            EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd",
                                    "victory condition refused; the game is won by defeating every enemy"));
        } else {
            EXPECT_EQ(logs.Problems(), 0u) << logs.Dump();
        }
    }
}

// The owner's place depends on the type: a hero takes one value for its id, so the owner comes
// second, while a castle takes two for its cell and the owner comes third.
TEST_F(MapReaderTest, LoseConditionsKeepTheOwnerSecondForAHeroAndThirdForACastle) {
    const uint16_t knight = testing_support::MakeTestHero(L"knight")->Proto()->Id();
    struct Case {
        const char* attributes;
        iGameWorld::LoseCondition expected;
        const char* warning;
    };
    // A bad hero, cell or type turns the condition into the default one. A bad owner does not: the
    // condition stays and the owner becomes 0, the first colour, with a warning. A missing owner
    // also reads as 0, but silently.
    const Case cases[] = {
        {R"(type="DEFAULT" x="4")", {LC_DEFAULT, 0, 0, 0}, nullptr},
        {R"(type="LOSE_HERO" HeroProtoId="knight" InitialOwner="Blue")", {LC_LOSE_HERO, knight, PID_BLUE, 0}, nullptr},
        {R"(type="LOSE_HERO" HeroProtoId="knight")", {LC_LOSE_HERO, knight, 0, 0}, nullptr},
        {R"(type="LOSE_CASTLE" x="5" y="7" InitialOwner="Blue")", {LC_LOSE_CASTLE, 5, 7, PID_BLUE}, nullptr},
        {R"(type="LOSE_CASTLE" x="5" y="7" InitialOwner="7")",
         {LC_LOSE_CASTLE, 5, 7, 0},
         "lose condition: owner '7' names no player, the first colour taken"},
        {R"(type="LOSE_HERO" HeroProtoId="ghost" InitialOwner="Blue")",
         {LC_DEFAULT, 0, 0, 0},
         "lose condition: hero template 'ghost' names no hero"},
        {R"(type="LOSE_CASTLE" x="-1" y="7")",
         {LC_DEFAULT, 0, 0, 0},
         "lose condition: cell (-1,7) lies outside the 32x32 map"},
        {R"(type="3")", {LC_DEFAULT, 0, 0, 0}, "lose condition: type '3' names no condition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        World().CleanupGameWorld();
        LogCapture logs;
        ASSERT_TRUE(Read(Sized(std::string("<MapProperties><LoseCondition ") + c.attributes + "/></MapProperties>")));
        const iGameWorld::LoseCondition& lc = World().Lose();
        EXPECT_EQ(lc.kind, c.expected.kind);
        EXPECT_EQ(lc.value1, c.expected.value1);
        EXPECT_EQ(lc.value2, c.expected.value2);
        EXPECT_EQ(lc.value3, c.expected.value3);
        if (c.warning) {
            EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", c.warning)) << logs.Dump();
        } else {
            // Rows without an expected warning must log no problem at all, which covers the
            // ignored x of the DEFAULT row.
            EXPECT_EQ(logs.Problems(), 0u) << logs.Dump();
        }
    }
}

// ---- Time events -----------------------------------------------------------------------------

TEST_F(MapReaderTest, TimeEventsAreReadInFileOrderWithTheirCaptionsAndMinerals) {
    // The capture covers the whole read, because the warnings about odd values are checked event
    // by event further down.
    LogCapture logs;
    ASSERT_TRUE(Read(Sized(R"(<TimeEvents>
        <Event Name="Gift" Text="Ore for the brave" Caption="A gift" PlayerMask="5" Time="3" RepTime="1WEEK"
               Flags="3" WeekAffect="NoAffect">
          <Minerals><Mineral Type="GOLD" Count="500"/><Mineral Type="ORE" Count="2"/></Minerals>
        </Event>
        <Event Name="Plague" RepTime="NEVER" WeekAffect="CreatDoubles" CrType="PIKEMAN"><Minerals/></Event>
        <Event Name="Odd" RepTime="11" WeekAffect="9" CrType="DRAGONFLY"/>
        <Event Name="Odder" RepTime="FOREVER" CrType="900"/>
      </TimeEvents>)")));
    const iTimeEventMgr& events = World().TimeEvents();
    // The events are indexed from 0 to 3 below, so a wrong count must end the test here.
    ASSERT_EQ(events.Count(), 4u);
    const iTimeEvent& gift = events[0];
    EXPECT_EQ(gift.m_name, iWideString(L"Gift"));
    EXPECT_EQ(gift.m_text, iWideString(L"Ore for the brave"));
    EXPECT_EQ(gift.m_caption, iWideString(L"A gift"));
    EXPECT_EQ(gift.m_playerMask, 5u);
    EXPECT_EQ(gift.m_fTime, 3u);
    EXPECT_EQ(gift.m_repTime, EFREQ_1WEEK);
    EXPECT_EQ(gift.m_flags, 3u);
    EXPECT_EQ(gift.m_weekAffect, WEEK_NOAFFECT);
    EXPECT_EQ(gift.m_crType, CREAT_UNKNOWN) << "no CrType keeps no creature";
    // The two Mineral elements fill one set; kinds that are not named stay at zero.
    EXPECT_EQ(gift.m_minerals, testing_support::Minerals({{MINERAL_GOLD, 500}, {MINERAL_ORE, 2}}));
    const iTimeEvent& plague = events[1];
    EXPECT_EQ(plague.m_playerMask, 0u) << "a missing mask is read as 0";
    EXPECT_EQ(plague.m_fTime, 0u);
    EXPECT_EQ(plague.m_weekAffect, WEEK_CREATDOUBLES);
    EXPECT_EQ(plague.m_crType, CREAT_PIKEMAN);
    EXPECT_EQ(plague.m_minerals, iMineralSet()) << "the minerals belong to the event they are in";
    // A name no table holds is read as its number (so text is 0); a number outside the
    // table keeps the default.
    const iTimeEvent& odd = events[2];
    // 11 is a number but lies outside the frequency table, so the event keeps its default.
    EXPECT_EQ(odd.m_repTime, EFREQ_NEVER);
    EXPECT_EQ(odd.m_weekAffect, WEEK_NOAFFECT);
    // DRAGONFLY is in no table and is not a number, so it reads as 0, and 0 is the peasant. An
    // unknown name therefore gives a real creature, not CREAT_UNKNOWN.
    EXPECT_EQ(odd.m_crType, CREAT_PEASANT);
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "map_loading", "invalid array value: DRAGONFLY, assigning int value"));
    const iTimeEvent& odder = events[3];
    EXPECT_EQ(odder.m_repTime, EFREQ_NEVER);
    EXPECT_EQ(odder.m_weekAffect, WEEK_NOAFFECT) << "a missing week kind reads as 0";
    // 900 is a number outside 0..136, so it is skipped and the event stays without a creature,
    // unlike the unknown name in the event before.
    EXPECT_EQ(odder.m_crType, CREAT_UNKNOWN);
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "map_loading", "invalid array value: FOREVER, assigning int value"));
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "map_loading", "value out of range: 900 (900 not in 0..136), skipped"))
        << logs.Dump();
}

// ---- Players ---------------------------------------------------------------------------------

constexpr const char* kThreePlayers = R"(<Players Current="Blue">
    <Player Id="Blue" TypeMask="HUMAN_OR_COMPUTER" Type="COMPUTER" Nation="BARBARIANS">
      <Obelisks OpenedObelisks="2"/>
      <Keys><Key Color="Green"/></Keys>
      <Minerals><Mineral Type="WOOD" Count="7"/></Minerals>
    </Player>
    <Player Id="Red" TypeMask="HUMAN_ONLY" Type="HUMAN" Nation="HIGHMEN"/>
    <Player Id="Cyan" TypeMask="COMPUTER_ONLY" Type="COMPUTER" Nation="WIZARDS"/>
  </Players>)";

// Blue alone has sub-elements and stands first, so a record given to the wrong player would show
// up on Red, who must stay without minerals and keys.
TEST_F(MapReaderTest, PlayersJoinInTheHeadersOrderAndTakeTheirRecords) {
    LogCapture logs;
    ASSERT_TRUE(ReadLoaded(Sized(kThreePlayers), false));
    EXPECT_EQ(PlayerIds(), (std::vector<PLAYER_ID>{PID_BLUE, PID_RED, PID_CYAN}));
    const iPlayer* blue = World().FindPlayer(PID_BLUE);
    EXPECT_EQ(blue->PlayerType(), PT_COMPUTER);
    EXPECT_EQ(blue->Nation(), NATION_BARBARIANS);
    EXPECT_TRUE(blue->HasKey(PID_GREEN));
    EXPECT_EQ(blue->Minerals()[MINERAL_WOOD], 7);
    EXPECT_EQ(World().FindPlayer(PID_RED)->Minerals(), iMineralSet()) << "sub-elements go to their own player";
    EXPECT_EQ(World().FindPlayer(PID_RED)->Keys(), 0);
    EXPECT_EQ(logs.Problems(), 0u) << logs.Dump();

    // The menu may move the humans to the front: the header's order wins.
    World().CleanupGameWorld();
    ASSERT_TRUE(
        ReadLoaded(Sized(kThreePlayers), false, [](iMapHeader& h) { std::swap(h.m_players[0], h.m_players[1]); }));
    // The file still lists Blue first. Red in front proves that the order was taken from the
    // swapped header.
    EXPECT_EQ(PlayerIds(), (std::vector<PLAYER_ID>{PID_RED, PID_BLUE, PID_CYAN}));
}

// Each row makes the file and the header disagree, or gives an id or a type no player can have,
// and expects the whole file to be refused with its own error.
TEST_F(MapReaderTest, PlayersThatDoNotMatchTheHeaderRefuseTheFile) {
    struct Case {
        const char* name;
        std::string players;
        std::function<void(iMapHeader&)> change;
        const char* error;
        // Set for the row without a Players element. There the mismatch is noticed after
        // MapProperties was read, so the author check does not apply to it.
        bool atTheEnd = false;  // found only when the document ends
    };
    const Case cases[] = {
        {"twice",
         R"(<Players><Player Id="Red" TypeMask="HUMAN_ONLY" Type="HUMAN"/>)"
         R"(<Player Id="Red" TypeMask="HUMAN_ONLY" Type="HUMAN"/></Players>)",
         {},
         "player Red is given twice; the file is refused"},
        {"colour number before the table",
         R"(<Players><Player Id="-1" TypeMask="HUMAN_ONLY" Type="HUMAN"/></Players>)",
         {},
         "player '-1' names no player colour; the file is refused"},
        {"colour number past the table",
         R"(<Players><Player Id="6" TypeMask="HUMAN_ONLY" Type="HUMAN"/></Players>)",
         {},
         "player '6' names no player colour; the file is refused"},
        // A type the menu left unset makes no player, and the header still names it.
        {"refused by its record",
         R"(<Players><Player Id="Green" TypeMask="HUMAN_ONLY"/></Players>)",
         {},
         "player Green of the map header is missing from the file; the file is refused"},
        {"missing from the file", R"(<Players><Player Id="Red" TypeMask="HUMAN_ONLY" Type="HUMAN"/></Players>)",
         [](iMapHeader& h) {
             // Copies Red's header entry and recolours the copy, so the header has a Yellow player
             // that the file lacks.
             h.m_players.push_back(h.m_players[0]);
             h.m_players.back().m_id = PID_YELLOW;
         },
         "player Yellow of the map header is missing from the file; the file is refused"},
        {"named twice by the header", R"(<Players><Player Id="Red" TypeMask="HUMAN_ONLY" Type="HUMAN"/></Players>)",
         [](iMapHeader& h) { h.m_players.push_back(h.m_players[0]); },
         "the map header names player Red twice; the file is refused"},
        {"header id out of range", R"(<Players><Player Id="Red" TypeMask="HUMAN_ONLY" Type="HUMAN"/></Players>)",
         [](iMapHeader& h) { h.m_players[0].m_id = static_cast<PLAYER_ID>(9); },
         "the map header names player 9, no player colour; the file is refused"},
        {"no player list", "",
         [](iMapHeader& h) {
             // The document has no players, so the header's list is brought to one entry by hand
             // and that entry is named Cyan.
             h.m_players.resize(1);
             h.m_players[0].m_id = PID_CYAN;
         },
         "player Cyan of the map header is missing from the file; the file is refused", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World().CleanupGameWorld();
        LogCapture logs;
        EXPECT_FALSE(ReadLoaded(Sized(c.players + R"(<MapProperties Author="late"/>)"), true, c.change));
        EXPECT_TRUE(logs.Logged(logkit::LEVEL_ERROR, "vd", c.error)) << logs.Dump();
        EXPECT_EQ(logs.CountContaining("failed reading map file: "), 1u);
        // MapProperties follows the players, so an author that is still empty shows that reading
        // stopped at the refusal.
        if (!c.atTheEnd) {
            EXPECT_EQ(World().Author(), iWideString()) << "nothing after a refusal is read";
        }
    }
}

// The reverse of a player missing from the file: pop_back drops Cyan from the header while the
// file still has it. This costs that player and a warning, not the whole file.
TEST_F(MapReaderTest, APlayerTheHeaderDoesNotNameIsLeftOut) {
    LogCapture logs;
    ASSERT_TRUE(ReadLoaded(Sized(kThreePlayers), false, [](iMapHeader& h) { h.m_players.pop_back(); }));
    EXPECT_EQ(PlayerIds(), (std::vector<PLAYER_ID>{PID_BLUE, PID_RED}));
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", "player Cyan is not in the map header, left out"));
}

TEST_F(MapReaderTest, AFogMapFillsItsOwnPlayersCells) {
    // The second digit of each pair is one fog value, from the grid's first element on.
    ASSERT_TRUE(ReadLoaded(Sized(R"(<Players>
        <Player Id="Red" TypeMask="HUMAN_ONLY" Type="HUMAN"><FogMap><![CDATA[0102]]></FogMap></Player>
        <Player Id="Blue" TypeMask="HUMAN_ONLY" Type="HUMAN"/></Players>)"),
                           false));
    // "0102" splits into the pairs 01 and 02, which give the first two cells 1 and 2. The third
    // cell has no data and stays 0, and Blue, who has no fog map in the file, must not receive
    // Red's values.
    const iFogMap& red = World().FindPlayer(PID_RED)->FogMap();
    const iFogMap& blue = World().FindPlayer(PID_BLUE)->FogMap();
    EXPECT_EQ(red.GetPtr()[0], 1);
    EXPECT_EQ(red.GetPtr()[1], 2);
    EXPECT_EQ(red.GetPtr()[2], 0);
    EXPECT_EQ(blue.GetPtr()[0], 0);
}

// The path below an object's element, written again and again into one string: each
// answer is the whole rest, never a part of an earlier, longer one.
TEST(MapReaderPaths, BelowGivesThePathUnderTheElementIntoOneString) {
    // A path counts as below the element if it equals it or goes on with a dot. Heroes and HeroX
    // share its letters but go on with another character, so they must be turned down. The order
    // matters too: long answers come before shorter ones, so leftovers of an earlier rest would be
    // seen.
    const struct {
        const wchar_t* path;
        bool below;
        const wchar_t* rest;
    } rows[] = {
        {L"Map.Heroes.Hero.Army.Creature", true, L"Army.Creature"},
        {L"Map.Heroes.Hero", true, L""},
        {L"Map.Heroes.Hero.Spells", true, L"Spells"},
        {L"Map.Heroes.Heroes", false, nullptr},
        {L"Map.Heroes.Her", false, nullptr},
        {L"Map.Heroes", false, nullptr},
        {L"Map.Heroes.HeroX.Army", false, nullptr},
        {L"Map.Heroes.Hero.A", true, L"A"},
    };
    // Starts with text in it, so the first answer too has to replace something.
    iWideString rest(L"left over from before");
    for (const auto& row : rows) {
        // Kept for the rows that are turned down: on a false result the string must still be what
        // it was before the call.
        const iWideString before = rest;
        EXPECT_EQ(mapreader::Below(iWideString(row.path), L"Map.Heroes.Hero", rest), row.below)
            << iWideString(row.path).toUTF().Std();
        // The rest is null in the rows that are turned down, so it may be compared only when the
        // path lies below.
        if (row.below)
            EXPECT_EQ(rest.ToStd(), row.rest) << iWideString(row.path).toUTF().Std();
        else
            EXPECT_EQ(rest, before);  // untouched
    }
}

}  // namespace
