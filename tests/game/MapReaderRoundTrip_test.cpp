// Writing a world, reading it back and writing it again gives the same document: for
// the writer's golden save with every kind of object, for an empty world, and for a
// game played a few days.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/Settings.h"
#include "core/ShipDesc.h"
#include "game/MapHeaderReader.h"
#include "game/MapReader.h"
#include "game/XmlDocBuilder.h"
#include "game/XmlMapWrite.h"
#include "objects/CtlCnstKinds.h"
#include "objects/TownTestBed.h"
#include "platform/KeyValueStore.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "world/MapHeader.h"

namespace {

using testing_support::FixturePath;
using testing_support::LogCapture;
using testing_support::ReadFile;
using testing_support::TempDir;

constexpr uint32_t kSaveTime = 1798400000;

// The first line where the documents differ, with its number, or "" when they are one.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) return "";
        if (moreLeft == moreRight && l == r) continue;
        size_t at = 0;
        while (at < l.size() && at < r.size() && l[at] == r[at]) ++at;
        const size_t from = at < 40 ? 0 : at - 40;
        return "line " + std::to_string(line) + ", column " + std::to_string(at + 1) + ":\n  " + l.substr(from, 120) +
               "\n  " + r.substr(from, 120);
    }
}

// The catalogue the writer's golden save names: three heroes, a visitable, an
// ownerable, a castle and its tavern, two ships.
class MapReaderRoundTripTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
        gSettings.SetEntryValue(CET_AUTOSAVE, 0, false);
        SHIP_TYPE_DESC[SHIP_SINGLE].id = L"ship1";
        SHIP_TYPE_DESC[SHIP_DOUBLE].id = L"ship2";
        for (const wchar_t* sid : {L"knight", L"squire", L"robot"}) testing_support::MakeTestHero(sid);
        ItemMgr().HeroesMgr().InitObjects();
        testing_support::AddTestVisProto(L"gazebo", {});
        testing_support::AddTestOwnProto(L"tower", {});
        testing_support::SetCnstRow(CTLCNST_COMMON_TAVERN, {.kind = CCNST_TAVERN});
        CastleProto();
    }
    void TearDown() override {
        TownTest::TearDown();
        platform::KeyValueStore::SetInstance(nullptr);
    }

    std::string Written() {
        XmlDocBuilder builder;
        WriteMapDocument(builder, World(), kSaveTime);
        std::string out;
        EXPECT_TRUE(builder.Serialize(out));
        return out;
    }
    // Into an emptied world, as loading a save does; whose turn it was comes from the
    // header, as the game takes it.
    bool ReadSave(const std::string& path) {
        World().CleanupGameWorld();
        iMapHeader header;
        header.m_fileName = iWideString(path);
        if (!xmlMapReadHeader(header)) return false;
        if (!xmlMapRead(World(), header, false)) return false;
        World().SetCurPlayer(World().FindPlayer(header.m_curPlayerId));
        return true;
    }
    // Written, read back and written again: the second document, which must be the first.
    void ExpectStable(const std::string& first, const char* what) {
        SCOPED_TRACE(what);
        LogCapture logs;
        ASSERT_TRUE(ReadSave(dir.Write("again.hsx", first))) << logs.Dump();
        EXPECT_EQ(logs.Count(logkit::LEVEL_WARN, "vd") + logs.Count(logkit::LEVEL_ERROR), 0u) << logs.Dump();
        EXPECT_EQ(FirstDifference(Written(), first), "");
    }

    // The grids' character data left out: the golden world's grid is not the square one
    // its map size gives.
    static std::string WithoutGrids(const std::string& document) {
        static const std::regex kCdata("<!\\[CDATA\\[[0-9A-F]*\\]\\]>");
        return std::regex_replace(document, kCdata, "<![CDATA[]]>");
    }

    TempDir dir;
};

TEST_F(MapReaderRoundTripTest, TheGoldenSaveWithEveryKindOfObjectReadsBackAsItWasWritten) {
    const std::string golden = ReadFile(FixturePath("map_format/every_kind.hsx"));
    LogCapture logs;
    ASSERT_TRUE(ReadSave(FixturePath("map_format/every_kind.hsx"))) << logs.Dump();
    const std::string first = Written();
    EXPECT_EQ(FirstDifference(WithoutGrids(first), WithoutGrids(golden)), "");
    // The 6 x 4 cells of the golden dump fill the first cells of the 32 x 32 grid.
    const std::string marker = "<MapDumpPrepared><![CDATA[";
    const size_t at = golden.find(marker) + marker.size();
    const std::string goldenCells = golden.substr(at, golden.find("]]>", at) - at);
    ASSERT_EQ(goldenCells.size(), 6u * 4 * 8);
    EXPECT_EQ(first.substr(first.find(marker) + marker.size(), goldenCells.size()), goldenCells);
    ExpectStable(first, "read back");
}

