/*
 * Feeds creature XML to the reader and checks which fields of the descriptor table change, which
 * survive from an earlier reading and which input is refused. Most tests share one pass over the
 * same file, made in SetUp on a local table with a guard row on either side, so that a write past
 * the ends shows up. Two tests call the reader's callbacks directly to reach orders and paths the
 * file does not have, and the last one loads into the game's own table.
 */
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"
#include "catalogue/CreaturesReader.h"
#include "core/EnumNames.h"

namespace {

using reader_tests::Guarded;
using reader_tests::Names;
using reader_tests::NotANameWarning;
using reader_tests::PreloadRecorder;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::LogCapture;

// Marks one field of each sort (number, string, array element, list), so that different kinds of
// stray write are noticed. 0x4242 fits the 16 bits that hp keeps.
CREAT_DESCRIPTOR GuardRow() {
    CREAT_DESCRIPTOR row;
    row.hp = 0x4242;
    row.sprite = L"guard";
    row.buycost[MINERAL_GOLD] = 0x4242;
    row.sounds.walk.push(L"guard");
    return row;
}

void ExpectGuard(const CREAT_DESCRIPTOR& row) {
    EXPECT_EQ(row.hp, 0x4242);
    EXPECT_EQ(row.sprite.toUTF().Std(), "guard");
    EXPECT_EQ(row.buycost[MINERAL_GOLD], 0x4242);
    EXPECT_EQ(Names(row.sounds.walk), std::vector<std::string>{"guard"});
    // GuardRow leaves this at 0. A Creature element sets it to -1, so a 0 shows that the reset did
    // not touch the guard either.
    EXPECT_EQ(row.ammo.type, 0);
}

// The file is read again for each test, into a new table, and the tests only look at the result.
class CreaturesReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The guards and the leftovers below must be in place before the reader runs, since the
        // tests compare against them afterwards.
        table.before = GuardRow();
        table.after = GuardRow();
        // Left by an earlier reading, to show what a Creature element resets and what it keeps.
        CREAT_DESCRIPTOR& peasant = table.rows[CREAT_PEASANT];
        peasant.sprite = L"old_peasant";
        peasant.perks = 0xFF;
        peasant.buycost[MINERAL_ORE] = 5;
        peasant.upgradecost[MINERAL_GEMS] = 6;
        peasant.ammo.type = AMMO_INPLACE;
        // The file gives the monk a nation that is refused; this earlier value shows that a
        // refusal leaves the field alone.
        table.rows[CREAT_MONK].nation = NATION_BARBARIANS;
        // If this fails, the test body is not run, so no test inspects a half-filled table.
        ASSERT_TRUE(RunOn<xmlCreaturesReader>("creatures/creatures.xml", table.rows));
    }
    const CREAT_DESCRIPTOR& Row(int creature) const { return table.rows[creature]; }

    // Both recorders are members, so they exist before SetUp and catch what the reader logs and
    // preloads there.
    LogCapture log;
    PreloadRecorder preloads;
    Guarded<CREAT_DESCRIPTOR, CREAT_COUNT> table;
};

