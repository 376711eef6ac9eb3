/*
 * Reads fixture files of castle constructions and of their sprites, and compares the tables and
 * the logged warnings with exact expectations. The reader tests fill local tables enclosed by
 * guard rows, so a write outside the table shows up, and seed some rows beforehand to tell cleared
 * fields from kept ones. The CastleCnstsLoad tests go through the load functions into the global
 * tables and also cover files that cannot be parsed or read. Expected warnings are listed in the
 * order they are logged, so a change to a fixture file usually means a change to these lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/CastleCnstsReader.h"
#include "catalogue/CastleCnstsSpritesReader.h"
#include "core/EnumNames.h"

namespace {

using reader_tests::Guarded;
using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

// Builds the reader's message for a number above the last valid one or below 0. OutOfRange("125",
// 124) gives "value out of range: 125 (125 not in 0..124), skipped".
std::string OutOfRange(const std::string& text, int last) {
    return "value out of range: " + text + " (" + text + " not in 0.." + std::to_string(last) + "), skipped";
}

// Fills a row with the recognisable value 0x4242, which the fixture file is not expected to
// produce. ExpectGuard checks the same fields, so the two functions have to be changed together.
CTLCNST_DESCRIPTOR GuardRow() {
    CTLCNST_DESCRIPTOR row;
    row.type = 0x4242;
    row.cost[MINERAL_GOLD] = 0x4242;
    row.sizes = 0x4242;
    row.castles = 0x4242;
    row.param1 = 0x4242;
    row.param2 = 0x4242;
    for (CTLCNST_DEPEND& d : row.depends) d = {0x4242, 0x4242};
    return row;
}

void ExpectGuard(const CTLCNST_DESCRIPTOR& row) {
    EXPECT_EQ(row.type, 0x4242);
    EXPECT_EQ(row.cost[MINERAL_GOLD], 0x4242);
    EXPECT_EQ(row.sizes, 0x4242);
    EXPECT_EQ(row.castles, 0x4242);
    EXPECT_EQ(row.param1, 0x4242);
    EXPECT_EQ(row.param2, 0x4242);
    for (const CTLCNST_DEPEND& d : row.depends) {
        EXPECT_EQ(d.onconstruction, 0x4242);
        EXPECT_EQ(d.forcastle, 0x4242u);
    }
}

// An expected dependency: the number of the required construction, and a bit mask of the castle
// types it applies to. An empty entry is -1 with mask 0.
struct Depend {
    int32_t on;
    uint32_t mask;
};

// The ten entries: the given ones first, the rest empty (-1, 0).
void ExpectDepends(const CTLCNST_DESCRIPTOR& row, const std::vector<Depend>& given) {
    for (int i = 0; i < CTLCNST_MAX_DEPENDS; ++i) {
        SCOPED_TRACE("dependency " + std::to_string(i));
        // Past the given entries the empty pair is expected, so a dependency left over from an
        // earlier reading fails the check too.
        const Depend want = i < static_cast<int>(given.size()) ? given[i] : Depend{-1, 0};
        EXPECT_EQ(row.depends[i].onconstruction, want.on);
        EXPECT_EQ(row.depends[i].forcastle, want.mask);
    }
}

// Reads the constructions fixture into a table of its own before each test, so these tests neither
// need nor change the global table.
class CastleCnstsReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.before = GuardRow();
        table.after = GuardRow();
        // Left by an earlier reading, to show what a construction element clears and keeps.
        CTLCNST_DESCRIPTOR& guild = table.rows[CTLCNST_COMMON_MGUILD1];
        // This row is named in the file without a type. Its kind must therefore survive, while the
        // cost, masks, second parameter and dependency set here must be gone after the reading.
        guild.type = CCNST_MAGEGUILD;
        guild.cost[MINERAL_ORE] = 9;
        guild.sizes = 0xF;
        guild.castles = 0x7F;
        guild.param2 = 77;
        guild.depends[0] = {CTLCNST_COMMON_MNODE, 5};
        // The file does not name this row, so the 99 must still be there afterwards.
        table.rows[CTLCNST_DWEL_CITD_L6].param1 = 99;
        ASSERT_TRUE(RunOn<xmlCastleCnstsReader>("castle_constructions/constructions.xml", table.rows));
    }
    const CTLCNST_DESCRIPTOR& Row(int c) const { return table.rows[c]; }

    LogCapture log;
    // The rows under test lie between a row before and a row after them, which SetUp fills with
    // guard values.
    Guarded<CTLCNST_DESCRIPTOR, CTLCNST_COUNT> table;
};

TEST_F(CastleCnstsReaderTest, KindsAndParameters) {
    struct Case {
        int cnst;
        // The meaning of the parameters depends on the kind: the first is a creature for a
        // dwelling, a level for a mage guild, a skill for a skill modifier and a construction
        // number for an upgrade or an enhancement.
        int32_t type, param1, param2;
        const char* why;
    };
    const Case cases[] = {
        {CTLCNST_DWEL_CITD_L1, CCNST_DWELLING, CREAT_PEASANT, 0, "a dwelling's creature"},
        {CTLCNST_COMMON_MGUILD1, CCNST_MAGEGUILD, 1, 0, "no type: the kind stays, the level is written"},
        {CTLCNST_COMMON_OREMINE, CCNST_MINE, 0, 0, "named again: the parameters cleared, the kind kept"},
        {CTLCNST_HALLOFVALHALLA, CCNST_PERM_FSK_MOD, FSK_MIN_GOLD, 7, "a further skill and its modifier"},
        {CTLCNST_SHOOTINGRANGE, CCNST_DWEL_ENC, CTLCNST_DWEL_CITD_L2, 4, "the dwelling enhanced and its bonus"},
        {CTLCNST_DWEL_CITD_L3_UPG, CCNST_DWEL_UPG, CTLCNST_DWEL_CITD_L3, 0, "the base dwelling of an upgrade"},
        {CTLCNST_COMMON_TAVERN, CCNST_TAVERN, 0, 0, "id and kind given as numbers"},
        {CTLCNST_DWEL_STRH_L1, CCNST_DWELLING, CREAT_GOBLIN, 0,
         "creature 137 and kind 18 refused: the earlier values stay"},
        {CTLCNST_DWEL_CITD_L6, 0, 99, 0, "a row the file does not name"},
    };
    for (const Case& c : cases) {
        // Names the row and the reason for the case in each failure, as the three checks below
        // would otherwise print only numbers.
        SCOPED_TRACE(CTL_CONSTR_ID[c.cnst].toUTF().Std() + ": " + c.why);
        EXPECT_EQ(Row(c.cnst).type, c.type);
        EXPECT_EQ(Row(c.cnst).param1, c.param1);
        EXPECT_EQ(Row(c.cnst).param2, c.param2);
    }
}

TEST_F(CastleCnstsReaderTest, CostsAndMasks) {
    const CTLCNST_DESCRIPTOR& dwelling = Row(CTLCNST_DWEL_CITD_L1);
    EXPECT_EQ(dwelling.cost[MINERAL_GOLD], 200) << "the later quantity wins";
    EXPECT_EQ(dwelling.cost[MINERAL_WOOD], 5);
    EXPECT_EQ(dwelling.cost[MINERAL_ORE], 0);
    // 11 is 1 + 2 + 8, that is bits 0, 1 and 3; bit 2, the size L, stays clear.
    EXPECT_EQ(dwelling.sizes, 11) << "S, M and G";
    EXPECT_EQ(dwelling.castles, 1 << CTLT_CITADEL);

    const CTLCNST_DESCRIPTOR& guild = Row(CTLCNST_COMMON_MGUILD1);
    // SetUp left 9 ore and the masks 0xF and 0x7F here. The element gives none of these, so zeros
    // prove that the reader clears them when it meets the element, not when it meets a new value.
    EXPECT_TRUE(guild.cost.IsZero()) << "cleared by the element";
    EXPECT_EQ(guild.sizes, 0);
    EXPECT_EQ(guild.castles, 0);

    const CTLCNST_DESCRIPTOR& tavern = Row(CTLCNST_COMMON_TAVERN);
    EXPECT_EQ(tavern.cost[MINERAL_SULFUR], 8) << "mineral 6 as a number";
    iMineralSet onlySulfur;
    onlySulfur[MINERAL_SULFUR] = 8;
    // Comparing the whole set, and not just sulfur, shows that the refused mineral did not end up
    // under another one.
    EXPECT_EQ(tavern.cost, onlySulfur) << "mineral 7 addresses nothing";
    // 0x8008 is 0x8000 for bit 15 plus 0x0008 for bit 3. Size numbers up to 15 are accepted even
    // though they have no name.
    EXPECT_EQ(tavern.sizes, 0x8008) << "sizes 3 and 15 as numbers, 16 refused";
    EXPECT_EQ(tavern.castles, 0x80) << "castle 7 as a number, -1 refused";

    EXPECT_EQ(Row(CTLCNST_COMMON_OREMINE).castles, 1 << CTLT_TOWER) << "the second element's masks only";
}

TEST_F(CastleCnstsReaderTest, Dependencies) {
    {
        SCOPED_TRACE("two entries, names in either order");
        // Mask 5 is bits 0 and 2, the citadel and the tower; mask 1 is the citadel alone.
        ExpectDepends(Row(CTLCNST_DWEL_CITD_L1), {{CTLCNST_COMMON_TAVERN, 5}, {CTLCNST_DWEL_CITD_L2, 1}});
    }
    {
        SCOPED_TRACE("cleared to empty entries");
        // SetUp had put a dependency into the first entry, so an empty list here shows that it was
        // reset to -1 and 0.
        ExpectDepends(Row(CTLCNST_COMMON_MGUILD1), {});
    }
    {
        SCOPED_TRACE("construction 125 refused; bit 31 set, bit 32 refused");
        // The two halves of an entry are handled separately: the refused construction leaves -1,
        // yet the mask of the same entry is still written. The shifted 1 is unsigned because bit
        // 31 is the sign bit of a 32-bit int.
        ExpectDepends(Row(CTLCNST_COMMON_TAVERN), {{-1, 1u << 31}});
    }
    {
        SCOPED_TRACE("eleven depend elements fill the ten entries");
        std::vector<Depend> ten;
        // Entry i depends on construction i, and only the tenth carries a castle bit. That pins
        // the last entry, which an eleventh element would overwrite if the reader did not stop at
        // ten.
        for (int i = 0; i < CTLCNST_MAX_DEPENDS; ++i) ten.push_back({i, i == 9 ? 1u << CTLT_KREMLIN : 0u});
        ExpectDepends(Row(CTLCNST_COMMON_RTURRET), ten);
    }
    {
        SCOPED_TRACE("named again: the dependencies of the second element only");
        ExpectDepends(Row(CTLCNST_COMMON_OREMINE), {{CTLCNST_COMMON_MARKET, 0}});
    }
}

TEST_F(CastleCnstsReaderTest, RefusedValuesAreReportedAndWriteNothing) {
    ExpectGuard(table.before);
    ExpectGuard(table.after);
    const std::string row = "CastleConstructions.CastleConstruction.";
    // A number in place of a name gives a warning even when it is accepted: 48 and 3 appear once
    // each. A number outside the range gives a second one, so mineral 7 appears as not a name and
    // then as not in 0..6.
    const std::vector<std::string> expected = {
        NotANameWarning("48"),
        NotANameWarning("3"),
        NotANameWarning("7"),
        OutOfRange("7", 6),
        NotANameWarning("6"),
        NotANameWarning("3"),
        NotANameWarning("16"),
        OutOfRange("16", 15),
        NotANameWarning("15"),
        NotANameWarning("7"),
        NotANameWarning("-1"),
        OutOfRange("-1", 15),
        NotANameWarning("125"),
        OutOfRange("125", 124),
        NotANameWarning("31"),
        NotANameWarning("32"),
        OutOfRange("32", 31),
        NotANameWarning("137"),
        OutOfRange("137", 136),
        NotANameWarning("18"),
        OutOfRange("18", 17),
        NotANameWarning("125"),
        OutOfRange("125", 124),
        row + "type without a valid construction, skipped",
        row + "cost.Mineral without a valid construction, skipped",
        row + "depends without a valid construction, skipped",
        row + "depends.depend without a valid construction, skipped",
        row + "depends.depend.onconstruction without a valid construction, skipped",
        row + "depends.depend COMMON_RTURRET has more than 10 dependencies; the rest are skipped",
    };
    EXPECT_EQ(Warnings(log, "castlecnsts_loading"), expected) << log.Dump();
    // The total over all groups must equal the list above, so a problem logged under another group
    // fails here although the comparison before it passes.
    EXPECT_EQ(log.Problems(), expected.size()) << log.Dump();
}

// Shared by the tests that load into the global tables, for the constructions as well as for the
// sprites.
class CastleCnstsLoad : public reader_tests::GlobalTablesTest {};

TEST_F(CastleCnstsLoad, BrokenFileFailsAndLeavesTheTable) {
    // A mark in the table: both loads below must fail without touching it, so a reader that
    // cleared the table first would be caught.
    CTLCNSTS_DESC[CTLCNST_COMMON_TAVERN].param2 = 17;
    const std::pair<std::string, std::string> files[] = {
        {FixturePath("castle_constructions/broken.xml"), "Start-end tags mismatch at line 5, column 5"},
        {FixturePath("castle_constructions/missing.xml"), "the file cannot be read"}};
    for (const auto& [file, reason] : files) {
        SCOPED_TRACE(file);
        // Each round captures its own log, so the messages of the first failure are not counted
        // with the second.
        LogCapture log;
        EXPECT_FALSE(xmlCastleCnstsLoadFromFile(iWideString(file)));
        EXPECT_EQ(CTLCNSTS_DESC[CTLCNST_COMMON_TAVERN].type, 0);
        EXPECT_EQ(CTLCNSTS_DESC[CTLCNST_COMMON_TAVERN].param2, 17);
        reader_tests::ExpectLoadFailure(log, "castlecnsts_loading", file, reason);
    }
}

TEST_F(CastleCnstsLoad, FillsTheGlobalTableAndReportsIt) {
    // Starting from 0 rows shows that the nine counted at the end come from this load.
    EXPECT_EQ(CastleCnstsSummary().toUTF().Std(), "castle constructions: 0 of 125 rows");
    LogCapture log;
    EXPECT_TRUE(xmlCastleCnstsLoadFromFile(iWideString(FixturePath("castle_constructions/constructions.xml"))));
    EXPECT_EQ(CTLCNSTS_DESC[CTLCNST_DWEL_CITD_L1].type, CCNST_DWELLING);
    EXPECT_EQ(log.Records().back().message, "...loading done");
    // Nine rows named, one of them twice; the refused 125 is not among them.
    EXPECT_EQ(CastleCnstsSummary().toUTF().Std(), "castle constructions: 9 of 125 rows");
}

// ---- The sprites file ---------------------------------------------------------------

using SpriteTable = iWideString[CTLT_COUNT][CTLCNST_COUNT];

// A full row of names stands on each side of the table. A write with a type one too low or one too
// high would fall into one of them.
struct GuardedSprites {
    iWideString before[CTLCNST_COUNT];
    SpriteTable rows;
    iWideString after[CTLCNST_COUNT];
};

TEST(CastleCnstsSpritesReader, FillsTheEntryOfEachTypeAndConstruction) {
    // Allocated on the heap because it holds 1250 strings: 8 types of 125 constructions, plus the
    // two guard rows.
    auto table = std::make_unique<GuardedSprites>();
    for (auto& name : table->before) name = L"guard";
    for (auto& name : table->after) name = L"guard";
    // The file has no entry for this pair, so the text must outlast the reading.
    table->rows[CTLT_DUNGEON][CTLCNST_COMMON_MOAT] = L"kept";
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlCastleCnstsSpritesReader>("castle_constructions_sprites/sprites.xml", table->rows));

    struct Case {
        int type, cnst;
        const char* name;
        const char* why;
    };
    const Case set[] = {
        {CTLT_TOWER, CTLCNST_DWEL_CITD_L1, "tow_dwel_l1", "the type comes from the enclosing element"},
        {CTLT_TOWER, CTLCNST_COMMON_TAVERN, "tow_tavern", "a second sprite replaces the first"},
        {CTLT_CITADEL, CTLCNST_COMMON_TAVERN, "cit_tavern", "the same construction under another type"},
        {CTLT_CITADEL, CTLCNST_COMMON_MARKET, "cit_market", "a construction given as the number 49"},
        {CTLT_CITADEL, CTLCNST_DWEL_CITD_L2, "cit dwel l2 ", "the text as it stands"},
        {CTLT_RANDOM, CTLCNST_COMMON_MARKET, "ran_market", "the RANDOM type has its own entries"},
        {CTLT_KREMLIN, CTLCNST_DWEL_CITD_L1, "no id", "a construction without an id is number 0"},
        {CTLT_DUNGEON, CTLCNST_COMMON_MOAT, "kept", "entries the file does not name stay"},
    };
    int named = 0;
    for (const Case& c : set) {
        EXPECT_EQ(table->rows[c.type][c.cnst].toUTF().Std(), c.name) << c.why;
        ++named;
    }
    int filled = 0;
    for (const auto& row : table->rows)
        for (const iWideString& name : row)
            if (!name.Empty()) ++filled;
    // The cases list each entry that should be filled, so equal counts mean that nothing was
    // written elsewhere. An entry added to the fixture file needs a case of its own here.
    EXPECT_EQ(filled, named) << "nothing else is written: not the TOWERS element, not a Sprite without Construction";
    for (int c = 0; c < CTLCNST_COUNT; ++c) {
        EXPECT_EQ(table->before[c].toUTF().Std(), "guard");
        EXPECT_EQ(table->after[c].toUTF().Std(), "guard");
    }

    // 49 is accepted with one warning, while 125 is refused with two and leaves its sprite without
    // a construction. The last warning comes from the missing id, which reads as an empty text and
    // still selects construction 0.
    const std::vector<std::string> expected = {
        NotANameWarning("49"),
        NotANameWarning("125"),
        OutOfRange("125", 124),
        "CastleConstructionsSprites.CITADEL.Construction.Sprite without a valid construction, skipped",
        NotANameWarning(""),
    };
    EXPECT_EQ(Warnings(log, "castlecnstssprites_loading"), expected) << log.Dump();
    EXPECT_EQ(log.Problems(), expected.size()) << log.Dump();
}

TEST_F(CastleCnstsLoad, SpritesFillTheGlobalTableOrFailLeavingIt) {
    {
        // The block ends this capture before the second one below begins, so the messages of the
        // failed load stay out of the later log.
        LogCapture log;
        const std::string path = FixturePath("castle_constructions/broken.xml");
        EXPECT_FALSE(xmlCastleCnstsSpritesLoadFromFile(iWideString(path)));
        reader_tests::ExpectLoadFailure(log, "castlecnstssprites_loading", path,
                                        "Start-end tags mismatch at line 5, column 5");
    }
    // Asked after the failed load on purpose: 0 names shows that it wrote nothing. The 1000 is 8
    // castle types times 125 constructions.
    EXPECT_EQ(CastleCnstsSpritesSummary().toUTF().Std(), "castle construction sprites: 0 of 1000 names");
    LogCapture log;
    EXPECT_TRUE(
        xmlCastleCnstsSpritesLoadFromFile(iWideString(FixturePath("castle_constructions_sprites/sprites.xml"))));
    EXPECT_EQ(CTL_CONST_SPRITES[CTLT_TOWER][CTLCNST_DWEL_CITD_L1].toUTF().Std(), "tow_dwel_l1");
    EXPECT_EQ(CTL_CONST_SPRITES[CTLT_CITADEL][CTLCNST_DWEL_CITD_L1].toUTF().Std(), "");
    // Seven and not eight as in the reader test above, because the eighth entry there was put in
    // by hand.
    EXPECT_EQ(CastleCnstsSpritesSummary().toUTF().Std(), "castle construction sprites: 7 of 1000 names");
}

}  // namespace
