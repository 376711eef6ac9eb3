/*
 * Checks how the ship reader fills the id and the mineral costs of each ship kind. A fixture is
 * parsed into a local table between guard rows; costs preset to a marker value show which amounts
 * the reader stores and which it leaves. Further tests compare the debug trace of parsed elements
 * and load the same fixture into the global table, whose state is reset before and after.
 */
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"
#include "catalogue/ShipsReader.h"

namespace {

using reader_tests::Guarded;
using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::LogCapture;

// Differs from 0, which a fresh cost holds and a missing quantity stores, so a kept amount and a
// stored zero cannot be confused.
constexpr int32_t kUntouched = 55;

SHIP_TYPE_DESCRIPTOR GuardRow() {
    SHIP_TYPE_DESCRIPTOR row;
    row.id = L"guard";
    for (int m = 0; m < MINERAL_COUNT; ++m) row.cost[m] = 0x6B6B;
    return row;
}

// Compares the id and each cost, so a stray write to one mineral of a neighbouring row is enough
// to fail.
void ExpectGuard(const SHIP_TYPE_DESCRIPTOR& row) {
    EXPECT_EQ(row.id.toUTF().Std(), "guard");
    for (int m = 0; m < MINERAL_COUNT; ++m) EXPECT_EQ(row.cost[m], 0x6B6B);
}

TEST(ShipsReader, FillsIdAndCostOfEachKind) {
    Guarded<SHIP_TYPE_DESCRIPTOR, SHIP_TYPE_COUNT> table;
    table.before = GuardRow();
    table.after = GuardRow();
    // ORE must drop from 55 to 0 because its element has no quantity, while SULFUR must still be
    // 55 at the end.
    table.rows[SHIP_SINGLE].cost[MINERAL_ORE] = kUntouched;
    table.rows[SHIP_SINGLE].cost[MINERAL_SULFUR] = kUntouched;
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlShipsReader>("ships/ships.xml", table.rows));

    const SHIP_TYPE_DESCRIPTOR& single = table.rows[SHIP_SINGLE];
    EXPECT_EQ(single.id.toUTF().Std(), "ship_single");
    struct Case {
        int ship, mineral;
        int32_t expected;
        const char* why;
    };
    const Case cases[] = {
        {SHIP_SINGLE, MINERAL_GOLD, 1500, "the later of two quantities wins"},
        {SHIP_SINGLE, MINERAL_ORE, 0, "a missing quantity stores 0"},
        {SHIP_SINGLE, MINERAL_GEMS, 2, "the mineral given as the number 4"},
        {SHIP_SINGLE, MINERAL_SULFUR, kUntouched, "a Mineral outside cost is not read; the refused 7 writes nothing"},
        {SHIP_SINGLE, MINERAL_WOOD, 0, "amounts no element names stay as they were"},
        {SHIP_DOUBLE, MINERAL_WOOD, 10, "the first DOUBLE item's wood stays"},
        {SHIP_DOUBLE, MINERAL_CRYSTAL, 5, "a kind named twice: the later item adds its amounts"},
        {SHIP_DOUBLE, MINERAL_GOLD, 3, "a missing MineralType names GOLD"},
        {SHIP_DOUBLE, MINERAL_MERCURY, 0, "the refused kind 2 writes into no row"},
    };
    for (const Case& c : cases) EXPECT_EQ(table.rows[c.ship].cost[c.mineral], c.expected) << c.why;
    EXPECT_EQ(table.rows[SHIP_DOUBLE].id.toUTF().Std(), "Ship_Double") << "the later item replaces the id, case kept";
    ExpectGuard(table.before);
    ExpectGuard(table.after);

    // The minerals 7 and 4 are both numbers in place of names, but only 7 lies past the last
    // mineral, 6, and gets a range line. The refused kind 2 also makes its cost element warn,
    // since no row is selected for it.
    const std::vector<std::string> expected = {
        NotANameWarning("7"),
        "value out of range: 7 (7 not in 0..6), skipped",
        NotANameWarning("4"),
        NotANameWarning("2"),
        "value out of range: 2 (2 not in 0..1), skipped",
        "Ships.Item.cost.Mineral without a valid ship kind, skipped",
        NotANameWarning(""),
    };
    EXPECT_EQ(Warnings(log, "ships_loading"), expected) << log.Dump();
    EXPECT_EQ(log.Problems(), expected.size()) << log.Dump();
}

TEST(ShipsReader, LogsEveryElementItParses) {
    Guarded<SHIP_TYPE_DESCRIPTOR, SHIP_TYPE_COUNT> table;
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlShipsReader>("ships/no_type.xml", table.rows));
    std::vector<std::string> parsed;
    for (const auto& r : log.Find(logkit::LEVEL_DEBUG, "ships_loading")) parsed.push_back(r.message);
    // The trace holds one line for each element entered, parents before children, with the full
    // dotted path that the reader matches on.
    const std::vector<std::string> expected = {"Parsing Ships", "Parsing Ships.Item", "Parsing Ships.Item.cost",
                                               "Parsing Ships.Item.cost.Mineral"};
    EXPECT_EQ(parsed, expected);
    // A missing type warns and selects SINGLE; a missing id stores an empty one.
    EXPECT_EQ(Warnings(log, "ships_loading"), std::vector<std::string>{NotANameWarning("")});
    EXPECT_EQ(table.rows[SHIP_SINGLE].cost[MINERAL_WOOD], 4);
    EXPECT_TRUE(table.rows[SHIP_SINGLE].id.Empty());
}

class ShipsLoad : public reader_tests::GlobalTablesTest {};

TEST_F(ShipsLoad, LoadFunctionFillsTheGameTable) {
    ASSERT_TRUE(xmlShipsLoadFromFile(iWideString(testing_support::FixturePath("ships/ships.xml"))));
    EXPECT_EQ(SHIP_TYPE_DESC[SHIP_DOUBLE].cost[MINERAL_WOOD], 10);
    EXPECT_EQ(SHIP_TYPE_DESC[SHIP_SINGLE].id.toUTF().Std(), "ship_single");
    // Both kinds count once, although DOUBLE has two items; the item with the refused kind 2 adds
    // nothing.
    EXPECT_EQ(ShipsSummary().toUTF().Std(), "ships: 2 of 2 rows");
}

}  // namespace
