/*
 * Checks the reader that fills the starting resources, a table of mineral sets indexed by kind of
 * player and then by difficulty. The first test reads a whole document into a marked table and
 * looks at chosen cells and the warnings. The second calls the reader's element handler directly
 * to reach a state without a difficulty, and the last one loads the global table.
 */
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"
#include "catalogue/InitResReader.h"

namespace {

using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::LogCapture;

// The two marks differ from each other and from the expected amounts, so a cell shows whether it
// was left alone, set to 0 or given a value.
constexpr int32_t kUntouched = 0x5A5A;
constexpr int32_t kGuard = 0x7E7E;

// The sets around the rows catch writes with an index just outside the table.
struct GuardedSets {
    iMineralSet before;
    xmlInitResReader::Table rows;
    iMineralSet after;
};

void Fill(iMineralSet& set, int32_t value) {
    for (int m = 0; m < MINERAL_COUNT; ++m) set[m] = value;
}

TEST(InitResReader, FillsTheSetsOfEachKindAndDifficulty) {
    GuardedSets table;
    Fill(table.before, kGuard);
    Fill(table.after, kGuard);
    for (auto& row : table.rows)
        for (iMineralSet& set : row) Fill(set, kUntouched);
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlInitResReader>("initial_resources/sets.xml", table.rows));

    struct Case {
        int row, diff, mineral;
        int32_t expected;
        const char* why;
    };
    // Each row traces one rule. A refused difficulty also discards its minerals, so its gold must
    // appear in no other column, while a refused mineral leaves the rest of its set working.
    const Case cases[] = {
        {0, DIFF_EASY, MINERAL_GOLD, 500, "HUMAN, DIFF_EASY, GOLD"},
        {0, DIFF_EASY, MINERAL_WOOD, 12, "the second of two elements wins"},
        {0, DIFF_EASY, MINERAL_ORE, 0, "a missing quantity sets 0"},
        {0, DIFF_EASY, MINERAL_SULFUR, kUntouched, "the mineral 7 is refused, nothing else changes"},
        {0, DIFF_HARD, MINERAL_GEMS, 3, "the difficulty given as the number 2"},
        {0, DIFF_EXPERT, MINERAL_GOLD, kUntouched, "the difficulty 5 is refused with its minerals"},
        {0, DIFF_IMPOSSIBLE, MINERAL_GOLD, kUntouched, "no column receives the refused difficulty's gold"},
        {1, DIFF_IMPOSSIBLE, MINERAL_GOLD, -250, "another kind of player selects row 1"},
        {1, DIFF_IMPOSSIBLE, MINERAL_SULFUR, 4, "the mineral given as a number"},
        {1, DIFF_NORMAL, MINERAL_CRYSTAL, 8, "the word human in lower case is not HUMAN"},
        {0, DIFF_NORMAL, MINERAL_CRYSTAL, kUntouched, "so row 0 keeps its value"},
        {1, DIFF_EASY, MINERAL_GOLD, kUntouched, "sets the file does not name keep their amounts"},
    };
    for (const Case& c : cases) EXPECT_EQ(table.rows[c.row][c.diff][c.mineral], c.expected) << c.why;
    for (int m = 0; m < MINERAL_COUNT; ++m) {
        EXPECT_EQ(table.before[m], kGuard);
        EXPECT_EQ(table.after[m], kGuard);
    }

    // The 7 and the 5 are each reported as not a name and then as out of range, and the 5 also
    // leaves its mineral without a difficulty. The 2 and the 6 lie inside their ranges, so they
    // warn once and are used.
    const std::vector<std::string> expected = {
        NotANameWarning("7"),
        "value out of range: 7 (7 not in 0..6), skipped",
        NotANameWarning("2"),
        NotANameWarning("5"),
        "value out of range: 5 (5 not in 0..4), skipped",
        "InitialResources.InitResSet.Diff.Mineral without a valid difficulty, skipped",
        NotANameWarning("6"),
    };
    EXPECT_EQ(Warnings(log, "intitial_resources_loading"), expected) << log.Dump();
    EXPECT_EQ(log.Problems(), expected.size()) << log.Dump();
}

TEST(InitResReader, MineralBeforeAnyDifficultyWritesNothing) {
    // No marks are needed here, since a new set starts at zero and any stored gold would show.
    GuardedSets table;
    LogCapture log;
    xmlInitResReader reader(table.rows);
    const Attributes mineral{{L"MineralType", L"GOLD"}, {L"Quantity", L"100"}};
    // No difficulty element has been entered, so the reader must refuse the mineral instead of
    // using a default column.
    reader.OnEnterElement(L"InitialResources.InitResSet.Diff.Mineral", mineral);
    for (const auto& row : table.rows)
        for (const iMineralSet& set : row) EXPECT_TRUE(set.IsZero());
    EXPECT_TRUE(table.before.IsZero());
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "intitial_resources_loading"), 1u) << log.Dump();
}

// The load function takes no table and writes to INITIAL_RESOURCES, so its test runs on the
// fixture for global tables.
class InitResLoad : public reader_tests::GlobalTablesTest {};

TEST_F(InitResLoad, LoadFunctionFillsTheGameTable) {
    ASSERT_TRUE(xmlInitResLoadFromFile(iWideString(testing_support::FixturePath("initial_resources/sets.xml"))));
    EXPECT_EQ(INITIAL_RESOURCES[0][DIFF_EASY][MINERAL_GOLD], 500);
    EXPECT_EQ(INITIAL_RESOURCES[1][DIFF_IMPOSSIBLE][MINERAL_GOLD], -250);
    // Two kinds times five difficulties make ten sets. Four are filled: easy and hard in row 0,
    // normal and impossible in row 1; the refused difficulty does not count.
    EXPECT_EQ(InitResSummary().toUTF().Std(), "initial resources: 4 of 10 sets");
}

}  // namespace
