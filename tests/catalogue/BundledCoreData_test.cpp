// Integration test of the bundled data files of the descriptor tables: they load
// through the game's own readers without a single warning and fill every row.
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/InitResReader.h"
#include "catalogue/MoveCostReader.h"
#include "catalogue/SecSkillsReader.h"
#include "catalogue/ShipsReader.h"
#include "catalogue/SndMapReader.h"
#include "catalogue/SpellsReader.h"
#include "core/EnumNames.h"

namespace {

using reader_tests::Names;
using reader_tests::PreloadRecorder;
using testing_support::BundledPath;
using testing_support::LogCapture;
using V = std::vector<std::string>;

// Each test starts from a fresh load of the seven files. The log and the preload recorder are
// members, so they exist before SetUp runs and see the whole loading, not just the test body.
class BundledCoreData : public reader_tests::GlobalTablesTest {
protected:
    void SetUp() override {
        // An override replaces the base version, so the base set-up has to be called by hand, and
        // before any reader writes to the tables.
        reader_tests::GlobalTablesTest::SetUp();
        // Pairs a file name with the load function for it. The name serves twice: "spells" becomes
        // the path xml/spells.xml and also labels the failure message.
        struct File {
            const char* name;
            bool (*load)(const iWideString&);
        };
        const File files[] = {
            {"spells", xmlSpellsLoadFromFile},
            {"creatures", xmlCreaturesLoadFromFile},
            {"initial_resources", xmlInitResLoadFromFile},
            {"move_cost", xmlMoveCostLoadFromFile},
            {"secskills", xmlSecSkillsLoadFromFile},
            {"ships", xmlShipsLoadFromFile},
            {"soundmap", xmlSndMapLoadFromFile},
        };
        // A failed assertion leaves SetUp at the first file that does not load, and GoogleTest
        // then skips the test body, so no test compares rows of half-loaded tables.
        for (const File& f : files)
            ASSERT_TRUE(f.load(iWideString(BundledPath(std::string("xml/") + f.name + ".xml")))) << f.name;
    }