TEST_F(CreaturesReaderTest, NumbersAndNames) {
    struct Case {
        int creature;
        int level, nation, attack, defence, speed, size, transtype, shots, hp, mindamage, maxdamage, growth, powerindex,
            moveanimtype;
        const char* why;
    };
    // Narrow fields wrap instead of saturating: 70000 - 65536 = 4464 for hp, and 300 - 256 = 44
    // for level.
    const Case cases[] = {
        {CREAT_ARCHER, 1, NATION_HIGHMEN, 7, 3, 5, 1, TRANS_WALK, 12, 4464, 2, 3, 9, 140, 1,
         "every field; hp 70000 keeps 16 bits; a later element rewrites only what it names"},
        {CREAT_PEASANT, 44, 0, 0, 0, -3, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         "level 300 keeps 8 bits; a nation with a blank after the name reads as 0"},
        {CREAT_MONK, 0, NATION_BARBARIANS, 0, 0, 0, 0, TRANS_FLY, 0, 0, 0, 0, 0, 0, 3,
         "the nation 8 is refused and the earlier nation stays; moveanimtype as the number 3"},
        {CREAT_PALADIN, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "a creature the file does not name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CREAT_ID[c.creature].toUTF().Std() + ": " + c.why);
        const CREAT_DESCRIPTOR& r = Row(c.creature);
        EXPECT_EQ(r.level, c.level);
        EXPECT_EQ(r.nation, c.nation);
        EXPECT_EQ(r.attack, c.attack);
        EXPECT_EQ(r.defence, c.defence);
        EXPECT_EQ(r.speed, c.speed);
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.transtype, c.transtype);
        EXPECT_EQ(r.shots, c.shots);
        EXPECT_EQ(r.hp, c.hp);
        EXPECT_EQ(r.mindamage, c.mindamage);
        EXPECT_EQ(r.maxdamage, c.maxdamage);
        EXPECT_EQ(r.growth, c.growth);
        EXPECT_EQ(r.powerindex, c.powerindex);
        EXPECT_EQ(r.moveanimtype, c.moveanimtype);
    }
    EXPECT_EQ(Row(CREAT_ARCHER).sprite.toUTF().Std(), "archer");
    // Set beside the perks, costs and ammo type, which a Creature element clears, this shows that
    // the reset covers only some of the fields.
    EXPECT_EQ(Row(CREAT_PEASANT).sprite.toUTF().Std(), "old_peasant") << "fields the entry does not name are kept";
}

TEST_F(CreaturesReaderTest, PerksCostsAndAmmo) {
    // The named perk is already a mask and is used as it is, while a number n means bit n: 5 gives
    // 1 << 5. That is why 32 is refused for a 32-bit field.
    EXPECT_EQ(Row(CREAT_PIKEMAN).perks, static_cast<uint32_t>(CPERK_DOUBLESHOT) | (1u << 5) | (1u << 31))
        << "a name, the number 5 and the number 31; 32 and -1 set no bit";
    EXPECT_EQ(Row(CREAT_ARCHER).perks, 0u) << "the second ARCHER element clears the first one's perk";
    EXPECT_EQ(Row(CREAT_PEASANT).perks, 0u) << "a Creature element clears the perks";

    struct CostCase {
        int creature;
        bool upgrade;
        std::vector<int32_t> amounts;  // GOLD .. SULFUR
        const char* why;
    };
    const CostCase costs[] = {
        {CREAT_ARCHER, false, {110, 0, 0, 0, 0, 0, 0}, "named twice: costs start again from zero"},
        {CREAT_ARCHER, true, {0, 0, 0, 0, 0, 0, 0}, "the second element has no upgrade cost"},
        {CREAT_PEASANT, false, {0, 0, 0, 0, 0, 0, 0}, "a Creature element zeroes the buy cost"},
        {CREAT_PEASANT, true, {0, 0, 0, 0, 0, 0, 0}, "and the upgrade cost"},
        {CREAT_MONK, false, {0, 0, 0, 0, 10, 0, 0}, "GEMS 10 sets amount 4 alone; the mineral 7 is refused"},
    };
    for (const CostCase& c : costs) {
        const iMineralSet& set = c.upgrade ? Row(c.creature).upgradecost : Row(c.creature).buycost;
        std::vector<int32_t> amounts;
        // All amounts are compared, not just the one that was set, so a quantity written to the
        // wrong mineral is seen.
        for (int m = 0; m < MINERAL_COUNT; ++m) amounts.push_back(set[m]);
        EXPECT_EQ(amounts, c.amounts) << CREAT_ID[c.creature].toUTF().Std() << ": " << c.why;
    }

    const CREAT_AMMO_DESC& arrow = Row(CREAT_ARCHER).ammo;
    // The new element resets the type alone; sprite, frames and offset still hold the first
    // element's values. Code must look at the type to learn whether there is a missile, not at the
    // sprite.
    EXPECT_EQ(arrow.type, -1) << "the second ARCHER element has no ammo";
    EXPECT_EQ(arrow.sprite.toUTF().Std(), "arrow");
    EXPECT_EQ(arrow.frames, 4);
    EXPECT_EQ(arrow.offset4x, iPoint(10, -20));
    EXPECT_EQ(Row(CREAT_PEASANT).ammo.type, -1) << "a creature without ammo has no missile";
    const CREAT_AMMO_DESC& bolt = Row(CREAT_MONK).ammo;
    // Refusing the type does not drop the rest of the ammo entry: its sprite and frames are
    // stored.
    EXPECT_EQ(bolt.type, -1) << "the ammo type 2 is refused";
    EXPECT_EQ(bolt.sprite.toUTF().Std(), "bolt");
    EXPECT_EQ(bolt.frames, 2);
    EXPECT_EQ(bolt.offset4x, iPoint()) << "a missing offset reads as (0,0)";
    EXPECT_EQ(Row(CREAT_PALADIN).ammo.type, 0) << "a row the file does not name keeps type 0";
}

