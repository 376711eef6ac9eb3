// The enum-name tables, the name lookup and the point parser.
#include <gtest/gtest.h>

#include <bit>
#include <cwctype>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"

namespace {

// Comparing std::wstring values lets gtest print both texts when a check fails. A plain wide
// literal converts to iWideString on the way in, which is why W is also called on the const
// wchar_t* fields of the case tables.
std::wstring W(const iWideString& s) {
    return s.ToStd();
}

std::wstring Lower(std::wstring s) {
    // towlower takes a wint_t, hence the cast in and the cast back to wchar_t.
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

std::wstring WithoutUnderscores(std::wstring s) {
    std::erase(s, L'_');
    return s;
}

// One row of the table list. The pointer alone carries no length, so rows holds the size measured
// from the array, while expectedRows is typed in by hand; comparing the two is what catches an
// added or dropped name.
struct TableRef {
    const char* name;
    const iWideString* table;
    size_t rows;
    size_t expectedRows;
};

// Has to be a macro: it turns the table's name into text for failure messages, and std::size needs
// the array itself, since it does not accept a pointer.
#define TABLE_REF(table, expected)                \
    TableRef {                                    \
#table, table, std::size(table), expected \
    }

// Every plain name table with the row count that files and saves depend on.
const std::vector<TableRef>& AllTables() {
    // A name table missing from this list escapes the generic checks below for row count, unique
    // names and lookup, so a new table belongs here together with its expected size.
    static const std::vector<TableRef> tables = {
        TABLE_REF(CREAT_ID, 137),
        TABLE_REF(CREAT_PERK_ID, 29),
        TABLE_REF(CREAT_BONUS_ID, 3),
        TABLE_REF(QUANT_ID, 8),
        TABLE_REF(TRANSTYPE_ID, 2),
        TABLE_REF(MOVE_ANIMTYPE_ID, 4),
        TABLE_REF(AMMO_TYPE_ID, 2),
        TABLE_REF(NATION_ID, 8),
        TABLE_REF(nation_abbrev, 8),
        TABLE_REF(SIDE_ID, 2),
        TABLE_REF(MAGIC_SPELL_ID, 46),
        TABLE_REF(magic_spell_name, 46),
        TABLE_REF(MAGIC_SCHOOL_ID, 4),
        TABLE_REF(MAGSCHOOL_ID, 4),
        TABLE_REF(MAGIC_SHOOL_LEVEL_ID, 4),
        TABLE_REF(MAGIC_SCHOOL_SKILL_ID, 4),
        TABLE_REF(SPELL_TYPE_ID, 2),
        TABLE_REF(SPELL_CLASS_ID, 14),
        TABLE_REF(SPELL_DISPOS_ID, 3),
        TABLE_REF(SPELL_TARGET_MODE_ID, 8),
        TABLE_REF(SPELL_ANIMATION_TYPE_ID, 5),
        TABLE_REF(ENCH_DURATION_ID, 3),
        TABLE_REF(HERO_TYPE_ID, 7),
        TABLE_REF(HERO_TYPE_NAME, 7),
        TABLE_REF(PRSKILL_ID, 4),
        TABLE_REF(prskills, 4),
        TABLE_REF(SECSKILL_ID, 22),
        TABLE_REF(secskills, 22),
        TABLE_REF(SECSKILL_LEVEL_ID, 3),
        TABLE_REF(FURTSKILL_ID, 48),
        TABLE_REF(ARTTYPE_ID, 10),
        TABLE_REF(ARTASSIGN_ID, 9),
        TABLE_REF(ARTCELL_ID, 14),
        TABLE_REF(CASTLE_TYPE_ID, 8),
        TABLE_REF(castlenames, 8),
        TABLE_REF(castles_abbrev, 8),
        TABLE_REF(ctlsize, 4),
        TABLE_REF(CTL_CONSTR_ID, 125),
        TABLE_REF(CASTLE_CNST_TYPE_ID, 18),
        TABLE_REF(VIS_CNST_ID, 20),
        TABLE_REF(OCNSTTYPE_ID, 2),
        TABLE_REF(SHIP_TYPE_ID, 2),
        TABLE_REF(SURF_TYPE_ID, 13),
        TABLE_REF(SURF_TYPE_ID_SMALL, 13),
        TABLE_REF(PATH_ELEMENT_TYPE_ID, 3),
        TABLE_REF(NEIGHBOUR_CONFIG_ID, 18),
        TABLE_REF(SPRITE_LEVEL_ID, 3),
        TABLE_REF(MAP_ITEM_TYPE_ID, 9),
        TABLE_REF(GUARD_DISPOS_ID, 3),
        TABLE_REF(GUARD_REW_BEH_ID, 3),
        TABLE_REF(CNST_REW_BEH_ID, 3),
        TABLE_REF(REWARD_ITEM_TYPE_ID, 12),
        TABLE_REF(REQ_ITEM_TYPE_ID, 13),
        TABLE_REF(MINERAL_ID, 7),
        TABLE_REF(minnames, 7),
        TABLE_REF(TEXT_ENTRY_TYPE_ID, 26),
        TABLE_REF(EVENT_FREQ_ID, 11),
        TABLE_REF(WEEK_AFFECT_ID, 5),
        TABLE_REF(MONTH_ID, 12),
        TABLE_REF(GAME_MODE_ID, 4),
        TABLE_REF(DIFF_ID, 5),
        TABLE_REF(VICTORY_CONDITION_ID, 9),
        TABLE_REF(LOSE_CONDITION_ID, 3),
        TABLE_REF(PLAYER_TYPE_ID, 5),
        TABLE_REF(PLAYER_TYPE_MASK_ID, 3),
        TABLE_REF(PLAYER_WORD_COLORS, 6),
        TABLE_REF(colors, 6),
        TABLE_REF(PLAYER_TEXT_COLORS, 6),
    };
    return tables;
}

#undef TABLE_REF

// ---- Table contents -------------------------------------------------------------------------

TEST(EnumNameTables, HaveTheirRowCounts) {
    // 68 name tables plus the target-mask pairs make up the whole vocabulary.
    EXPECT_EQ(AllTables().size() + 1, 69u);
    for (const TableRef& t : AllTables()) {
        EXPECT_EQ(t.rows, t.expectedRows) << t.name;
    }
    // This table is checked apart from the others because its rows pair a name with a mask instead
    // of being plain strings. Its 22 rows are 21 named masks and one closing sentinel.
    EXPECT_EQ(std::size(SPELL_TARGET_TYPE_MASK_ID), 22u);
}

TEST(EnumNameTables, NameEveryRowOnceWithNoEmptyName) {
    // Lookup by name returns the first equal row, so a repeated name would make its later row
    // unreachable. The set's insert reports false on such a repeat, and a fresh set per table lets
    // different tables share names such as WATER.
    for (const TableRef& t : AllTables()) {
        std::set<std::wstring> seen;
        for (size_t i = 0; i < t.rows; ++i) {
            EXPECT_FALSE(t.table[i].Empty()) << t.name << " row " << i;
            EXPECT_TRUE(seen.insert(W(t.table[i])).second) << t.name << " repeats row " << i;
        }
    }
}

// The round trip from row to name and back to row must return the same number, because a value
// written out as its name is only read back correctly if the lookup lands on the row it came from.
TEST(EnumNameTables, EveryRowIsFoundAtItsOwnPosition) {
    for (const TableRef& t : AllTables()) {
        for (size_t i = 0; i < t.rows; ++i) {
            EXPECT_EQ(FindStr(t.table, static_cast<unsigned>(t.rows), t.table[i]), static_cast<int>(i))
                << t.name << " row " << i;
        }
        // No row is empty, so an empty text names nothing.
        EXPECT_EQ(FindStr(t.table, static_cast<unsigned>(t.rows), iWideString()), -1) << t.name;
    }
}

TEST(EnumNameTables, NeighbourConfigurationsNameTheirNeighbourBits) {
    // The position of a name is the sum of its neighbour bits: NES is 8 + 1 + 2 = 11 and NESW is
    // 15. NS2 and WE2 at 16 and 17 stand outside that scheme, so the bit check below leaves them
    // out and only their spelling is compared.
    const std::wstring names[] = {L"0",  L"E",  L"S",   L"ES", L"W",   L"WE",  L"SW",   L"ESW", L"N",
                                  L"NE", L"NS", L"NES", L"NW", L"NEW", L"NSW", L"NESW", L"NS2", L"WE2"};
    ASSERT_EQ(std::size(names), static_cast<size_t>(NEIGHBOUR_CONFIG_COUNT));
    for (int i = 0; i < NEIGHBOUR_CONFIG_COUNT; ++i) EXPECT_EQ(W(NEIGHBOUR_CONFIG_ID[i]), names[i]) << i;
    // Bit 1 is the neighbour called E, 2 S, 4 W and 8 N.
    for (int i = 1; i < NEIGHBOUR_MASK_CONFIGS; ++i) {
        int bits = 0;
        for (const wchar_t c : W(NEIGHBOUR_CONFIG_ID[i])) {
            const size_t letter = std::wstring_view(L"ESWN").find(c);
            // The letter's place in ESWN is its bit number, so W at place 2 gives 4. An unknown
            // character sets 0x100, which is larger than any row number here and so makes the
            // comparison fail instead of passing unnoticed.
            bits |= letter == std::wstring_view::npos ? 0x100 : 1 << letter;
        }
        EXPECT_EQ(bits, i);
    }
}

// The scan FindStr stands for: the first of the first count rows equal to the text.
int Scan(const iWideString* table, unsigned count, const iWideString& text) {
    // Deliberately the plainest possible search, since its answer is taken as correct when FindStr
    // is compared with it.
    for (unsigned i = 0; i < count; ++i)
        if (table[i] == text) return static_cast<int>(i);
    return -1;
}

// Compares FindStr with the plain scan for every table, for several row counts and for texts that
// nearly match, so that a faster way of looking names up cannot change an answer.
TEST(EnumNameTables, IndexedLookupAnswersAsTheScan) {
    for (const TableRef& t : AllTables()) {
        const auto rows = static_cast<unsigned>(t.rows);
        // Three texts that belong to no row come first; each row then adds its exact name and four
        // variants of it: lower case, a trailing blank, the last character cut off, and the name
        // doubled.
        std::vector<iWideString> texts = {iWideString(), iWideString(L"NOSUCHNAME"), iWideString(L" ")};
        for (size_t i = 0; i < t.rows; ++i) {
            const std::wstring name = W(t.table[i]);
            texts.push_back(t.table[i]);
            // A variant may itself be a real name, since some tables are already in lower case.
            // The expected value therefore comes from the scan and is not assumed to be -1.
            texts.push_back(iWideString(Lower(name)));
            texts.push_back(iWideString(name + L" "));
            // A one-letter name such as G in ctlsize becomes the empty text here.
            texts.push_back(iWideString(name.substr(0, name.size() - 1)));
            texts.push_back(iWideString(name + name));
        }
        // Fewer rows than the table has: a name beyond them is not found.
        for (const unsigned count : {rows, rows - 1, rows / 2, 1u, 0u}) {
            for (const iWideString& text : texts) {
                SCOPED_TRACE(std::string(t.name) + " count " + std::to_string(count) + " text " + text.toUTF().Std());
                const int expected = Scan(t.table, count, text);
                // The three calls pass the same text as an iWideString, as a view and as a C
                // string, and all of them must give the scan's answer.
                EXPECT_EQ(FindStr(t.table, count, text), expected);
                EXPECT_EQ(FindStr(t.table, count, text.View()), expected);
                EXPECT_EQ(FindStr(t.table, count, text.CStr()), expected);
            }
        }
    }
}

TEST(EnumNameTables, AnyOtherArrayIsScannedFirstMatchFirst) {
    // B appears at rows 0 and 2 to show that the first match wins, and C sits in the last row so
    // that lowering the count from 4 to 3 hides it.
    const iWideString local[] = {L"B", L"A", L"B", L"C"};
    EXPECT_EQ(FindStr(local, 4, L"B"), 0);
    EXPECT_EQ(FindStr(local, 4, L"C"), 3);
    EXPECT_EQ(FindStr(local, 3, L"C"), -1);
    // A part of a table starting past its first row is not the table itself.
    EXPECT_EQ(FindStr(MINERAL_ID + 1, MINERAL_COUNT - 1, L"ORE"), 0);
    EXPECT_EQ(FindStr(MINERAL_ID + 1, MINERAL_COUNT - 1, L"GOLD"), -1);
    // With a count of zero there is no row to read, so a null table is accepted and the answer is
    // -1.
    EXPECT_EQ(FindStr(nullptr, 0, L"GOLD"), -1);
}

TEST(EnumNameTables, WritingAValueGivesItsName) {
    EXPECT_EQ(W(MINERAL_ID[MINERAL_SULFUR]), L"SULFUR");
    EXPECT_EQ(W(MINERAL_ID[6]), L"SULFUR");
    EXPECT_EQ(W(PLAYER_WORD_COLORS[PID_MAGENTA]), L"Magenta");
    EXPECT_EQ(W(PLAYER_WORD_COLORS[4]), L"Magenta");
}

// Each enumerator must land on the row whose name it carries; a value inserted or dropped
// in either list shifts everything after it.
TEST(EnumNameTables, EnumeratorsIndexTheirOwnNames) {
    // Pairs an enumerator with the table it indexes and the name expected in that row. The table
    // pointer has no bound, so only enumerators that have a row may be listed; a value such as -1
    // would read before the array.
    struct Case {
        const iWideString* table;
        int value;
        const wchar_t* name;
    };
    // Checking the last value of an enumeration covers the ones before it to a large degree,
    // because a value added or removed earlier in just one of the two lists moves the last pair
    // apart.
    const Case cases[] = {
        {CREAT_ID, CREAT_PEASANT, L"PEASANT"},
        {CREAT_ID, CREAT_VITYAZ, L"VITYAZ"},
        {CREAT_ID, CREAT_MILITIA, L"MILITIA"},
        {CREAT_ID, CREAT_BLACK_DRAGON, L"BLACK_DRAGON"},
        {CREAT_ID, CREAT_VOLOT, L"VOLOT"},
        {CREAT_ID, CREAT_ROGUE, L"ROGUE"},
        {CREAT_ID, CREAT_GORYNYCH, L"GORYNYCH"},
        {CREAT_BONUS_ID, CREAT_SPEED, L"CREAT_SPEED"},
        {QUANT_ID, QUANT_LEGION, L"QUANT_LEGION"},
        {TRANSTYPE_ID, TRANS_FLY, L"FLY"},
        {MOVE_ANIMTYPE_ID, MOVE_ANIM_18_STILLSTART, L"ANIM_18_STILLSTART"},
        {AMMO_TYPE_ID, AMMO_INPLACE, L"INPLACE"},
        {NATION_ID, NATION_VARIAGS, L"VARIAGS"},
        {MAGIC_SPELL_ID, MSP_MAGICARROW, L"MAGICARROW"},
        {MAGIC_SPELL_ID, MSP_ARMAGEDDON, L"ARMAGEDDON"},
        {MAGIC_SPELL_ID, MSP_SUMMONSPRITES, L"SUMMONSPRITES"},
        {MAGIC_SCHOOL_ID, MSCH_WATER, L"WATER"},
        {MAGIC_SHOOL_LEVEL_ID, MSL_EXPERT, L"EXPERT"},
        {SPELL_TYPE_ID, SPT_COMBAT, L"COMBAT"},
        {SPELL_CLASS_ID, SPC_VISION, L"VISION"},
        {SPELL_DISPOS_ID, SPD_NEGATIVE, L"NEGATIVE"},
        {SPELL_TARGET_MODE_ID, STM_ALL, L"ALL"},
        {SPELL_ANIMATION_TYPE_ID, SAT_RAY, L"RAY"},
        {ENCH_DURATION_ID, ENDUR_NEXTBATTLE, L"NEXTBATTLE"},
        {HERO_TYPE_ID, HERO_TYPE_VARIAG, L"VARIAG"},
        {PRSKILL_ID, PRSKILL_KNOWLEDGE, L"KNOWLEDGE"},
        {SECSKILL_ID, SECSK_ESTATES, L"ESTATES"},
        {SECSKILL_ID, SECSK_ARMORER, L"ARMORER"},
        {SECSKILL_LEVEL_ID, SSLVL_EXPERT, L"EXPERT"},
        {FURTSKILL_ID, FSK_ATTACK, L"ATTACK"},
        {FURTSKILL_ID, FSK_MAG_AIR, L"MAG_AIR"},
        {FURTSKILL_ID, FSK_MIN_GOLD, L"MIN_GOLD"},
        {FURTSKILL_ID, FSK_SEAFARING, L"SEAFARING"},
        {ARTTYPE_ID, ARTT_FASTCROSSBOW, L"FASTCROSSBOW"},
        {ARTASSIGN_ID, AAT_MISC, L"MISC"},
        {ARTCELL_ID, HAC_MISC4, L"MISC4"},
        {CASTLE_TYPE_ID, CTLT_KREMLIN, L"KREMLIN"},
        {CASTLE_TYPE_ID, CTLT_RANDOM, L"RANDOM"},
        {ctlsize, CTLSZ_G, L"G"},
        {CTL_CONSTR_ID, CTLCNST_DWEL_CITD_L1, L"DWEL_CITD_L1"},
        {CTL_CONSTR_ID, CTLCNST_COMMON_MGUILD1, L"COMMON_MGUILD1"},
        {CTL_CONSTR_ID, CTLCNST_SHOOTINGRANGE, L"SHOOTINGRANGE"},
        {CTL_CONSTR_ID, CTLCNST_COVEROFDARKNESS, L"COVEROFDARKNESS"},
        {CTL_CONSTR_ID, CTLCNST_DWEL_KREM_L6_UPG, L"DWEL_KREM_L6_UPG"},
        {CASTLE_CNST_TYPE_ID, CCNST_DWEL_UPG, L"DWEL_UPG"},
        {VIS_CNST_ID, VCNST_WARACADEMY, L"WARACADEMY"},
        {OCNSTTYPE_ID, OCNST_FURTSKILL, L"FURTSKILL"},
        {SHIP_TYPE_ID, SHIP_DOUBLE, L"DOUBLE"},
        {SURF_TYPE_ID, SURF_WATER, L"WATER"},
        {SURF_TYPE_ID, SURF_MUD, L"MUD"},
        {PATH_ELEMENT_TYPE_ID, PET_RIVER, L"RIVER"},
        {SPRITE_LEVEL_ID, SPL_OBJECT, L"OBJECT"},
        {MAP_ITEM_TYPE_ID, MAPITEM_SHIP, L"SHIP"},
        {GUARD_DISPOS_ID, GDISP_SAVAGE, L"SAVAGE"},
        {GUARD_REW_BEH_ID, GRB_DISABLE, L"DISABLE"},
        {CNST_REW_BEH_ID, CRB_DISAPPEAR, L"DISAPPEAR"},
        {REWARD_ITEM_TYPE_ID, RIT_TELEPORT, L"TELEPORT"},
        {REQ_ITEM_TYPE_ID, RQIT_LEVEL, L"LEVEL"},
        {MINERAL_ID, MINERAL_GOLD, L"GOLD"},
        {TEXT_ENTRY_TYPE_ID, TET_MEVENT_CAPTION, L"MEVENT_CAPTION"},
        {EVENT_FREQ_ID, EFREQ_1MONTH, L"1MONTH"},
        {WEEK_AFFECT_ID, WEEK_CREATDOUBLES, L"CreatDoubles"},
        {MONTH_ID, MONTH_DEC, L"MONTH_DEC"},
        {GAME_MODE_ID, GMODE_NETWORK, L"NETWORK"},
        {DIFF_ID, DIFF_IMPOSSIBLE, L"DIFF_IMPOSSIBLE"},
        {VICTORY_CONDITION_ID, VC_ULTIMATE_ART, L"ULTIMATE_ART"},
        {LOSE_CONDITION_ID, LC_LOSE_CASTLE, L"LOSE_CASTLE"},
        {PLAYER_TYPE_ID, PT_REMOTE, L"REMOTE"},
        {PLAYER_TYPE_MASK_ID, PTM_HUMAN_OR_COMPUTER, L"HUMAN_OR_COMPUTER"},
        {PLAYER_WORD_COLORS, PID_YELLOW, L"Yellow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(W(c.table[c.value]), c.name) << "value " << c.value;
    }
}

// These values mean no row or a special choice, so they must not collide with a real index. The
// random creatures start at 0xF00, which is 3840 and far above the 137 creature rows, and the
// lowest digit then carries the level, from 0xF01 to 0xF06. Code has to test for them before using
// them to index a name table.
TEST(EnumNameTables, ValuesWithoutANameLieOutsideEveryTable) {
    EXPECT_EQ(CREAT_UNKNOWN, -1);
    EXPECT_EQ(CREAT_RANDOM, 0xF00);
    EXPECT_EQ(CREAT_RANDOM_L1, 0xF01);
    EXPECT_EQ(CREAT_RANDOM_L6, 0xF06);
    EXPECT_GT(CREAT_RANDOM, CREAT_COUNT);
    EXPECT_EQ(MINERAL_UNKNOWN, -1);
    EXPECT_EQ(PID_NEUTRAL, -1);
    EXPECT_EQ(MSP_INVALID, -1);
    EXPECT_EQ(SECSK_NONE, -1);
    EXPECT_EQ(FSK_INVALID, -1);
    EXPECT_EQ(CTLCNST_INVALID, -1);
}

TEST(EnumNameTables, PerkMasksAreTheBitsOfThePerkRows) {
    const struct {
        CREAT_PERK perk;
        const wchar_t* name;
    } cases[] = {
        {CPERK_DOUBLESHOT, L"CPERK_DOUBLESHOT"},
        {CPERK_TWOHEXATTACK, L"CPERK_TWOHEXATTACK"},
        {CPERK_UNDEAD, L"CPERK_UNDEAD"},
        {CPERK_LIFELESS, L"CPERK_LIFELESS"},
        {CPERK_40PROCRESIST, L"CPERK_40PROCRESIST"},
        {CPERK_GHOST, L"CPERK_GHOST"},
        {CPERK_MISER, L"CPERK_MISER"},
        {CPERK_RETURN, L"CPERK_RETURN"},
    };
    for (const auto& c : cases) {
        // The single-bit check must stop the test before the lookup: countr_zero of 0 is 32, which
        // is past the 29 perk rows, and a mask of several bits would name only its lowest one.
        ASSERT_EQ(std::popcount(static_cast<uint32_t>(c.perk)), 1) << W(c.name);
        EXPECT_EQ(W(CREAT_PERK_ID[std::countr_zero(static_cast<uint32_t>(c.perk))]), c.name);
    }
    EXPECT_EQ(CPERK_NONE, 0u);
    // With 29 perks the last mask is 1 << 28, so the whole set still fits in 32 bits.
    EXPECT_EQ(CPERK_RETURN, 1u << (CPERK_COUNT - 1));
}

// ---- Arrangements ---------------------------------------------------------------------------

TEST(EnumNameTables, UpgradesOfBaseCreatureTAreRows42Plus2TAnd43Plus2T) {
    const struct {
        const wchar_t* base;
        const wchar_t* way0;
        const wchar_t* way1;
    } cases[] = {
        {L"PEASANT", L"MILITIA", L"CITIZEN"},
        {L"PALADIN", L"CRUSADER", L"HOLY_WARRIOR"},
        {L"GOBLIN", L"CONTAGIOUS_GOBLIN", L"GOBLIN_WARRIOR"},
        {L"YOUNG_MAGE", L"NEOPHYTE", L"MAGE_APPRENTICE"},
        {L"REDDRAGON", L"FIRE_DRAGON", L"BLACK_DRAGON"},
        {L"SPRITE", L"ELUSIVE_SPRITE", L"POISONOUS_SPRITE"},
        {L"PLAGUE", L"DEATH", L"FEAR"},
        {L"HUNTER", L"OLD_HUNTER", L"MATURE_HUNTER"},
        {L"VITYAZ", L"BOGATYR", L"VOLOT"},
    };
    for (const auto& c : cases) {
        const int t = FindStr(CREAT_ID, CREAT_COUNT, c.base);
        // A missing name gives -1, which the formula would turn into rows 40 and 41, so the test
        // stops here before comparing wrong rows.
        ASSERT_GE(t, 0) << W(c.base);
        // Beyond 41 the formula no longer means an upgrade, and from 47 on it leaves the table: 43
        // + 2 * 47 = 137, one past the last row.
        ASSERT_LE(t, 41) << W(c.base);
        EXPECT_EQ(W(CREAT_ID[42 + 2 * t]), c.way0);
        EXPECT_EQ(W(CREAT_ID[43 + 2 * t]), c.way1);
    }
    EXPECT_EQ(FindStr(CREAT_ID, CREAT_COUNT, L"PEASANT"), 0);
    EXPECT_EQ(FindStr(CREAT_ID, CREAT_COUNT, L"MILITIA"), 42);
    EXPECT_EQ(FindStr(CREAT_ID, CREAT_COUNT, L"CITIZEN"), 43);
    EXPECT_EQ(FindStr(CREAT_ID, CREAT_COUNT, L"VITYAZ"), 41);
    EXPECT_EQ(FindStr(CREAT_ID, CREAT_COUNT, L"BOGATYR"), 124);
    EXPECT_EQ(FindStr(CREAT_ID, CREAT_COUNT, L"VOLOT"), 125);
    // The first neutral creature follows the last upgrade: it has no upgrade rows.
    EXPECT_EQ(FindStr(CREAT_ID, CREAT_COUNT, L"ROGUE"), 126);
}

TEST(EnumNameTables, DwellingDIsUpgradedByConstruction83PlusD) {
    // The 42 dwellings fill rows 0 to 41 and their upgrades rows 83 to 124, the end of the table,
    // in the same order. Both blocks have to be changed together.
    for (int d = 0; d < 42; ++d) {
        EXPECT_EQ(W(CTL_CONSTR_ID[83 + d]), W(CTL_CONSTR_ID[d]) + L"_UPG") << "dwelling " << d;
    }
    // A dwelling's row is castle type * 6 + level - 1, so seven castle types with six levels each
    // make up the 42 rows.
    EXPECT_EQ(W(CTL_CONSTR_ID[2 * 6 + 0]), L"DWEL_TOWR_L1");  // castle type TOWER, level 1
    // The remaining checks pin the first and last rows of the groups between the two dwelling
    // blocks, so a name inserted or dropped inside a group shows up at its far end.
    EXPECT_EQ(W(CTL_CONSTR_ID[42]), L"COMMON_MGUILD1");
    EXPECT_EQ(W(CTL_CONSTR_ID[46]), L"COMMON_MGUILD5");
    EXPECT_EQ(W(CTL_CONSTR_ID[47]), L"COMMON_MNODE");
    EXPECT_EQ(W(CTL_CONSTR_ID[51]), L"COMMON_CITYHALL");
    EXPECT_EQ(W(CTL_CONSTR_ID[52]), L"COMMON_OREMINE");
    EXPECT_EQ(W(CTL_CONSTR_ID[57]), L"COMMON_SULFURMINE");
    EXPECT_EQ(W(CTL_CONSTR_ID[58]), L"COMMON_MOAT");
    EXPECT_EQ(W(CTL_CONSTR_ID[61]), L"COMMON_RTURRET");
    EXPECT_EQ(W(CTL_CONSTR_ID[62]), L"SHOOTINGRANGE");
    EXPECT_EQ(W(CTL_CONSTR_ID[82]), L"COVEROFDARKNESS");
}

TEST(EnumNameTables, NationNPlusOneHasTheAbbreviationOfCastleTypeN) {
    EXPECT_EQ(W(nation_abbrev[NATION_NEUTRAL]), L"neu");
    // Nations have a neutral entry in row 0, which shifts them by one against castle types. The
    // loop ends at 6 because nation 7 is the last one; castle type 7, the random castle, has no
    // nation to match.
    for (int n = 0; n <= 6; ++n) {
        EXPECT_EQ(W(nation_abbrev[n + 1]), W(castles_abbrev[n])) << "castle type " << n;
    }
    // Castle names, lower-case names and abbreviations run in one order.
    for (int t = 0; t < CTLT_COUNT; ++t) {
        EXPECT_EQ(W(castlenames[t]).substr(0, 3), W(castles_abbrev[t])) << "castle type " << t;
        // The random castle still shares its first three letters with its abbreviation, but its
        // lower-case name is randctl and not random, so it is checked on its own below.
        if (t != CTLT_RANDOM) {
            EXPECT_EQ(W(castlenames[t]), Lower(W(CASTLE_TYPE_ID[t]))) << "castle type " << t;
        }
    }
    EXPECT_EQ(W(castlenames[CTLT_RANDOM]), L"randctl");
}

// The image-name tables repeat the file names in another spelling; where they deviate, the
// deviation is part of picture file names and must stay.
TEST(EnumNameTables, ImageNameSpellingsFollowTheFileNames) {
    // Hero image names are the identifiers with only the first letter in upper case. The loop
    // leaves out the last type, whose identifier VARIAG pairs with the differently spelled
    // Varangian.
    for (int h = 0; h < HERO_TYPE_COUNT - 1; ++h) {
        std::wstring expected = Lower(W(HERO_TYPE_ID[h]));
        expected[0] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(expected[0])));
        EXPECT_EQ(W(HERO_TYPE_NAME[h]), expected) << "hero type " << h;
    }
    EXPECT_EQ(W(HERO_TYPE_ID[HERO_TYPE_VARIAG]), L"VARIAG");
    EXPECT_EQ(W(HERO_TYPE_NAME[HERO_TYPE_VARIAG]), L"Varangian");

    for (int p = 0; p < PRSKILL_COUNT; ++p) {
        // Power is the one primary skill whose image name is not simply its identifier in lower
        // case; its spelling is pinned after the loop.
        if (p == PRSKILL_POWER) continue;
        EXPECT_EQ(W(prskills[p]), Lower(W(PRSKILL_ID[p])));
    }
    EXPECT_EQ(W(PRSKILL_ID[PRSKILL_POWER]), L"POWER");
    EXPECT_EQ(W(prskills[PRSKILL_POWER]), L"spellpower");

    for (int c = 0; c < PID_COUNT; ++c) {
        // Magenta is skipped because its image name is purple.
        if (c == PID_MAGENTA) continue;
        EXPECT_EQ(W(colors[c]), Lower(W(PLAYER_WORD_COLORS[c])));
    }
    EXPECT_EQ(W(colors[PID_MAGENTA]), L"purple");

    for (int m = 0; m < MINERAL_COUNT; ++m) EXPECT_EQ(W(minnames[m]), Lower(W(MINERAL_ID[m])));
    // Both sides are lowered here, so the two surface tables may differ in letter case but not in
    // spelling.
    for (int s = 0; s < SURF_COUNT; ++s) EXPECT_EQ(Lower(W(SURF_TYPE_ID_SMALL[s])), Lower(W(SURF_TYPE_ID[s])));
    for (int s = 0; s < SECSK_COUNT; ++s) {
        // Underscores are removed from the image name only: it may separate words where the
        // identifier runs them together, while the letters must stay the same.
        EXPECT_EQ(WithoutUnderscores(W(secskills[s])), Lower(W(SECSKILL_ID[s]))) << "skill " << s;
    }
    // Spell names and magic school names exist in two tables each, and both copies must be changed
    // together, letter case included.
    for (int s = 0; s < MSP_COUNT; ++s) EXPECT_EQ(W(magic_spell_name[s]), W(MAGIC_SPELL_ID[s]));
    for (int s = 0; s < MSCH_COUNT; ++s) EXPECT_EQ(W(MAGSCHOOL_ID[s]), W(MAGIC_SCHOOL_ID[s]));
}

TEST(EnumNameTables, SpellTargetMasksCombineTheTargetBits) {
    EXPECT_EQ(STT_FRIENDLY, 0x01u);
    EXPECT_EQ(STT_ENEMY, 0x02u);
    EXPECT_EQ(STT_UNDEAD, 0x04u);
    EXPECT_EQ(STT_LIFELESS, 0x08u);
    EXPECT_EQ(STT_NORMAL, 0x10u);
    EXPECT_EQ(STT_TROOPS, 0x20u);
    EXPECT_EQ(STT_SHOOTERS, 0x40u);

    // The combined names are sums of the single bits above. FRUNDEADS is friendly 0x01 + undead
    // 0x04 + troops 0x20 + shooters 0x40 = 0x65, and ALLFRIENDLY is everything except the enemy
    // bit, 0x7F - 0x02 = 0x7D.
    const struct {
        const wchar_t* name;
        uint32_t mask;
    } expected[] = {
        {L"NONE", 0x00},       {L"FRIENDLY", 0x01},    {L"ENEMY", 0x02},       {L"UNDEAD", 0x04},
        {L"LIFELESS", 0x08},   {L"NORMAL", 0x10},      {L"TROOPS", 0x20},      {L"SHOOTERS", 0x40},
        {L"FRUNDEADS", 0x65},  {L"FRNUNDEADS", 0x79},  {L"ENNUNDEADS", 0x7A},  {L"ENNORMALS", 0x72},
        {L"ALLUNDEADS", 0x67}, {L"ALLNUNDEADS", 0x7B}, {L"ALLNORMALS", 0x73},  {L"FRNORMALS", 0x71},
        {L"FRTROOPS", 0x3D},   {L"FRSHOOTERS", 0x5D},  {L"ALLFRIENDLY", 0x7D}, {L"ALLENEMY", 0x7E},
        {L"ALL", 0x7F},
    };
    // The extra one is the sentinel row, which is checked separately below; the build stops if a
    // mask is added to the table size without a line in this list.
    static_assert(std::size(expected) + 1 == SPELL_TARGET_TYPE_MASK_ROWS);
    std::set<std::wstring> seen;
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(W(SPELL_TARGET_TYPE_MASK_ID[i].name), expected[i].name) << "row " << i;
        EXPECT_EQ(SPELL_TARGET_TYPE_MASK_ID[i].mask, expected[i].mask) << W(expected[i].name);
        EXPECT_TRUE(seen.insert(W(SPELL_TARGET_TYPE_MASK_ID[i].name)).second) << "row " << i;
    }
    // The closing row has an empty name and all 32 bits set, so its mask reads as -1 when taken as
    // a signed number. No named mask goes above 0x7F, so the value cannot be mistaken for a real
    // one.
    const SPELL_TARGET_TYPE_MASK_ENTRY& sentinel = SPELL_TARGET_TYPE_MASK_ID[SPELL_TARGET_TYPE_MASK_ROWS - 1];
    EXPECT_TRUE(sentinel.name.Empty());
    EXPECT_EQ(sentinel.mask, 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<int32_t>(sentinel.mask), -1);
}

