/*
 * Reads a fixture file of castle layouts and checks the prototypes it registers with the global
 * item manager. Each accepted item yields one prototype per castle type, the random type included,
 * and its Avatar children add pictures to the prototypes of the real types. The pictures are
 * looked up by name while reading, so the fixture registers them before any test runs the reader.
 * All of this lives in the global game state, which is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/CastleProtos.h"
#include "catalogue/CastlesReader.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "game/GameState.h"
#include "resources/Avatars.h"

namespace {

using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

constexpr const char* kGroup = "castles_loading";

using Entry = reader_tests::AvatarEntry;
using reader_tests::Entries;

class CastlesReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Prototypes are numbered by their position in the manager, so any left from an earlier
        // test would shift the indices checked below.
        ResetGameState();
        iAvatarMgr& avatars = ItemMgr().AvatarMgr();
        // Stops before the random type and so registers the seven names from citadel_M1 to
        // kremlin_M1. The second item, bare, gets no such pictures.
        for (int t = 0; t < CTLT_RANDOM; ++t) avatars.AddAvatar(castlenames[t] + L"_M1", L"CASTLE");
        // Big pictures of three types only; the random type's is never asked for.
        for (const wchar_t* id : {L"citadel_big", L"tower_big", L"kremlin_big", L"randctl_big"})
            avatars.AddAvatar(id, L"CASTLE")->AddPassMod(0, 0, -3);
    }
    void TearDown() override { ResetGameState(); }
    // A missing key is recorded as a failure, but the test goes on. The static castle without
    // pictures is returned then, so callers can use the reference without a null check.
    static const iCastleT& Castle(const std::wstring& key) {
        const iCastleT* c = ItemMgr().getCastleProto(iWideString(key.c_str()));
        EXPECT_NE(c, nullptr) << iWideString(key.c_str()).toUTF().Std();
        static const iCastleT none(0, CTLT_RANDOM, CTLSZ_S, 0, 0, L"");
        return c ? *c : none;
    }
    static uint16_t Aid(const wchar_t* id) { return ItemMgr().AvatarMgr().getId(id); }
};

TEST_F(CastlesReaderTest, EachItemMakesAPrototypeOfEveryCastleTypeNumberedFromOne) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlCastlesReader>("castles/castles.xml"));
    // Two accepted items times 8 castle types.
    ASSERT_EQ(ItemMgr().CastleCount(), 16u) << "two items; the one of an unknown size is skipped";
    const wchar_t* const items[] = {L"M1", L"bare"};
    for (int item = 0; item < 2; ++item) {
        for (int t = 0; t < CTLT_COUNT; ++t) {
            // Prototypes are stored item by item and by type within an item. The dungeon, type 3,
            // of the second item is at 1 * 8 + 3 = 11 and carries the number 12.
            const int index = item * CTLT_COUNT + t;
            const std::wstring key = castlenames[t].ToStd() + L"_" + items[item];
            // An assertion here, because the lookup by index below dereferences its result.
            ASSERT_EQ(ItemMgr().getCastleProtoId(iWideString(key.c_str())), index);
            const iCastleT& c = *ItemMgr().getCastleProto(static_cast<uint16_t>(index));
            EXPECT_EQ(c.Number(), index + 1) << "the reader numbers from 1, the item manager from 0";
            EXPECT_EQ(c.Id(), index + 1);
            EXPECT_EQ(c.Type(), t);
            EXPECT_EQ(c.Group(), 0);
            EXPECT_EQ(c.EntryId(), items[item]);
            EXPECT_EQ(c.NameKey(), L"CASTLE_TYPE_" + CASTLE_TYPE_ID[t]);
        }
    }
    EXPECT_EQ(Castle(L"dungeon_M1").Size(), CTLSZ_M);
    EXPECT_EQ(Castle(L"dungeon_M1").Orient(), 1u);
    EXPECT_EQ(Castle(L"randctl_bare").Size(), CTLSZ_G);
    EXPECT_EQ(Castle(L"randctl_bare").Orient(), 2u) << "258 keeps its low 8 bits";
    EXPECT_EQ(ItemMgr().getCastleProto(L"citadel_huge"), nullptr);
    // Random castles take the first prototype of a real type.
    EXPECT_EQ(ItemMgr().AlterCtlNation(15, CTLT_TOWER), 2);
}

TEST_F(CastlesReaderTest, PicturesGoToTheSevenRealTypesAtTheirOffset) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlCastlesReader>("castles/castles.xml"));
    // The type's own picture stands first, at 0, 0; the one from the Avatar child follows at the
    // offset given in the file.
    EXPECT_EQ(Entries(Castle(L"citadel_M1")),
              (std::vector<Entry>{{Aid(L"citadel_M1"), 0, 0}, {Aid(L"citadel_big"), -1, -2}}));
    EXPECT_EQ(Entries(Castle(L"stronghold_M1")), (std::vector<Entry>{{Aid(L"stronghold_M1"), 0, 0}}))
        << "stronghold_big does not exist";
    EXPECT_EQ(Entries(Castle(L"kremlin_M1")),
              (std::vector<Entry>{{Aid(L"kremlin_M1"), 0, 0}, {Aid(L"kremlin_big"), -1, -2}}));
    EXPECT_TRUE(Castle(L"randctl_M1").Avatars().empty());
    // The big picture was registered with one changed cell at 0, 0. Placed at -1, -2 it covers
    // exactly that cell of the castle.
    EXPECT_EQ(Castle(L"citadel_M1").CoverCells(), (std::vector<iCoverHolder::iCoverEntry>{{-1, -2}}));
    for (int t = 0; t < CTLT_COUNT; ++t)
        EXPECT_TRUE(ItemMgr().getCastleProto(static_cast<uint16_t>(8 + t))->Avatars().empty()) << "no Avatar child";

    std::vector<std::string> errors;
    // The messages come in the order of the castle types, which is the order in which the reader
    // looks the pictures up.
    for (const auto& r : log.Find(logkit::LEVEL_ERROR, kGroup)) errors.push_back(r.message);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "Castles.Item.Avatar stronghold_big not found", "Castles.Item.Avatar dungeon_big not found",
                  "Castles.Item.Avatar fortress_big not found", "Castles.Item.Avatar necropolis_big not found"}));
    EXPECT_EQ(log.CountContaining("randctl_big"), 0u) << "the random type is never looked up";
}

TEST_F(CastlesReaderTest, PicturesWithoutTheirItemAreSkippedWithAWarning) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlCastlesReader>("castles/castles.xml"));
    // The list follows the file: a picture before the first item, then an item whose size 9 is
    // refused, then that item's own picture. The last warning shows that a skipped item leaves no
    // current item behind.
    EXPECT_EQ(Warnings(log, kGroup), (std::vector<std::string>{
                                         "Castles.Item.Avatar without a castle item, skipped",
                                         NotANameWarning("9"),
                                         "value out of range: 9 (9 not in 0..3), skipped",
                                         "Castles.Item 'huge' skipped",
                                         "Castles.Item.Avatar without a castle item, skipped",
                                     }))
        << log.Dump();
    EXPECT_EQ(Entries(Castle(L"citadel_bare")), std::vector<Entry>{}) << "the skipped item's picture went nowhere";
}

TEST_F(CastlesReaderTest, LoadFunctionReportsInItsGroup) {
    {
        LogCapture log;
        EXPECT_FALSE(xmlCastlesLoadFromFile(iWideString(FixturePath("castles/broken.xml"))));
        // Checked before the good file is loaded, since the count of 16 below would hide anything
        // left by the failed one.
        EXPECT_EQ(ItemMgr().CastleCount(), 0u) << "no element of a broken file is read";
        EXPECT_EQ(log.Records().back().message, "...failed");
        EXPECT_EQ(log.Records().back().group, kGroup);
    }
    LogCapture log;
    EXPECT_TRUE(xmlCastlesLoadFromFile(iWideString(FixturePath("castles/castles.xml"))));
    EXPECT_EQ(log.Records().back().message, "...loading done");
    // The number of layouts is the 16 prototypes divided by the 8 castle types.
    EXPECT_EQ(CastlesSummary().toUTF().Std(), "castles: 16 prototypes of 2 layouts");
}

}  // namespace