TEST_F(CreaturesReaderTest, SoundsAppendAndOnlyWalkIsPreloaded) {
    const auto& s = Row(CREAT_ARCHER).sounds;
    using V = std::vector<std::string>;
    // Repeated entries for one event add up in order; the last does not replace the others.
    EXPECT_EQ(Names(s.walk), (V{"archer_walk", "archer_walk2", "archer_walk3"}));
    EXPECT_EQ(Names(s.attack), (V{"archer_attack1", "archer_attack2", "archer_attack3", "archer_attack4"}));
    EXPECT_EQ(Names(s.shoot), V{"archer_shoot"});
    EXPECT_EQ(Names(s.gethit), V{"archer_hit"});
    EXPECT_EQ(Names(s.dead), V{"archer_dead"});
    EXPECT_EQ(Names(s.teleport_begin), V{"archer_tp_in"});
    EXPECT_EQ(Names(s.teleport_end), V{"archer_tp_out"});
    // The "guard" sounds are missing here because they were pushed into the rows directly and
    // never passed through the reader.
    EXPECT_EQ(preloads.Names(), (V{"archer_walk", "archer_walk2", "archer_walk3"}));
}

TEST_F(CreaturesReaderTest, RefusedValuesWriteNothing) {
    ExpectGuard(table.before);
    ExpectGuard(table.after);
    // Valid rows are 0 to 136. Neither clamping 137 to the last row nor writing one past it is
    // allowed; the second would land in the guard after the table.
    EXPECT_EQ(Row(CREAT_GORYNYCH).hp, 0) << "the last row does not receive creature 137's values";
    EXPECT_TRUE(Row(CREAT_GORYNYCH).sounds.walk.empty());

    // In file order. An accepted number gives one warning (5, 31, 3), a refused one gives two.
    // After creature 137 is refused there is no current creature, so its children are skipped one
    // by one and each names its path.
    const std::vector<std::string> expected = {
        NotANameWarning("HIGHMEN "),
        NotANameWarning("5"),
        NotANameWarning("31"),
        NotANameWarning("32"),
        "value out of range: 32 (32 not in 0..31), skipped",
        NotANameWarning("-1"),
        "value out of range: -1 (-1 not in 0..31), skipped",
        NotANameWarning("8"),
        "value out of range: 8 (8 not in 0..7), skipped",
        NotANameWarning("3"),
        NotANameWarning("2"),
        "value out of range: 2 (2 not in 0..1), skipped",
        NotANameWarning("7"),
        "value out of range: 7 (7 not in 0..6), skipped",
        NotANameWarning("137"),
        "value out of range: 137 (137 not in 0..136), skipped",
        "Creatures.Creature.hp without a valid creature, skipped",
        "Creatures.Creature.buycost.Mineral without a valid creature, skipped",
        "Creatures.Creature.ammo without a valid creature, skipped",
        "Creatures.Creature.sounds.walk without a valid creature, skipped",
    };
    EXPECT_EQ(Warnings(log, "creatures_loading"), expected) << log.Dump();
    // Counts problems beyond the reader's own warnings, so an extra message in another group fails
    // the test too.
    EXPECT_EQ(log.Problems(), expected.size()) << log.Dump();
}