TEST(EnumNameTables, PlayerColoursAndTheMissingText) {
    const uint8_t expected[PID_COUNT][3] = {
        {156, 4, 3}, {28, 126, 0}, {42, 56, 147}, {3, 144, 133}, {123, 8, 155}, {209, 166, 33},
    };
    // The neutral player has the number -1 and therefore no row in PLAYER_COLORS, which is why its
    // grey is a separate constant.
    for (int p = 0; p < PID_COUNT; ++p) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(PLAYER_COLORS[p][c], expected[p][c]) << "player " << p << " channel " << c;
    }
    for (int c = 0; c < 3; ++c) EXPECT_EQ(PLAYER_NEUTRAL_COLOR[c], 150);
    EXPECT_EQ(W(dummy), L"nullstr");
}

// ---- FindStr --------------------------------------------------------------------------------

TEST(EnumFindStr, MatchesExactlyWithinTheGivenCount) {
    EXPECT_EQ(FindStr(MINERAL_ID, 7, L"GEMS"), 4);
    EXPECT_EQ(FindStr(MINERAL_ID, 7, L"gems"), -1);   // case matters
    EXPECT_EQ(FindStr(MINERAL_ID, 7, L"GEMS "), -1);  // nothing is trimmed
    EXPECT_EQ(FindStr(MINERAL_ID, 7, L" GEMS"), -1);
    EXPECT_EQ(FindStr(MINERAL_ID, 7, L"GEM"), -1);  // a prefix is not a match
    EXPECT_EQ(FindStr(MINERAL_ID, 7, L"SULFUR"), 6);
    // Only the first count rows take part.
    EXPECT_EQ(FindStr(MINERAL_ID, 4, L"GEMS"), -1);
    // GEMS is row 4, so 5 is the smallest count that includes it; the count is a number of rows,
    // not the last index.
    EXPECT_EQ(FindStr(MINERAL_ID, 5, L"GEMS"), 4);
    EXPECT_EQ(FindStr(CREAT_ID, CREAT_COUNT, L"ARCHER"), 1);
    EXPECT_EQ(FindStr(CREAT_ID, CREAT_COUNT, L"ARCHERS"), -1);
}