TEST_F(MapReaderRoundTripTest, AnEmptyWorldReadsBackAsItWasWritten) {
    ASSERT_TRUE(testing_support::WorldBuilder::Uniform(32, 32, 'g').Build(World()));
    World().SetMapSize(0);
    World().SetCurPlayer(AddPlayer(PID_GREEN));
    ExpectStable(Written(), "empty");
}

TEST_F(MapReaderRoundTripTest, AGamePlayedAFewDaysSavesAndReadsBackAsItWasWritten) {
    // The golden save, begun as a new game: starting armies, drawn values, first visits.
    iMapHeader header;
    header.m_fileName = iWideString(FixturePath("map_format/every_kind.hsx"));
    ASSERT_TRUE(xmlMapReadHeader(header));
    header.m_randomSeed = 7;
    World().CleanupGameWorld();
    ASSERT_TRUE(World().LoadFromXML(header, true, false));
    World().PrepareGame(PID_NEUTRAL, false);
    game.SetStarted(true);
    World().StartGame(false);
    const uint32_t firstDay = World().Day();
    // Red (human) and Blue (computer) end their turns for six days, from day 17 through
    // the new week of day 21.
    for (int turn = 0; turn < 12; ++turn) World().NextPlayer();
    EXPECT_EQ(World().Day(), firstDay + 6);
    ExpectStable(Written(), "after six days");
}

TEST_F(MapReaderRoundTripTest, AHeroInItsCastleIsStillInsideAfterTheSaveIsReadBack) {
    iPlayer* red = AddPlayer(PID_RED);
    World().SetCurPlayer(red);
    iCastle* castle = PlaceCastle({5, 5}, PID_RED);
    castle->Build(Cnst(castle, CTLCNST_COMMON_TAVERN));
    iHero* hero = PlaceHero(L"knight", red, castle->Pos());
    ASSERT_EQ(castle->Visitor(), hero);
    ASSERT_EQ(hero->VarFurtSkills()[FSK_MORALE], 1) << "cheered by the tavern";

    LogCapture logs;
    ASSERT_TRUE(ReadSave(dir.Write("inside.hsx", Written()))) << logs.Dump();
    red = World().FindPlayer(PID_RED);
    ASSERT_EQ(red->Castles().size(), 1u);
    ASSERT_EQ(red->Heroes().size(), 1u);
    castle = red->Castles().front().get();
    hero = red->Heroes().front().get();
    EXPECT_EQ(World().CellObjects().GetAt(5, 5), hero);
    EXPECT_EQ(castle->Visitor(), hero);
    EXPECT_EQ(hero->Location(), castle);
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MORALE], 1) << "the save holds the tavern's cheer: it is not given again";
    ItemMgr().HeroesMgr().GetProto(iWideString(L"squire"))->m_cost = testing_support::Minerals({{MINERAL_GOLD, 100}});
    red->AddMineral(MINERAL_GOLD, 100, false);
    red->UpdateTavernVisitor(ItemMgr().HeroesMgr().Get(iWideString(L"squire")));
    auto* tavern = Cnst<iTavernCtlCnst>(castle, CTLCNST_COMMON_TAVERN);
    ASSERT_NE(tavern, nullptr);
    EXPECT_FALSE(tavern->CanRecruit()) << "a hero stands in the castle";

    // The hero walks out of town.
    World().MoveHero(castle->Pos(), {6, 5});
    hero->SetPos({6, 5});
    EXPECT_EQ(logs.CountContaining("no hero to move"), 0u) << logs.Dump();
    EXPECT_EQ(World().CellObjects().GetAt(6, 5), hero);
    EXPECT_EQ(World().CellObjects().GetAt(5, 5), castle);
    EXPECT_EQ(hero->Location(), nullptr);
    EXPECT_EQ(castle->Visitor(), nullptr);
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MORALE], 0);
    EXPECT_TRUE(tavern->CanRecruit());
}

}  // namespace