// Without a Creature element there is no row to write to. Text and attribute callbacks must both
// notice this, warn once each and leave the table, the guard and the preloads alone.
TEST(CreaturesReader, TextBeforeAnyCreatureWritesNothing) {
    Guarded<CREAT_DESCRIPTOR, CREAT_COUNT> table;
    LogCapture log;
    PreloadRecorder preloads;
    xmlCreaturesReader reader(table.rows);
    reader.OnTextBlock(L"Creatures.Creature.hp", L"50");
    reader.OnTextBlock(L"Creatures.Creature.sounds.walk", L"step");
    reader.OnEnterElement(L"Creatures.Creature.upgradecost.Mineral",
                          Attributes{{L"MineralType", L"GOLD"}, {L"Quantity", L"5"}});
    // Every row is searched, because a write with a bad index could land anywhere, row 0 included.
    for (const CREAT_DESCRIPTOR& row : table.rows) {
        EXPECT_EQ(row.hp, 0);
        EXPECT_TRUE(row.sounds.walk.empty());
        EXPECT_TRUE(row.upgradecost.IsZero());
    }
    EXPECT_EQ(table.before.hp, 0);
    EXPECT_TRUE(preloads.Names().empty());
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "creatures_loading"), 3u) << log.Dump();
}

TEST(CreaturesReader, UnlistedPathsAreIgnored) {
    Guarded<CREAT_DESCRIPTOR, CREAT_COUNT> table;
    LogCapture log;
    xmlCreaturesReader reader(table.rows);
    // A valid creature is opened first, so the lines below are ignored for their paths and not for
    // want of a creature.
    reader.OnEnterElement(L"Creatures.Creature", Attributes{{L"id", L"ARCHER"}});
    // Paths must match in full. These four are a longer name, a missing dot, a level too deep and
    // the element itself; each is passed over without a warning, unlike a known path that has no
    // creature.
    reader.OnTextBlock(L"Creatures.Creature.hpx", L"50");
    reader.OnTextBlock(L"Creatures.Creaturehp", L"51");
    reader.OnTextBlock(L"Creatures.Creature.sounds.walk.extra", L"step");
    reader.OnTextBlock(L"Creatures.Creature", L"52");
    EXPECT_EQ(table.rows[CREAT_ARCHER].hp, 0);
    EXPECT_TRUE(table.rows[CREAT_ARCHER].sounds.walk.empty());
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

class CreaturesLoad : public reader_tests::GlobalTablesTest {};

TEST_F(CreaturesLoad, LoadFunctionFillsTheGameTable) {
    // The load function takes no table: it writes to the global CREAT_DESC.
    ASSERT_TRUE(xmlCreaturesLoadFromFile(iWideString(testing_support::FixturePath("creatures/creatures.xml"))));
    EXPECT_EQ(CREAT_DESC[CREAT_ARCHER].attack, 7);
    EXPECT_EQ(CREAT_DESC[CREAT_PIKEMAN].ammo.type, -1);
    // Counts rows, not elements: ARCHER appears twice but counts once, next to PEASANT, PIKEMAN
    // and MONK, and the refused 137 adds nothing.
    EXPECT_EQ(CreaturesSummary().toUTF().Std(), "creatures: 4 of 137 rows");
}

}  // namespace