TEST(EnumFindStr, CountZeroFindsNothing) {
    EXPECT_EQ(FindStr(MINERAL_ID, 0, L"GOLD"), -1);
    // Even the empty text finds nothing when no rows take part.
    EXPECT_EQ(FindStr(MINERAL_ID, 0, iWideString()), -1);
    EXPECT_EQ(FindStr(nullptr, 0, L"GOLD"), -1);
}

TEST(EnumFindStr, FirstEqualEntryWins) {
    const iWideString table[] = {L"A", L"B", L"A", L"B"};
    EXPECT_EQ(FindStr(table, 4, L"A"), 0);
    EXPECT_EQ(FindStr(table, 4, L"B"), 1);
    // The search begins at the third entry, and the result is 0 rather than 2 because rows are
    // counted from the pointer given.
    EXPECT_EQ(FindStr(table + 2, 2, L"A"), 0);
}

// ---- ParsePnt -------------------------------------------------------------------------------

TEST(EnumParsePnt, ReadsXCommaY) {
    // The cases fix how imperfect text is read: blanks before a number are skipped, anything after
    // a second comma is ignored, and a y that is missing or not a number becomes 0 while x is
    // kept. Without a comma the whole point is (0, 0), even for 56, and an empty x drops the y
    // too, so ,5 also gives (0, 0). The last case uses the limits of a signed 16-bit number.
    const struct {
        const wchar_t* text;
        iPoint expected;
    } cases[] = {
        {L"10,20", {10, 20}},
        {L"12,-7", {12, -7}},
        {L" 3, 4", {3, 4}},
        {L"5,6,7", {5, 6}},
        {L"-4,a", {-4, 0}},
        {L"7,", {7, 0}},
        {L"", {0, 0}},
        {L"56", {0, 0}},
        {L",5", {0, 0}},
        {L"a,b", {0, 0}},
        {L"0,0", {0, 0}},
        {L"+8,-0", {8, 0}},
        {L"32767,-32768", {32767, -32768}},
    };
    for (const auto& c : cases) {
        const iPoint p = ParsePnt(c.text);
        // The coordinates are compared one by one, so a failure shows which of the two is wrong,
        // next to the text it came from.
        EXPECT_EQ(p.x, c.expected.x) << W(c.text);
        EXPECT_EQ(p.y, c.expected.y) << W(c.text);
    }
}

}  // namespace
