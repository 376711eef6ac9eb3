/*
 * Checks the global descriptor tables that game-data files fill: their empty state at program
 * start, their row counts, and the return to that state through ResetDescriptorTables.
 * ExpectAllEmpty is the shared check, run once on untouched tables and once after a test has
 * written to them and reset them. The tables are shared by the whole executable, so a test that
 * writes to one has to reset it before it ends. The last test covers constant tables, which the
 * reset test does not write to.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "core/Descriptors.h"

namespace {

// Every row of every filled table as the program starts.
void ExpectAllEmpty() {
    // Differences are added up and checked once at the end, so a failure reports how many entries
    // are dirty but not which ones. A new table needs its own loop here, or a reset that forgets
    // it goes unnoticed.
    int dirty = 0;
    for (const auto& r : CREAT_DESC) dirty += !IsEmptyRow(r);
    for (const auto& r : SPELL_DESCRIPTORS) dirty += !IsEmptyRow(r);
    for (const auto& r : CTLCNSTS_DESC) dirty += !IsEmptyRow(r);
    for (const auto& row : CTL_CONST_SPRITES)
        for (const iWideString& name : row) dirty += !name.Empty();
    for (const auto& r : SHIP_TYPE_DESC) dirty += !r.id.Empty() || !r.cost.IsZero();
    for (const auto& r : SEKSKILL_DESC)
        for (const auto& l : r.levels) dirty += l.furtSkill != 0 || l.amount != 0;
    for (int h = 0; h < HERO_TYPE_COUNT; ++h) {
        for (uint8_t w : HERO_PRIM_SKILL[h]) dirty += w != 0;
        for (uint8_t w : HERO_SEC_SKILL[h]) dirty += w != 0;
        for (const auto& m : ULTART_STDMODIF[h]) dirty += m.skill != 0 || m.amount != 0;
        for (const auto& g : INITIAL_HERO_ARMY[h]) dirty += g.type != 0 || g.min != 0 || g.max != 0;
    }
    for (const auto& row : INITIAL_RESOURCES)
        for (const iMineralSet& set : row) dirty += !set.IsZero();
    for (uint8_t cost : SURF_MOVE_COST) dirty += cost != 0;
    // The four arrays decay to pointers here and lose their length, so the inner loop relies on
    // each having SURF_COUNT lists.
    for (const SoundList* table : {SURF_MUSIC, HERO_MOV_SOUNDS, SURF_AMBIENT_SOUNDS, COMBAT_MOVE_SOUNDS})
        for (int s = 0; s < SURF_COUNT; ++s) dirty += !table[s].empty();
    dirty += !COMBAT_MUSIC.empty();
    for (const auto& l : MAP_ITEM_AMBIENT) dirty += !l.empty();
    for (const auto& l : MAP_ITEMS_PICKUP) dirty += !l.empty();
    for (const auto& l : MINERAL_PICKUP) dirty += !l.empty();
    EXPECT_EQ(dirty, 0) << "entries that differ from the empty state";
}

// Nothing in this executable reads a game-data file, and every test that writes a
// table resets it, so the tables are as the program built them.
TEST(DescriptorTables, EmptyAtProgramStart) {
    ExpectAllEmpty();
    EXPECT_EQ(CREAT_DESC[0].ammo.type, 0) << "only the creatures file sets -1";
    EXPECT_EQ(SPELL_DESCRIPTORS[0].animType, 0) << "only the spells file sets -1";
    EXPECT_EQ(SPELL_DESCRIPTORS[0].offset4x, iPoint(0, 0));
}

// The sizes are written as plain numbers, not as the enumeration counts, so adding an enumerator
// that resizes a table fails here until the number is changed on purpose.
TEST(DescriptorTables, RowsPerEnumeration) {
    EXPECT_EQ(std::size(CREAT_DESC), 137u);
    EXPECT_EQ(std::size(SPELL_DESCRIPTORS), 46u);
    EXPECT_EQ(std::size(CTLCNSTS_DESC), 125u);
    EXPECT_EQ(std::size(CTL_CONST_SPRITES), 8u);
    EXPECT_EQ(std::size(CTL_CONST_SPRITES[0]), 125u);
    EXPECT_EQ(std::size(SHIP_TYPE_DESC), 2u);
    EXPECT_EQ(std::size(SEKSKILL_DESC), 22u);
    EXPECT_EQ(std::size(SEKSKILL_DESC[0].levels), 3u);
    EXPECT_EQ(std::size(SPELL_DESCRIPTORS[0].levels), 4u);
    EXPECT_EQ(std::size(CTLCNSTS_DESC[0].depends), 10u);
    EXPECT_EQ(std::size(HERO_PRIM_SKILL[0]), 4u);
    EXPECT_EQ(std::size(HERO_SEC_SKILL[0]), 22u);
    EXPECT_EQ(std::size(ULTART_STDMODIF[0]), 7u);
    EXPECT_EQ(std::size(INITIAL_HERO_ARMY[0]), 2u);
    EXPECT_EQ(std::size(INITIAL_RESOURCES), 2u);
    EXPECT_EQ(std::size(INITIAL_RESOURCES[0]), 5u);
    EXPECT_EQ(std::size(SURF_MOVE_COST), 13u);
    EXPECT_EQ(std::size(MAP_ITEM_AMBIENT), 9u);
    EXPECT_EQ(std::size(MAP_ITEMS_PICKUP), 9u);
    EXPECT_EQ(std::size(MINERAL_PICKUP), 7u);
    EXPECT_EQ(std::size(SURF_MUSIC), 13u);
}

TEST(DescriptorTables, ResetBringsBackTheEmptyRows) {
    // Many of these writes hit the last row or column, such as creature 136 of 137 or depends[9]
    // of 10, to catch a reset that stops early. Nothing between here and the reset may return
    // early, or later tests would see dirty tables.
    CREAT_DESC[136].hp = 5;
    CREAT_DESC[0].sounds.teleport_end.push(L"x");
    // The reset has to bring back 0, the program-start value, and not the -1 that loading a
    // creatures file sets.
    CREAT_DESC[4].ammo.type = -1;
    SPELL_DESCRIPTORS[45].levels[3].param2 = 9;
    SPELL_DESCRIPTORS[0].animType = -1;
    CTLCNSTS_DESC[124].depends[9] = {-1, 3};
    CTL_CONST_SPRITES[7][124] = L"x";
    SHIP_TYPE_DESC[1].cost[MINERAL_SULFUR] = 2;
    SEKSKILL_DESC[21].levels[2].amount = 1;
    HERO_PRIM_SKILL[6][3] = 1;
    HERO_SEC_SKILL[6][21] = 1;
    ULTART_STDMODIF[6][6].amount = 1;
    INITIAL_HERO_ARMY[6][1].max = 1;
    INITIAL_RESOURCES[1][4][MINERAL_SULFUR] = 1;
    SURF_MOVE_COST[12] = 1;
    SURF_MUSIC[12].push(L"x");
    HERO_MOV_SOUNDS[0].push(L"x");
    COMBAT_MOVE_SOUNDS[5].push(L"x");
    SURF_AMBIENT_SOUNDS[7].push(L"x");
    COMBAT_MUSIC.push(L"x");
    MAP_ITEM_AMBIENT[8].push(L"x");
    MAP_ITEMS_PICKUP[0].push(L"x");
    MINERAL_PICKUP[6].push(L"x");
    ResetDescriptorTables();
    ExpectAllEmpty();
}

TEST(DescriptorTables, ConstantTables) {
    EXPECT_EQ(std::vector<int32_t>(std::begin(ULTART_SPECFLAGS), std::end(ULTART_SPECFLAGS)),
              (std::vector<int32_t>{0, 0, 1, 2, 3, 4, 5}));
    // Several cells share one artifact kind: cells 3 and 4 both map to 4, and cells 10 to 13 all
    // map to 8.
    EXPECT_EQ(std::vector<int32_t>(std::begin(HERO_ART_CELL_ASSIGN), std::end(HERO_ART_CELL_ASSIGN)),
              (std::vector<int32_t>{0, 1, 2, 4, 4, 5, 5, 3, 6, 7, 8, 8, 8, 8}));
    EXPECT_EQ(HERO_ART_CELL_ASSIGN[HAC_LHAND], AAT_HANDS);
    EXPECT_EQ(HERO_ART_CELL_ASSIGN[HAC_RHAND], AAT_HANDS);
    EXPECT_EQ(HERO_ART_CELL_ASSIGN[HAC_MISC4], AAT_MISC);
    EXPECT_EQ(std::vector<int32_t>(std::begin(MAP_SIZ_SIZE), std::end(MAP_SIZ_SIZE)),
              (std::vector<int32_t>{32, 64, 128, 256}));
    // Each surface owns the bit of its own number, so surface 12 gives 1 << 12 = 0x1000, the value
    // expected for mud below.
    for (int s = 0; s < SURF_COUNT; ++s) EXPECT_EQ(SURF_TYPE_MASK[s], 1u << s) << s;
    EXPECT_EQ(SURF_TYPE_MASK[SURF_WATER], 1u);
    EXPECT_EQ(SURF_TYPE_MASK[SURF_MUD], 0x1000u);
}

}  // namespace
