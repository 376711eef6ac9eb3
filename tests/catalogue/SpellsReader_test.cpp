/*
 * Checks how the spells reader fills descriptors: a spell element sets the attributes and selects
 * the row, and its animation, sound and level children then write into that row. How a level's
 * attributes are read depends on the class stored before it. A shared fixture parses one file into
 * a guarded table, and each test compares another part of the result or the ordered warnings.
 * Other tests call the reader's functions directly or load into the global table.
 */
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"
#include "catalogue/SpellsReader.h"
#include "core/EnumNames.h"

namespace {

using reader_tests::Guarded;
using reader_tests::Names;
using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::LogCapture;

// Marks one value that a spell element sets, one from an animation and one from a level, so a
// stray write from any of these elements shows.
SPELL_DESCRIPTOR GuardRow() {
    SPELL_DESCRIPTOR row;
    row.cost = 0x5151;
    row.sprite = L"guard";
    row.levels[MSL_NONE].param1 = 0x5151;
    return row;
}

// Sounds and the animation type keep their defaults in the guard. A stray sound would make the
// list non-empty, and a stray spell element would set the type to -1.
void ExpectGuard(const SPELL_DESCRIPTOR& row) {
    EXPECT_EQ(row.cost, 0x5151);
    EXPECT_EQ(row.sprite.toUTF().Std(), "guard");
    EXPECT_EQ(row.levels[MSL_NONE].param1, 0x5151);
    EXPECT_TRUE(row.sounds.empty());
    EXPECT_EQ(row.animType, 0);
}

class SpellsReaderTest : public ::testing::Test {
protected:
    // Parses the file afresh for each test. A failed ASSERT here is fatal, and the test body is
    // then not run on a half-filled table.
    void SetUp() override {
        table.before = GuardRow();
        table.after = GuardRow();
        // Left by an earlier reading, to show what the file rewrites and what it keeps.
        table.rows[MSP_SLOW].school = MSCH_WATER;
        // The fives have to turn into zeros: SLOW's class is outside the table, so its level
        // element clears the entry without reading any parameters. The school above has to stay,
        // because the file's school 4 is refused.
        table.rows[MSP_SLOW].levels[MSL_NONE] = {5, 5, 5, 5};
        ASSERT_TRUE(RunOn<xmlSpellsReader>("spells/spells.xml", table.rows));
    }
    const SPELL_DESCRIPTOR& Row(int spell) const { return table.rows[spell]; }
    const SPELL_LEVEL_DESC& Level(int spell, int level) const { return table.rows[spell].levels[level]; }

