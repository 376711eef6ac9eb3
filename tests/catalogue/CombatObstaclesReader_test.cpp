/*
 * Runs the combat obstacle reader over XML fixtures and inspects the records it leaves in the
 * obstacle manager, the sprites it found and the messages it logged. The fixture first sets the
 * supported scales and registers a few sprites, because the reader resolves sprite names while it
 * reads. Records are addressed by their position in the file, and a battle later selects them
 * through a bit mask of surfaces.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/BatObstMgr.h"
#include "catalogue/CombatObstaclesReader.h"
#include "catalogue/ItemMgr.h"
#include "game/GameState.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"

namespace {

using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

constexpr const char* kGroup = "combat_obstacles_loading";
constexpr uint32_t kNone = iSpriteMgr::kNoSprite;

class CombatObstaclesReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // A device that draws at 2x and 4x; the rock has only its 2x picture.
        gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_4X);
        // Sprites are numbered in the order they are added: rock_1x is 0, rock_2x is 1, log_2x is
        // 2 and log_4x is 3. The expected arrays further down depend on this order.
        for (const wchar_t* name : {L"obst.rock_1x", L"obst.rock_2x", L"obst.log_2x", L"obst.log_4x"})
            gSpriteMgr.add(nullptr, iWideString(name), false, {}, {});
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        ResetGameState();
        gDeviceMgr.Reset();
    }
    static const iBatObstMgr& Obstacles() { return ItemMgr().BatObstMgr(); }
    // Dereferences the result of Find directly, so the index must exist; the tests load the file
    // successfully before calling it.
    static const iBatObstMgr::iItem& Item(uint16_t idx) { return *Obstacles().Find(idx); }
    // Takes an int so that tests can pass values outside the enum. If SelectItems cleared the
    // vector, {0, 2} would lose its 0 to the erase and the comparison would fail.
    static std::vector<uint16_t> Select(int surface) {
        std::vector<uint16_t> out{999};  // appended to, not replaced
        Obstacles().SelectItems(out, static_cast<SURF_TYPE>(surface));
        out.erase(out.begin());
        return out;
    }
};

TEST_F(CombatObstaclesReaderTest, EveryItemBecomesARecordInFileOrder) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlCombatObstaclesReader>("combat_obstacles/combat_obstacles.xml"));
    ASSERT_EQ(Obstacles().Count(), 4u) << "the same sprite twice makes two records";

    // Each surface is one bit, 1 << surface, so two of them give 4 + 8 = 12.
    EXPECT_EQ(Item(0).surfaces, 12) << "GRASS and DIRT";
    EXPECT_EQ(Item(0).size, 1);
    EXPECT_EQ(Item(0).level, SPL_OBJECT);
    EXPECT_EQ(Item(0).offsets[RESOLUTION_4X], iPoint(-44, -63));
    EXPECT_EQ(Item(0).offsets[RESOLUTION_2X], iPoint(0, 0)) << "only the 4x offset is given";

    EXPECT_EQ(Item(1).surfaces, 0) << "no Surf: no surface ever picks it";
    // 258 - 256 = 2.
    EXPECT_EQ(Item(1).size, 2) << "258 keeps its low 8 bits";
    EXPECT_EQ(Item(1).level, SPL_PLANTS) << "a number in place of a name";
    EXPECT_EQ(Item(1).offsets[RESOLUTION_4X], iPoint(0, 0));

    EXPECT_EQ(Item(2).surfaces, (1 << SURF_SNOW) | (1 << SURF_GRASS)) << "surface 13 names no bit";
    EXPECT_EQ(Item(2).offsets[RESOLUTION_4X], iPoint(7, 8));
    // The refused value leaves the record at its default layer, and the record itself is still
    // added.
    EXPECT_EQ(Item(3).level, SPL_GROUND) << "layer 9 does not exist";
    EXPECT_EQ(Item(3).surfaces, 1 << SURF_WATER);
}

TEST_F(CombatObstaclesReaderTest, SpritesAreLookedUpAtTheSupportedScalesOnly) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlCombatObstaclesReader>("combat_obstacles/combat_obstacles.xml"));
    EXPECT_EQ(Item(0).sprites, (std::array<uint32_t, 3>{kNone, 1, kNone})) << "1x exists but is not supported";
    EXPECT_EQ(Item(1).sprites, Item(0).sprites);
    EXPECT_EQ(Item(2).sprites, (std::array<uint32_t, 3>{kNone, 2, 3}));
    std::vector<std::string> errors;
    for (const auto& r : log.Find(logkit::LEVEL_ERROR, kGroup)) errors.push_back(r.message);
    // One error for each record that uses the rock: 0, 1 and 3. Record 2 uses the log, which has
    // both pictures.
    EXPECT_EQ(errors, std::vector<std::string>(3, "cannot find sprite for a combat obstacle: obst.rock_4x"));
    // log_1x was never registered either, yet nothing complains, so the unsupported scale is not
    // even looked up.
    EXPECT_EQ(log.CountContaining("_1x"), 0u);
}

TEST_F(CombatObstaclesReaderTest, ABattlePicksTheObstaclesOfItsSurface) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlCombatObstaclesReader>("combat_obstacles/combat_obstacles.xml"));
    // Record 1 has an empty mask and therefore turns up in none of these lists.
    EXPECT_EQ(Select(SURF_GRASS), (std::vector<uint16_t>{0, 2}));
    EXPECT_EQ(Select(SURF_DIRT), (std::vector<uint16_t>{0}));
    EXPECT_EQ(Select(SURF_WATER), (std::vector<uint16_t>{3}));
    EXPECT_TRUE(Select(SURF_LAVA).empty());
    EXPECT_TRUE(Select(SURF_COUNT).empty()) << "a surface outside the table";
    EXPECT_TRUE(Select(-1).empty());
}

TEST_F(CombatObstaclesReaderTest, ValuesOutsideTheirTablesAndOrphansAreReported) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlCombatObstaclesReader>("combat_obstacles/combat_obstacles.xml"));
    // Warnings come in file order. A number in place of a name draws one warning and is used if it
    // is in range, like the 1; the 13 and the 9 draw a second one and are dropped.
    EXPECT_EQ(Warnings(log, kGroup), (std::vector<std::string>{
                                         "CombatObstacles.Item.Surf without an obstacle, skipped",
                                         NotANameWarning("1"),
                                         NotANameWarning("13"),
                                         "value out of range: 13 (13 not in 0..12), skipped",
                                         NotANameWarning("9"),
                                         "value out of range: 9 (9 not in 0..2), skipped",
                                     }))
        << log.Dump();
    EXPECT_EQ(log.Count(logkit::LEVEL_DEBUG, kGroup), 12u) << "one Parsing line per element";
}

TEST_F(CombatObstaclesReaderTest, LoadFunctionReportsInItsGroup) {
    {
        // The inner scope ends this capture before the second load starts its own.
        LogCapture log;
        EXPECT_FALSE(xmlCombatObstaclesLoadFromFile(iWideString(FixturePath("combat_obstacles/broken.xml"))));
        EXPECT_EQ(Obstacles().Count(), 0u);
        EXPECT_EQ(log.Records().back().message, "...failed");
        EXPECT_EQ(log.Records().back().group, kGroup);
    }
    LogCapture log;
    EXPECT_TRUE(xmlCombatObstaclesLoadFromFile(iWideString(FixturePath("combat_obstacles/combat_obstacles.xml"))));
    // The four surfaces are the union of the masks: GRASS, DIRT, SNOW and WATER.
    EXPECT_EQ(CombatObstaclesSummary().toUTF().Std(), "combat obstacles: 4 for 4 of 13 surfaces");
}

}  // namespace