    LogCapture log;
    PreloadRecorder preloads;
};

TEST_F(BundledCoreData, LoadsWithoutWarningsAndFillsEveryRow) {
    // The captured log is printed on failure, because the bare count would not tell which reader
    // complained.
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    EXPECT_EQ(SpellsSummary().toUTF().Std(), "spells: 46 of 46 rows");
    EXPECT_EQ(CreaturesSummary().toUTF().Std(), "creatures: 137 of 137 rows");
    EXPECT_EQ(InitResSummary().toUTF().Std(), "initial resources: 10 of 10 sets");
    EXPECT_EQ(MoveCostSummary().toUTF().Std(), "move costs: 13 of 13 surfaces");
    EXPECT_EQ(SecSkillsSummary().toUTF().Std(), "secondary skills: 22 of 22 rows");
    EXPECT_EQ(ShipsSummary().toUTF().Std(), "ships: 2 of 2 rows");
    EXPECT_EQ(SndMapSummary().toUTF().Std(), "sound map: 52 sounds for 13 surfaces, 3 battle tracks");
}

TEST_F(BundledCoreData, EveryRowIsUsable) {
    for (int s = 0; s < MSP_COUNT; ++s) {
        // Adds the spell's id to each failure in this round of the loop, since the checks
        // themselves only show numbers.
        SCOPED_TRACE(MAGIC_SPELL_ID[s].toUTF().Std());
        const SPELL_DESCRIPTOR& row = SPELL_DESCRIPTORS[s];
        EXPECT_FALSE(row.sounds.empty()) << "the integrity check reports spells without a sound";
        EXPECT_GE(row.level, 0);
        // Spell levels are stored from 0, so the five levels are 0 to 4; the creature levels
        // further down run from 1 to 6.
        EXPECT_LT(row.level, 5);
        EXPECT_GE(row.spellClass, 0);
        EXPECT_LT(row.spellClass, SPC_COUNT);
        EXPECT_GT(row.cost, 0);
    }
    for (int c = 0; c < CREAT_COUNT; ++c) {
        SCOPED_TRACE(CREAT_ID[c].toUTF().Std());
        const CREAT_DESCRIPTOR& row = CREAT_DESC[c];
        EXPECT_FALSE(row.sprite.Empty());
        EXPECT_FALSE(row.sounds.walk.empty());
        EXPECT_GT(row.hp, 0);
        EXPECT_GE(row.level, 1);
        EXPECT_LE(row.level, 6);
        // Equal values are allowed, for creatures whose damage does not vary.
        EXPECT_LE(row.mindamage, row.maxdamage);
        EXPECT_GT(row.buycost[MINERAL_GOLD], 0);
        // Comparing the two conditions checks both directions at once: a row with shots but ammo
        // type -1 fails, and so does a row with a missile but no shots.
        EXPECT_EQ(row.shots > 0, row.ammo.type != -1) << "shooters and only shooters have a missile";
    }
    for (int s = 0; s < SURF_COUNT; ++s) {
        EXPECT_GT(SURF_MOVE_COST[s], 0) << s;
        EXPECT_FALSE(SURF_MUSIC[s].empty()) << s;
        EXPECT_FALSE(HERO_MOV_SOUNDS[s].empty()) << s;
    }
    // One preload per step sound of a creature walk and of the surfaces.
    EXPECT_EQ(preloads.Names().size(), 137u + 13u + 13u);
}

// Compares chosen rows with exact values, which catches a value that lands in the wrong field or
// row although the file loads without a warning. A deliberate change to one of these values in the
// bundled data has to be repeated here.
TEST_F(BundledCoreData, PinnedRows) {
    const SPELL_DESCRIPTOR& arrow = SPELL_DESCRIPTORS[MSP_MAGICARROW];
    EXPECT_EQ(arrow.type, SPT_COMBAT);
    EXPECT_EQ(arrow.level, 0);
    EXPECT_EQ(arrow.school, MSCH_AIR);
    EXPECT_EQ(arrow.spellClass, SPC_DAMAGE);
    EXPECT_EQ(arrow.cost, 5);
    EXPECT_EQ(arrow.disposition, SPD_NEGATIVE);
    EXPECT_EQ(arrow.animType, SAT_HERO_THROWS);
    EXPECT_EQ(arrow.sprite.toUTF().Std(), "spellanim_magicarrow");
    EXPECT_EQ(Names(arrow.sounds), V{"spell_magicarrow"});
    EXPECT_EQ(arrow.levels[MSL_NONE].param1, 8);
    EXPECT_EQ(arrow.levels[MSL_EXPERT].param1, 20);
    // The target type is a bit mask; 0x7E has bits 1 to 6 set and bit 0 clear.
    EXPECT_EQ(arrow.levels[MSL_EXPERT].targetType, 0x7Eu);
    EXPECT_EQ(arrow.levels[MSL_EXPERT].targetMode, STM_CREAT_GROUP);
    const SPELL_DESCRIPTOR& antimagic = SPELL_DESCRIPTORS[MSP_ANTIMAGIC];
    EXPECT_EQ(antimagic.levels[MSL_NONE].param1, 7);
    EXPECT_EQ(antimagic.levels[MSL_EXPERT].param1, 31);
    // For this spell the first parameter holds a skill number, whereas for the magic arrow above
    // it holds an amount such as 8 or 20.
    EXPECT_EQ(SPELL_DESCRIPTORS[MSP_HASTE].levels[MSL_NONE].param1, FSK_SPEED);

    const CREAT_DESCRIPTOR& peasant = CREAT_DESC[CREAT_PEASANT];
    EXPECT_EQ(peasant.level, 1);
    EXPECT_EQ(peasant.nation, NATION_HIGHMEN);
    EXPECT_EQ(peasant.hp, 4);
    EXPECT_EQ(peasant.growth, 16);
    EXPECT_EQ(peasant.powerindex, 67);
    EXPECT_EQ(peasant.buycost[MINERAL_GOLD], 40);
    EXPECT_EQ(peasant.upgradecost[MINERAL_GOLD], 25);
    // -1 means no missile; the archer below shows the other case, with 12 shots and a missile
    // type.
    EXPECT_EQ(peasant.ammo.type, -1);
    EXPECT_EQ(Names(peasant.sounds.walk), V{"creat_peasant_walk"});
    const CREAT_DESCRIPTOR& archer = CREAT_DESC[CREAT_ARCHER];
    EXPECT_EQ(archer.shots, 12);
    EXPECT_EQ(archer.ammo.type, AMMO_THROW);
    EXPECT_EQ(archer.ammo.sprite.toUTF().Std(), "missile_arrow");
    EXPECT_EQ(archer.ammo.offset4x, iPoint(24, -64));
    const CREAT_DESCRIPTOR& gorynych = CREAT_DESC[CREAT_GORYNYCH];
    EXPECT_EQ(gorynych.size, 2);
    EXPECT_EQ(gorynych.transtype, TRANS_FLY);
    EXPECT_EQ(gorynych.hp, 240);
    // The perks are compared as a whole mask, so an extra perk fails as well as a missing one. The
    // cast makes both sides unsigned for the comparison.
    EXPECT_EQ(gorynych.perks,
              static_cast<uint32_t>(CPERK_TWOHEXATTACK | CPERK_ADJACENTATTACK | CPERK_FIREMAGICIMM | CPERK_FEAR));
    EXPECT_EQ(gorynych.buycost[MINERAL_SULFUR], 1);

    // The costs stand in the order of the surface enum. If a surface is added to the enum, the
    // array gets a trailing 0, which fails against a loaded cost above 0 until the new value is
    // entered here.
    const uint8_t costs[SURF_COUNT] = {6, 9, 6, 6, 11, 8, 8, 9, 10, 9, 5, 8, 10};
    for (int s = 0; s < SURF_COUNT; ++s) EXPECT_EQ(SURF_MOVE_COST[s], costs[s]) << SURF_TYPE_ID[s].toUTF().Std();

    EXPECT_EQ(INITIAL_RESOURCES[0][DIFF_EASY][MINERAL_GOLD], 20000);
    EXPECT_EQ(INITIAL_RESOURCES[0][DIFF_NORMAL][MINERAL_SULFUR], 5);
    EXPECT_EQ(SEKSKILL_DESC[SECSK_LUCK].levels[SSLVL_BASIC].furtSkill, FSK_LUCK);
    EXPECT_EQ(SEKSKILL_DESC[SECSK_ESTATES].levels[SSLVL_EXPERT].amount, 500);
    EXPECT_EQ(SHIP_TYPE_DESC[SHIP_SINGLE].id.toUTF().Std(), "ship1");
    EXPECT_EQ(SHIP_TYPE_DESC[SHIP_DOUBLE].id.toUTF().Std(), "ship2");
    EXPECT_EQ(SHIP_TYPE_DESC[SHIP_DOUBLE].cost[MINERAL_GOLD], 2500);
    EXPECT_EQ(SHIP_TYPE_DESC[SHIP_DOUBLE].cost[MINERAL_WOOD], 20);
    EXPECT_EQ(Names(HERO_MOV_SOUNDS[SURF_WATER]), V{"hero_sail"});
    // The outer parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas and pass too many arguments to the macro.
    EXPECT_EQ(Names(COMBAT_MUSIC), (V{"combat_1", "combat_2", "combat_3"}));
}

}  // namespace
