/*
 * Feeds XML fixtures to the hero skills reader and checks four tables with one row per hero type:
 * primary weights, secondary weights, ultimate artifact bonuses and starting armies. The reader
 * writes through pointers, so the fixture gives it local tables filled with marks and surrounded
 * by guard rows. A value still at its mark was never written, and a changed guard means a write
 * outside the table. The last test goes through the load function instead and fills the global
 * tables, which it resets before and after.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/HeroSkillsReader.h"
#include "core/HeroDesc.h"

// Found by argument-dependent lookup, so beside the tables' types.
static bool operator==(const ULTART_MODIF& a, const ULTART_MODIF& b) {
    return a.skill == b.skill && a.amount == b.amount;
}
static bool operator==(const INITIAL_ARMY_GROUP& a, const INITIAL_ARMY_GROUP& b) {
    return a.type == b.type && a.min == b.min && a.max == b.max;
}

namespace {

using reader_tests::Guarded;
using reader_tests::NotANameWarning;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

constexpr const char* kGroup = "hero_skills_loading";

using PrimaryRow = uint8_t[PRSKILL_COUNT];
using SecondaryRow = uint8_t[SECSK_COUNT];
using UltimateRow = ULTART_MODIF[ULTART_MAX_MODIFS];
using ArmyRow = INITIAL_ARMY_GROUP[INITIAL_ARMY_GROUPS];

// The tables with a guard row on either side; every value starts at a mark a write would change.
class HeroSkillsReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The weight tables are plain bytes and can be filled in one go. The expected weights (30,
        // 44, 7 and 255) differ from 0xEE, so an unwritten cell stands out.
        std::memset(&primary, 0xEE, sizeof primary);
        std::memset(&secondary, 0xEE, sizeof secondary);
        // The guard rows are arrays and cannot be copied into a list, so the loop goes over
        // pointers to them.
        for (auto* row : {&ultimate.before, &ultimate.after})
            for (ULTART_MODIF& m : *row) m = kMarkBonus;
        for (auto& row : ultimate.rows)
            for (ULTART_MODIF& m : row) m = kMarkBonus;
        for (auto* row : {&army.before, &army.after})
            for (INITIAL_ARMY_GROUP& g : *row) g = kMarkGroup;
        for (auto& row : army.rows)
            for (INITIAL_ARMY_GROUP& g : row) g = kMarkGroup;
    }
    // Only the inner rows are passed on, so the reader knows nothing of the guards and the global
    // tables are not touched.
    bool Run(const char* fixture) {
        xmlHeroSkillsReader reader(HeroSkillsTables{primary.rows, secondary.rows, ultimate.rows, army.rows});
        return reader.run(iWideString(FixturePath(fixture)));
    }
    // Catches an index that runs off the table: a row number equal to HERO_TYPE_COUNT would land
    // in the guard after the rows and change its mark.
    void ExpectGuardsUntouched() {
        for (int i = 0; i < PRSKILL_COUNT; ++i) EXPECT_EQ(primary.before[i], 0xEE) << i;
        for (int i = 0; i < PRSKILL_COUNT; ++i) EXPECT_EQ(primary.after[i], 0xEE) << i;
        for (int i = 0; i < SECSK_COUNT; ++i) EXPECT_EQ(secondary.after[i], 0xEE) << i;
        for (const ULTART_MODIF& m : ultimate.before) EXPECT_EQ(m, kMarkBonus);
        for (const ULTART_MODIF& m : ultimate.after) EXPECT_EQ(m, kMarkBonus);
        for (const INITIAL_ARMY_GROUP& g : army.before) EXPECT_EQ(g, kMarkGroup);
        for (const INITIAL_ARMY_GROUP& g : army.after) EXPECT_EQ(g, kMarkGroup);
    }

    // No bonus or army group expected in these tests contains -7, so equality with a mark means
    // the slot was never written.
    static constexpr ULTART_MODIF kMarkBonus{-7, -7};
    static constexpr INITIAL_ARMY_GROUP kMarkGroup{-7, -7, -7};
    Guarded<PrimaryRow, HERO_TYPE_COUNT> primary;
    Guarded<SecondaryRow, HERO_TYPE_COUNT> secondary;
    Guarded<UltimateRow, HERO_TYPE_COUNT> ultimate;
    Guarded<ArmyRow, HERO_TYPE_COUNT> army;
};

TEST_F(HeroSkillsReaderTest, WeightsKeepTheirLowEightBits) {
    LogCapture log;
    ASSERT_TRUE(Run("hero_skills/hero_skills.xml"));
    EXPECT_EQ(primary.rows[HERO_TYPE_KNIGHT][PRSKILL_ATTACK], 30);
    // A byte cannot hold 300, and what stays is 300 - 256 = 44. The value is cut without being
    // refused.
    EXPECT_EQ(primary.rows[HERO_TYPE_KNIGHT][PRSKILL_POWER], 44) << "300 modulo 256";
    EXPECT_EQ(primary.rows[HERO_TYPE_KNIGHT][PRSKILL_DEFENCE], 0xEE) << "not named, not touched";
    EXPECT_EQ(secondary.rows[HERO_TYPE_KNIGHT][SECSK_WISDOM], 7);
    EXPECT_EQ(secondary.rows[HERO_TYPE_KNIGHT][SECSK_ARMORER], 255);
    ExpectGuardsUntouched();
}

TEST_F(HeroSkillsReaderTest, UltimateBonusesFillTheRowFromTheFront) {
    LogCapture log;
    ASSERT_TRUE(Run("hero_skills/hero_skills.xml"));
    EXPECT_EQ(ultimate.rows[HERO_TYPE_KNIGHT][0], (ULTART_MODIF{FSK_ATTACK, 2}));
    EXPECT_EQ(ultimate.rows[HERO_TYPE_KNIGHT][1], (ULTART_MODIF{FSK_DEFENCE, 2}));
    for (int i = 2; i < ULTART_MAX_MODIFS; ++i) EXPECT_EQ(ultimate.rows[HERO_TYPE_KNIGHT][i], kMarkBonus) << i;
    // A type without bonuses keeps its row.
    for (const ULTART_MODIF& m : ultimate.rows[HERO_TYPE_BARBARIAN]) EXPECT_EQ(m, kMarkBonus);
    // The eighth bonus has no place: it is skipped and nothing beyond the row changes.
    EXPECT_EQ(ultimate.rows[HERO_TYPE_WIZARD][0], (ULTART_MODIF{FSK_POWER, 1}));
    // Index 6 is the last of the seven places, so the seventh bonus is still stored and the eighth
    // is the first one refused.
    EXPECT_EQ(ultimate.rows[HERO_TYPE_WIZARD][6], (ULTART_MODIF{FSK_WISDOM, 7}));
    for (const ULTART_MODIF& m : ultimate.rows[HERO_TYPE_WARLOCK]) EXPECT_EQ(m, kMarkBonus);
    EXPECT_EQ(Warnings(log, kGroup).front(),
              "HeroSkills.WIZARD.UltArtMod.SORCERY: the ultimate artifact gives at most 7 bonuses, skipped");
    ExpectGuardsUntouched();
}

TEST_F(HeroSkillsReaderTest, ArmyGroupsTakeTheirCreatureAndCounts) {
    LogCapture log;
    ASSERT_TRUE(Run("hero_skills/hero_skills.xml"));
    EXPECT_EQ(army.rows[HERO_TYPE_KNIGHT][0], (INITIAL_ARMY_GROUP{CREAT_PEASANT, 10, 20}));
    EXPECT_EQ(army.rows[HERO_TYPE_KNIGHT][1], (INITIAL_ARMY_GROUP{CREAT_ARCHER, 2, 4}));
    // The refused group leaves slot 0 at its mark and the next group is still in slot 1; the slots
    // do not close up.
    EXPECT_EQ(army.rows[HERO_TYPE_WIZARD][0], kMarkGroup) << "creature 200 does not exist";
    EXPECT_EQ(army.rows[HERO_TYPE_WIZARD][1], (INITIAL_ARMY_GROUP{CREAT_PALADIN, 3, 5}))
        << "a number in place of a name";
    EXPECT_EQ(army.rows[HERO_TYPE_WARLOCK][0], kMarkGroup) << "a group outside InitialArmy is no group";
    ExpectGuardsUntouched();
}

TEST_F(HeroSkillsReaderTest, OnlyExactNamesFormKnownPaths) {
    LogCapture log;
    ASSERT_TRUE(Run("hero_skills/hero_skills.xml"));
    EXPECT_EQ(primary.rows[HERO_TYPE_KNIGHT][PRSKILL_ATTACK], 30) << "the lower-case knight is another element";
    EXPECT_EQ(primary.rows[HERO_TYPE_BARBARIAN][PRSKILL_ATTACK], 0xEE);
    // The full list is compared, so an extra or reordered warning fails too. The number 200 warns
    // twice, first as not being a name and then as out of range, while 5 warns once because the
    // number is accepted.
    EXPECT_EQ(
        Warnings(log, kGroup),
        (std::vector<std::string>{
            "HeroSkills.WIZARD.UltArtMod.SORCERY: the ultimate artifact gives at most 7 bonuses, skipped",
            NotANameWarning("200"), "value out of range: 200 (200 not in 0..136), skipped", NotANameWarning("5")}))
        << log.Dump();
}

TEST_F(HeroSkillsReaderTest, TheBonusCountIsResetOnlyByABonusList) {
    LogCapture log;
    ASSERT_TRUE(Run("hero_skills/split.xml"));
    // The second list of the knight starts again at the front.
    EXPECT_EQ(ultimate.rows[HERO_TYPE_KNIGHT][0], (ULTART_MODIF{FSK_LUCK, 3}));
    EXPECT_EQ(ultimate.rows[HERO_TYPE_KNIGHT][1], (ULTART_MODIF{FSK_DEFENCE, 1}));
    EXPECT_EQ(ultimate.rows[HERO_TYPE_KNIGHT][2], kMarkBonus);
}

TEST_F(HeroSkillsReaderTest, LoadFunctionFillsTheGameTables) {
    // The load function writes to global tables, so earlier contents would distort the summary
    // counts below.
    ResetHeroDescriptors();
    {
        LogCapture log;
        EXPECT_FALSE(xmlHeroSkillsLoadFromFile(iWideString(FixturePath("hero_skills/broken.xml"))));
        EXPECT_EQ(log.Records().back().message, "...failed");
        EXPECT_EQ(log.Records().back().group, kGroup);
    }
    // Zero counts show that the failed load left nothing in the tables that the summary counts.
    EXPECT_EQ(HeroSkillsSummary().toUTF().Std(),
              "hero skills: 0 hero types weighted, 0 ultimate bonuses, 0 army groups");
    LogCapture log;
    EXPECT_TRUE(xmlHeroSkillsLoadFromFile(iWideString(FixturePath("hero_skills/hero_skills.xml"))));
    EXPECT_EQ(HERO_PRIM_SKILL[HERO_TYPE_KNIGHT][PRSKILL_POWER], 44);
    EXPECT_EQ(INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][1].type, CREAT_ARCHER);
    // The knight is the one type with weights. Bonuses are 2 for the knight plus 7 for the wizard,
    // and groups are 2 plus 1; the refused bonus and the refused creature are not counted.
    EXPECT_EQ(HeroSkillsSummary().toUTF().Std(),
              "hero skills: 1 hero types weighted, 9 ultimate bonuses, 3 army groups");
    // Clears the global tables again so that later tests do not see the fixture's values.
    ResetHeroDescriptors();
}

}  // namespace
