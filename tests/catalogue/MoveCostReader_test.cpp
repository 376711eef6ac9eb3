/*
 * Checks how surface costs are read from a file into a table with one byte per surface. The reader
 * tests use a local table filled with a marker value and enclosed by guard bytes, which shows
 * untouched rows and writes out of range. A final test runs the load function on the game's table
 * and checks its summary and log lines.
 */
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"
#include "catalogue/MoveCostReader.h"
#include "core/EnumNames.h"

namespace {

using reader_tests::Guarded;
using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::LogCapture;

// Must differ from every cost the fixture file can set, or an untouched row would look like a
// written one.
constexpr uint8_t kUntouched = 0xEE;
constexpr uint8_t kGuard = 0xAB;

// Guards and rows get different values, so a row's marker cannot pass for a guard.
Guarded<uint8_t, SURF_COUNT> FreshTable() {
    Guarded<uint8_t, SURF_COUNT> t;
    t.before = kGuard;
    t.after = kGuard;
    for (uint8_t& cost : t.rows) cost = kUntouched;
    return t;
}

TEST(MoveCostReader, FillsEachSurfaceItNames) {
    auto table = FreshTable();
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlMoveCostReader>("move_cost/items.xml", table.rows));

    struct Case {
        int surface;
        int expected;
        const char* why;
    };
    // The costs are stored in one byte: 300 - 256 = 44. The table is indexed by surface, so the
    // order of the cases does not matter.
    const Case cases[] = {
        {SURF_SAND, 150, "a name"},
        {SURF_GRASS, 7, "the number 3 stands for GRASS"},
        {SURF_SWAMP, 0, "an item without a cost sets 0"},
        {SURF_LAVA, 44, "300 keeps its low 8 bits"},
        {SURF_DIRT, 125, "the later of two items wins"},
        {SURF_WATER, 9, "an absent surface names WATER"},
        {SURF_MUD, 175, "an item holding another item"},
        {SURF_DESERT, kUntouched, "an item nested in an item is not read"},
        {SURF_SNOW, kUntouched, "surfaces without an item keep their value"},
        {SURF_NWASTELAND, kUntouched, "the surface below the refused 13 is not touched"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.rows[c.surface], c.expected) << SURF_TYPE_ID[c.surface].toUTF().Std() << ": " << c.why;

    EXPECT_EQ(table.before, kGuard) << "the surface -1 is refused";
    EXPECT_EQ(table.after, kGuard) << "the surface 13 is refused";
    // A 3 and an empty surface lead to valid rows and bring one warning each; 13 and -1 bring a
    // second one for the range and are dropped.
    const std::vector<std::string> expected = {
        NotANameWarning("3"),  NotANameWarning(""),
        NotANameWarning("13"), "value out of range: 13 (13 not in 0..12), skipped",
        NotANameWarning("-1"), "value out of range: -1 (-1 not in 0..12), skipped",
    };
    EXPECT_EQ(Warnings(log, "movecost_loading"), expected) << log.Dump();
    // The total equals the count in this group, so no problem was reported under another group.
    EXPECT_EQ(log.Problems(), expected.size()) << log.Dump();
}

TEST(MoveCostReader, ItemsUnderAnotherRootChangeNothing) {
    auto table = FreshTable();
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlMoveCostReader>("move_cost/other_root.xml", table.rows));
    for (uint8_t cost : table.rows) EXPECT_EQ(cost, kUntouched);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

class MoveCostLoad : public reader_tests::GlobalTablesTest {};

TEST_F(MoveCostLoad, LoadFunctionFillsTheGameTable) {
    LogCapture log;
    const iWideString path(testing_support::FixturePath("move_cost/items.xml"));
    ASSERT_TRUE(xmlMoveCostLoadFromFile(path));
    EXPECT_EQ(SURF_MOVE_COST[SURF_SAND], 150);
    EXPECT_EQ(SURF_MOVE_COST[SURF_DIRT], 125);
    // SNOW has no item in the file, so it keeps the value from before the load, here 0.
    EXPECT_EQ(SURF_MOVE_COST[SURF_SNOW], 0);
    // SAND, GRASS, LAVA, DIRT, WATER and MUD have a cost above 0. SWAMP was written too, but as 0,
    // and is not counted.
    EXPECT_EQ(MoveCostSummary().toUTF().Std(), "move costs: 6 of 13 surfaces");
    const auto info = log.Find(logkit::LEVEL_INFO, "movecost_loading");
    // An ASSERT, because the two entries are indexed next.
    ASSERT_EQ(info.size(), 2u) << log.Dump();
    EXPECT_EQ(info[0].message, "Loading from " + path.toUTF().Std());
    EXPECT_EQ(info[1].message, "...loading done");
}

}  // namespace
