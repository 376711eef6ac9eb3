/*
 * Checks how the secondary-skill reader turns skill elements and their level children into table
 * rows, and what it leaves alone when a value is refused. The first test parses a fixture into a
 * local table between two guard rows, then compares entries and the ordered warnings. The second
 * calls the element handler directly with no skill chosen. The last goes through the load function
 * into the global table, so its fixture resets the game state around it.
 */
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"
#include "catalogue/SecSkillsReader.h"

namespace {

using reader_tests::Guarded;
using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::LogCapture;

SEKSKILL_DESCRIPTOR GuardRow() {
    SEKSKILL_DESCRIPTOR row;
    for (SEKSKILL_LEVEL_DESC& entry : row.levels) entry = {77, 77};
    return row;
}

bool IsGuard(const SEKSKILL_DESCRIPTOR& row) {
    for (const SEKSKILL_LEVEL_DESC& entry : row.levels)
        if (entry.furtSkill != 77 || entry.amount != 77) return false;
    return true;
}

TEST(SecSkillsReader, FillsTheLevelsOfEachSkill) {
    Guarded<SEKSKILL_DESCRIPTOR, SECSK_COUNT> table;
    table.before = GuardRow();
    table.after = GuardRow();
    // Starts at 7, 7 because a fresh entry is 0, 0: only a non-zero start tells an entry that was
    // left from one rewritten with zeros when the further skill 48 is refused.
    table.rows[SECSK_ARCHERY].levels[SSLVL_ADVANCED] = {7, 7};
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlSecSkillsReader>("secskills/skills.xml", table.rows));

    struct Case {
        int skill, level;
        int32_t furtSkill, amount;
        const char* why;
    };
    const Case cases[] = {
        {SECSK_LUCK, SSLVL_BASIC, 36, 1, "LUCK is further skill 36, not secondary skill 2"},
        {SECSK_LUCK, SSLVL_ADVANCED, FSK_LUCK, 22,
         "a later skill element rewrites only its levels; the later of two wins"},
        {SECSK_LUCK, SSLVL_EXPERT, FSK_LUCK, 3, "a level the later element does not name keeps its value"},
        {SECSK_LEADERSHIP, SSLVL_BASIC, FSK_MORALE, 1, "a name"},
        {SECSK_LEADERSHIP, SSLVL_ADVANCED, 0, 0, "a level not given stays at ATTACK 0"},
        {SECSK_LEADERSHIP, SSLVL_EXPERT, 0, 0, "a level not given stays at ATTACK 0"},
        {SECSK_ARCHERY, SSLVL_BASIC, FSK_MAG_AIR, -2, "the number 17 stands for MAG_AIR; amounts may be negative"},
        {SECSK_ARCHERY, SSLVL_ADVANCED, 7, 7, "the further skill 48 names none: the entry is left"},
        {SECSK_ARCHERY, SSLVL_EXPERT, FSK_ATTACK, 4, "a missing further skill reads as ATTACK"},
        {SECSK_ARMORER, SSLVL_BASIC, 0, 0, "the refused row 22 writes nowhere"},
        {SECSK_ESTATES, SSLVL_EXPERT, 0, 0, "the refused row -1 writes nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(table.rows[c.skill].levels[c.level].furtSkill, c.furtSkill);
        EXPECT_EQ(table.rows[c.skill].levels[c.level].amount, c.amount);
    }
    EXPECT_TRUE(IsGuard(table.before));
    EXPECT_TRUE(IsGuard(table.after));

    const std::vector<std::string> expected = {
        NotANameWarning("17"),
        NotANameWarning("48"),
        "value out of range: 48 (48 not in 0..47), skipped",
        NotANameWarning(""),
        NotANameWarning("22"),
        "value out of range: 22 (22 not in 0..21), skipped",
        "SecondarySkills.SecondarySkill.Basic without a valid secondary skill, skipped",
        NotANameWarning("-1"),
        "value out of range: -1 (-1 not in 0..21), skipped",
        "SecondarySkills.SecondarySkill.Expert without a valid secondary skill, skipped",
    };
    // The number 17 costs one warning and is stored; 48 costs two and is not. A refused row, 22 or
    // -1, adds a third for the level element below it.
    EXPECT_EQ(Warnings(log, "secskills_loading"), expected) << log.Dump();
    EXPECT_EQ(log.Problems(), expected.size()) << log.Dump();
}

// LUCK and 5 are both acceptable values, so the missing skill is the one thing that can stop the
// write.
TEST(SecSkillsReader, LevelBeforeAnySkillWritesNothing) {
    Guarded<SEKSKILL_DESCRIPTOR, SECSK_COUNT> table;
    LogCapture log;
    xmlSecSkillsReader reader(table.rows);
    reader.OnEnterElement(L"SecondarySkills.SecondarySkill.Basic",
                          Attributes{{L"FurtSkill", L"LUCK"}, {L"Amount", L"5"}});
    for (const SEKSKILL_DESCRIPTOR& row : table.rows)
        for (const SEKSKILL_LEVEL_DESC& entry : row.levels) EXPECT_EQ(entry.amount, 0);
    // Row -1 of the table would fall on the guard before it, and row 22 on the guard after.
    EXPECT_EQ(table.before.levels[0].amount, 0);
    EXPECT_EQ(table.after.levels[0].amount, 0);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "secskills_loading"), 1u) << log.Dump();
}

class SecSkillsLoad : public reader_tests::GlobalTablesTest {};

TEST_F(SecSkillsLoad, LoadFunctionFillsTheGameTable) {
    ASSERT_TRUE(xmlSecSkillsLoadFromFile(iWideString(testing_support::FixturePath("secskills/skills.xml"))));
    EXPECT_EQ(SEKSKILL_DESC[SECSK_LUCK].levels[SSLVL_EXPERT].amount, 3);
    // The rows counted are LUCK, LEADERSHIP and ARCHERY; the refused 22 and -1 add none.
    EXPECT_EQ(SecSkillsSummary().toUTF().Std(), "secondary skills: 3 of 22 rows");
}

}  // namespace