    // Being a member, it is already capturing when SetUp runs the reader, so the warnings of that
    // run are there for the tests to compare.
    LogCapture log;
    Guarded<SPELL_DESCRIPTOR, MSP_COUNT> table;
};

TEST_F(SpellsReaderTest, SpellAttributes) {
    struct Case {
        int spell;
        int32_t type, level, school, spellClass, cost, disposition;
        const char* why;
    };
    // The file counts spell levels from 1 and the table from 0: 3 is stored as 2, and a missing
    // level reads as 0 and becomes -1. An out-of-range class is kept, unlike an out-of-range
    // school.
    const Case cases[] = {
        {MSP_MAGICARROW, SPT_COMBAT, 1, MSCH_FIRE, SPC_DAMAGE, 6, SPD_NEUTRAL,
         "named twice: the later element rewrites the attributes, disposition back to NEUTRAL"},
        {MSP_HASTE, SPT_COMBAT, 2, MSCH_AIR, SPC_FURTSKILL, 6, SPD_NEUTRAL, "the file's level 3 is stored as 2"},
        {MSP_BLESS, SPT_COMBAT, 0, MSCH_WATER, SPC_BLESS, 5, SPD_POSITIVE, "a disposition"},
        {MSP_TOWNPORTAL, SPT_OVERLAND, 3, MSCH_EARTH, SPC_TOWNPORTAL, 16, SPD_NEUTRAL, "an overland spell"},
        {MSP_SLOW, SPT_COMBAT, 0, MSCH_WATER, 20, 6, SPD_NEUTRAL,
         "the class 20 is kept after a warning; the school 4 is refused and the earlier school stays"},
        {MSP_CURE, 0, -1, 0, SPC_DAMAGE, 6, SPD_NEUTRAL, "missing names read as 0, a missing level as -1"},
        {MSP_PRAYER, 0, 0, 0, 0, 0, 0, "a spell the file does not name stays empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MAGIC_SPELL_ID[c.spell].toUTF().Std() + ": " + c.why);
        const SPELL_DESCRIPTOR& row = Row(c.spell);
        EXPECT_EQ(row.type, c.type);
        EXPECT_EQ(row.level, c.level);
        EXPECT_EQ(row.school, c.school);
        EXPECT_EQ(row.spellClass, c.spellClass);
        EXPECT_EQ(row.cost, c.cost);
        EXPECT_EQ(row.disposition, c.disposition);
    }
}

TEST_F(SpellsReaderTest, AnimationAndSounds) {
    const SPELL_DESCRIPTOR& arrow = Row(MSP_MAGICARROW);
    // A sprite name alone does not tell that a spell has an animation: after a repeated element
    // the old sprite, frames and offset remain while the type says none.
    EXPECT_EQ(arrow.animType, -1) << "the second MAGICARROW element sets the type back to none";
    EXPECT_EQ(arrow.sprite.toUTF().Std(), "spell_arrow") << "but keeps the earlier animation's other values";
    EXPECT_EQ(arrow.frames, 8);
    EXPECT_EQ(arrow.offset4x, iPoint(12, -40));
    // Attributes are replaced by a repeated element, but its sounds are added to the list already
    // there.
    EXPECT_EQ(Names(arrow.sounds), (std::vector<std::string>{"arrow1", "arrow2", "arrow3", "arrow4"}))
        << "sounds in file order, a repeated spell's appended";

    const SPELL_DESCRIPTOR& haste = Row(MSP_HASTE);
    // Being named in the file is what turns the type from 0 to -1. PRAYER below is not named and
    // keeps the 0 of a fresh row.
    EXPECT_EQ(haste.animType, -1) << "a spell without an Animation has none";
    EXPECT_EQ(haste.frames, 0);
    EXPECT_TRUE(haste.sprite.Empty());
    EXPECT_EQ(haste.offset4x, iPoint());
    EXPECT_TRUE(haste.sounds.empty());

    EXPECT_EQ(Names(Row(MSP_CURE).sounds), std::vector<std::string>{""}) << "a Sound without file adds an empty name";
    EXPECT_EQ(Row(MSP_PRAYER).animType, 0) << "a spell the file does not name keeps 0";
}

TEST_F(SpellsReaderTest, LevelParametersByClass) {
    const int32_t none = -1;  // every target bit: the name is not in the mask table
    struct Case {
        int spell, level;
        int32_t targetType, targetMode, param1, param2;
        const char* why;
    };
    // Parameters are signed 16-bit values: 70000 - 65536 leaves 4464. A maxLevel of n sets the
    // lowest n bits, so 3 gives 7 and 15 gives 0x7FFF; from 16 on all sixteen are set, which reads
    // as -1. A refused skill or creature leaves param1 at 0, while param2 of the same element is
    // still stored. A missing targetType gives -1 only for classes that read targets; TOWNPORTAL
    // and VISION keep 0.
    const Case cases[] = {
        {MSP_MAGICARROW, MSL_NONE, STT_ENEMY, STM_CREAT_GROUP, 10, 0, "the mask of ENEMY, not its position"},
        {MSP_MAGICARROW, MSL_BASIC, none, STM_ALL, 20, 0, "no targetType; targetMode given as the number 7"},
        {MSP_MAGICARROW, MSL_ADVANCED, 0x65, STM_CREAT_GROUP, 4464, 0, "a combined mask; 70000 keeps 16 bits"},
        {MSP_MAGICARROW, MSL_EXPERT, STT_ENEMY, STM_CREAT_GROUP, 40, 0, "a later element rewrites its level"},
        {MSP_HASTE, MSL_NONE, STT_FRIENDLY, STM_CREAT_GROUP, FSK_SPEED, 3, "FURTSKILL: skill and mod"},
        {MSP_HASTE, MSL_BASIC, STT_FRIENDLY, STM_CREAT_GROUP, 0, -2, "the skill 48 is refused"},
        {MSP_HASTE, MSL_EXPERT, 0, 0, 0, 0, "a level not given stays all zero"},
        {MSP_ANIMATEDEAD, MSL_NONE, none, STM_SUMMON, CREAT_SKELETON, 5, "SUMMON: SKELETON is 30"},
        {MSP_ANIMATEDEAD, MSL_EXPERT, none, STM_SUMMON, 0, 9, "the creature 137 is refused"},
        {MSP_BLESS, MSL_NONE, STT_FRIENDLY, STM_CREAT_GROUP, 1, MSP_CURSE, "BLESS: mod and antispell"},
        {MSP_BLESS, MSL_BASIC, STT_FRIENDLY, STM_CREAT_GROUP, 2, MSP_MAGICARROW, "no antispell reads as 0"},
        {MSP_ANTIMAGIC, MSL_NONE, STT_FRIENDLY, STM_CREAT_GROUP, 7, 0, "levels 1 to 3"},
        {MSP_ANTIMAGIC, MSL_BASIC, STT_FRIENDLY, STM_CREAT_GROUP, 0, 0, "maxLevel 0"},
        {MSP_ANTIMAGIC, MSL_ADVANCED, STT_FRIENDLY, STM_CREAT_GROUP, -1, 0, "16 sets all sixteen bits"},
        {MSP_ANTIMAGIC, MSL_EXPERT, STT_FRIENDLY, STM_CREAT_GROUP, -1, 0, "40 too, without a shift of 40"},
        {MSP_DISPEL, MSL_NONE, none, 0, 0, 0, "a negative maxLevel gives 0"},
        {MSP_DISPEL, MSL_BASIC, none, 0, 0x7FFF, 0, "maxLevel 15"},
        {MSP_DISPEL, MSL_ADVANCED, none, 0, -1, 0, "maxLevel 32"},
        {MSP_DISPEL, MSL_EXPERT, none, 0, -1, 0, "the largest number"},
        {MSP_TOWNPORTAL, MSL_NONE, 0, 0, 0, 0, "only the exact word true selects; targets stay 0"},
        {MSP_TOWNPORTAL, MSL_BASIC, 0, 0, 0, 0, "the digit 1 is not true"},
        {MSP_TOWNPORTAL, MSL_ADVANCED, 0, 0, 1, 0, "true"},
        {MSP_VISIONS, MSL_NONE, 0, 0, 5, 0, "VISION: the radius; targets are not read"},
        {MSP_SLOW, MSL_NONE, 0, 0, 0, 0, "a class outside the table clears the entry and reads nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MAGIC_SPELL_ID[c.spell].toUTF().Std() + " " + MAGIC_SHOOL_LEVEL_ID[c.level].toUTF().Std() + ": " +
                     c.why);
        const SPELL_LEVEL_DESC& entry = Level(c.spell, c.level);
        // The mask field is unsigned, so the -1 of an unknown name becomes 0xFFFFFFFF on both
        // sides of the comparison.
        EXPECT_EQ(entry.targetType, static_cast<uint32_t>(c.targetType));
        EXPECT_EQ(entry.targetMode, c.targetMode);
        EXPECT_EQ(entry.param1, c.param1);
        EXPECT_EQ(entry.param2, c.param2);
    }
}

// Spell 46 is one past the last row, 45, so writing it unchecked would land in the guard after the
// table.
TEST_F(SpellsReaderTest, RefusedSpellWritesNowhere) {
    ExpectGuard(table.before);
    ExpectGuard(table.after);
    EXPECT_TRUE(Names(Row(MSP_SUMMONSPRITES).sounds).empty()) << "the last row does not receive spell 46's sound";

    // The order is that of the file. A number such as 7 that is in range gets one line, and a
    // refused one gets two. The class 20 has no range line because it is stored anyway. A missing
    // targetMode warns, but a missing targetType does not. The refused spell 46 then costs one
    // line for each of its three children.
    const std::vector<std::string> expected = {
        NotANameWarning("7"),
        NotANameWarning("48"),
        "value out of range: 48 (48 not in 0..47), skipped",
        NotANameWarning("137"),
        "value out of range: 137 (137 not in 0..136), skipped",
        NotANameWarning(""),  // BLESS BASIC: no antispell
        NotANameWarning(""),  // DISPEL: four levels without targetMode
        NotANameWarning(""),
        NotANameWarning(""),
        NotANameWarning(""),
        NotANameWarning("4"),
        "value out of range: 4 (4 not in 0..3), skipped",
        NotANameWarning("20"),
        NotANameWarning(""),  // CURE: type, school, class
        NotANameWarning(""),
        NotANameWarning(""),
        NotANameWarning("46"),
        "value out of range: 46 (46 not in 0..45), skipped",
        "Spells.Spell.Animation without a valid spell, skipped",
        "Spells.Spell.Sound without a valid spell, skipped",
        "Spells.Spell.NONE without a valid spell, skipped",
    };
    EXPECT_EQ(Warnings(log, "spells_loading"), expected) << log.Dump();
    EXPECT_EQ(log.Problems(), expected.size()) << log.Dump();
}

TEST(SpellsReader, TargetTypeNamesGiveMasks) {
    struct Case {
        const wchar_t* name;
        int expected;
    };
    // Names must match exactly, in case and without a trailing space. Unlike the other names, a
    // number is not accepted in place of one, so "3" gives -1. ALL is bits 0 to 6, ALLENEMY is the
    // same without bit 0, and SHOOTERS is bit 6 alone.
    const Case cases[] = {
        {L"NONE", 0}, {L"SHOOTERS", 64}, {L"ALL", 0x7F}, {L"ALLENEMY", 0x7E}, {L"FRTROOPS", 0x3D},
        {L"", -1},    {L"all", -1},      {L"ALL ", -1},  {L"3", -1},
    };
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(xmlSpellsReader::SelectTargetType(iWideString(c.name)), c.expected)
            << iWideString(c.name).toUTF().Std();
    EXPECT_TRUE(log.Records().empty()) << "unknown target names are silent";
}

TEST(SpellsReader, ChildBeforeAnySpellWritesNothing) {
    Guarded<SPELL_DESCRIPTOR, MSP_COUNT> table;
    LogCapture log;
    xmlSpellsReader reader(table.rows);
    reader.OnEnterElement(L"Spells.Spell.Sound", Attributes{{L"file", L"lost"}});
    // A fresh row has class 0, DAMAGE, which stores the damage in param1; a write into any row
    // would therefore show as 3.
    reader.OnEnterElement(L"Spells.Spell.EXPERT", Attributes{{L"damage", L"3"}});
    for (const SPELL_DESCRIPTOR& row : table.rows) {
        EXPECT_TRUE(row.sounds.empty());
        EXPECT_EQ(row.levels[MSL_EXPERT].param1, 0);
    }
    EXPECT_TRUE(table.before.sounds.empty());
    // One warning for each of the two skipped elements.
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "spells_loading"), 2u) << log.Dump();
}

class SpellsLoad : public reader_tests::GlobalTablesTest {};

TEST_F(SpellsLoad, LoadFunctionFillsTheGameTable) {
    ASSERT_TRUE(xmlSpellsLoadFromFile(iWideString(testing_support::FixturePath("spells/spells.xml"))));
    EXPECT_EQ(SPELL_DESCRIPTORS[MSP_ANIMATEDEAD].levels[MSL_NONE].param1, CREAT_SKELETON);
    // The file says 3; the load function goes through the same conversion to a level counted from
    // 0.
    EXPECT_EQ(SPELL_DESCRIPTORS[MSP_HASTE].level, 2);
    // The ten are MAGICARROW, HASTE, BLESS, SLOW, CURE, ANIMATEDEAD, ANTIMAGIC, DISPEL, TOWNPORTAL
    // and VISIONS. MAGICARROW counts once although it is named twice, and the refused 46 does not
    // count.
    EXPECT_EQ(SpellsSummary().toUTF().Std(), "spells: 10 of 46 rows");
}

}  // namespace
