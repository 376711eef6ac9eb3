/*
 * Defines the name tables that tie enumeration values to words, and the lookup that turns a word
 * back into its row. Each NAME_TABLE use checks the number of names at compile time, builds the
 * array and then registers a hash index for it in a shared list sorted by table address. FindStr
 * asks that list for an index and falls back to a plain scan when there is none or it covers too
 * few rows; both ways give the first matching row or -1. The list grows during static set-up and
 * is just read afterwards. Row order is part of the data: moving a name changes the value it
 * stands for.
 */
#include "core/EnumNames.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Where each name of one table first occurs: open addressing over a power-of-two
// number of slots, each holding a row + 1 (0 for an empty slot).
class NameIndex {
public:
    // Keeps a pointer to the names and copies none of them, so the table must outlive the index
    // and stay unchanged. Slots are 16 bits wide and hold row + 1, which limits a table to 65535
    // rows.
    NameIndex(const iWideString* table, unsigned rows) : m_table(table), m_rows(rows) {
        // A power of two lets & (slots - 1) stand in for a modulo. Having at least twice as many
        // slots as rows leaves half of them or more free, so each probe loop is sure to meet a
        // free slot and end. A table of 13 names gets 32 slots, because 8 and 16 are both below
        // 26.
        size_t slots = 8;
        while (slots < 2 * static_cast<size_t>(rows)) slots *= 2;
        m_slots.assign(slots, 0);
        // Ascending order matters: when a name repeats, the lower row is already stored by the
        // time the later one arrives.
        for (unsigned row = 0; row < rows; ++row) {
            const std::wstring_view name = table[row].View();
            // Linear probing: start at the hashed slot and step on by one, wrapping from the last
            // slot to 0. With 8 slots, a name that hashes to slot 7 and finds another name there
            // tries slot 0 next.
            size_t at = Hash(name) & (slots - 1);
            for (; m_slots[at] != 0; at = (at + 1) & (slots - 1))
                if (table[m_slots[at] - 1].View() == name) break;  // a repeated name keeps its first row
            // The loop stops either at a free slot or at one holding the same name, and just the
            // free one may be written.
            if (m_slots[at] == 0) m_slots[at] = static_cast<uint16_t>(row + 1);
        }
    }
    // FindStr compares its count with this, because the index knows nothing about rows beyond it.
    unsigned Rows() const { return m_rows; }

    // Walks the same probe path as the constructor. Names are not removed once stored, so reaching
    // a free slot proves that the text is absent.
    int Find(std::wstring_view text) const {
        const size_t mask = m_slots.size() - 1;
        for (size_t at = Hash(text) & mask; m_slots[at] != 0; at = (at + 1) & mask) {
            // A stored 1 means row 0. The text itself is still compared, because different names
            // can share a slot or lie on the same probe path.
            const int row = m_slots[at] - 1;
            if (m_table[row].View() == text) return row;
        }
        return -1;
    }

private:
    // 32-bit FNV-1a taken over whole characters instead of bytes; the unsigned multiplication
    // wraps by design. The constructor and Find must use the same function, or stored names could
    // no longer be found.
    static size_t Hash(std::wstring_view text) {
        uint32_t h = 2166136261u;
        for (wchar_t c : text) h = (h ^ static_cast<uint32_t>(c)) * 16777619u;
        // Multiplication carries upwards only, so the low bits know little of the high ones.
        // Folding the high bits down helps because the callers' mask keeps just the low bits, five
        // of them for 32 slots.
        return h ^ (h >> 15);
    }

    // Not owned; it points at the first name of the table.
    const iWideString* m_table;
    unsigned m_rows;
    // Has at least 8 entries even for a table without rows, so the mask taken from its size in
    // Find is valid. The size stays as the constructor set it.
    std::vector<uint16_t> m_slots;
};

// The indexes of the tables below, ordered by the tables' addresses. Each table
// registers itself right after it is built, so a lookup made before that (another file's
// static set-up) finds no index and scans instead.
std::vector<std::pair<const iWideString*, std::unique_ptr<NameIndex>>>& Indexes() {
    // Being local to the function, the list is built on the first call, whichever static set-up
    // gets here first. The unique_ptr keeps each NameIndex at a fixed address while insertions
    // shift or reallocate the entries.
    static std::vector<std::pair<const iWideString*, std::unique_ptr<NameIndex>>> indexes;
    return indexes;
}

// Finds the index by the address of the table, not by its contents. Just the exact start of a
// registered table matches: CREAT_ID has an index, while CREAT_ID + 42 gives null and is scanned
// by FindStr.
const NameIndex* IndexOf(const iWideString* table) {
    const auto& indexes = Indexes();
    const auto at = std::lower_bound(indexes.begin(), indexes.end(), table,
                                     [](const auto& entry, const iWideString* t) { return entry.first < t; });
    // The search yields the first entry whose address is not below the wanted one. That may be the
    // end of the list or the entry of a different table, so both are ruled out before the index is
    // used.
    return at != indexes.end() && at->first == table ? at->second.get() : nullptr;
}

// Holds no data; its constructor is its whole purpose. A static object of this type placed behind
// a table performs the registration during static set-up.
struct IndexedTable {
    IndexedTable(const iWideString* table, unsigned rows) {
        auto& indexes = Indexes();
        // Inserting at this position keeps the list sorted by address, which the binary search in
        // IndexOf depends on. The order in which tables are registered therefore does not matter.
        const auto at = std::lower_bound(indexes.begin(), indexes.end(), table,
                                         [](const auto& entry, const iWideString* t) { return entry.first < t; });
        // Building the index reads the names, so the table must already be constructed. That holds
        // because static objects of one source file are initialised in the order of their
        // definitions, and NAME_TABLE puts this object after the array.
        indexes.emplace(at, table, std::make_unique<NameIndex>(table, rows));
    }
};

}  // namespace

// A short initializer would pad an array silently with empty names; the assertion makes a
// table that misses or adds a name fail the build instead. Every table is indexed for
// FindStr once it is built.
#define NAME_TABLE(table, count, ...)                                                                      \
    static_assert(std::initializer_list<const wchar_t*>{__VA_ARGS__}.size() == static_cast<size_t>(count), \
                  #table " must name every value of its enumeration");                                     \
    const iWideString table[(count)] = {__VA_ARGS__};                                                      \
    static const IndexedTable table##_indexed(table, static_cast<unsigned>(count))

// The tables are laid out by hand, in rows that follow their enumerations.
// clang-format off
// ---- Creatures and armies

NAME_TABLE(CREAT_ID, CREAT_COUNT,
    // Base creatures, six per castle type in CTL_TYPE order.
    L"PEASANT", L"ARCHER", L"PIKEMAN", L"MONK", L"CAVALRY", L"PALADIN",
    L"GOBLIN", L"ORC", L"WARG_RIDER", L"OGRE", L"TROLL", L"CYCLOP",
    L"YOUNG_MAGE", L"WHITE_WOLF", L"LIVING_ARMOR", L"PEGASUS", L"MAGE", L"THOR",
    L"CENTAUR", L"GARGOYLE", L"GRIFFIN", L"MINOTAUR", L"HYDRA", L"REDDRAGON",
    L"SPRITE", L"DWARF", L"ELF", L"DRUID", L"UNICORN", L"FIREBIRD",
    L"SKELETON", L"ZOMBIE", L"LICH", L"VAMPIRE", L"BLACK_KNIGHT", L"PLAGUE",
    L"HUNTER", L"BLACKSMITH", L"MERCENARY", L"WITCH", L"VOLCHV", L"VITYAZ",
    // Upgrades: base creature t has CREAT_ID rows 42 + 2t and 43 + 2t.
    L"MILITIA", L"CITIZEN", L"CROSSBOWMAN", L"SHARPSHOOTER", L"HEAVY_PIKEMAN", L"HALBERDIER",
    L"EXORCIST", L"BISHOP", L"HEAVY_CAVALRY", L"KNIGHT", L"CRUSADER", L"HOLY_WARRIOR",
    L"CONTAGIOUS_GOBLIN", L"GOBLIN_WARRIOR", L"ORC_CHIEF", L"ORC_WARRIOR", L"WILD_WARG", L"WARG_WARRIOR",
    L"OGRE_CHIEF", L"OGRE_SHAMAN", L"BALLISTA_TROLL", L"TROLL_SHAMAN", L"ANCIENT_CYCLOPS", L"DIRE_CYCLOPS",
    L"NEOPHYTE", L"MAGE_APPRENTICE", L"RED_WOLF", L"TWO_HEADED_WOLF", L"STEEL_GUARD", L"WAR_MACHINE",
    L"ROYAL_PEGASUS", L"BLINDING_PEGASUS", L"AIR_MAGE", L"PROPHET", L"LEGEND", L"DEMIGOD",
    L"CENTAUR_RANGER", L"CENTAUR_LORD", L"OBSIDIAN_GARGOYLE", L"STONE_GARGOYLE", L"SNAKE_GRIFFIN", L"ROYAL_GRIFFIN",
    L"MINOTAUR_REAPER", L"DIRE_MINOTAUR", L"POISONOUS_HYDRA", L"ANCIENT_HYDRA", L"FIRE_DRAGON", L"BLACK_DRAGON",
    L"ELUSIVE_SPRITE", L"POISONOUS_SPRITE", L"AXE_HURLER", L"BERZERKER", L"ELF_RANGER", L"ELF_HUNTER",
    L"GRAND_DRUID", L"OUTCAST", L"ROYAL_UNICORN", L"GHOST_UNICORN", L"PHOENIX", L"MAGIC_FIREBIRD",
    L"SKELETON_ARCHER", L"SKELETON_WARRIOR", L"CONTAGIOUS_ZOMBIE", L"TOUGH_ZOMBIE", L"ARCHLICH", L"POWERFUL_LICH",
    L"NOSFERATU", L"VAMPIRE_LORD", L"DEATH_KNIGHT", L"BLACK_GRAIL_KNIGHT", L"DEATH", L"FEAR",
    L"OLD_HUNTER", L"MATURE_HUNTER", L"NOBLE_BLACKSMITH", L"WEREWOLF", L"BOYARIN", L"ROYAL_GUARD",
    L"ENCHANTER", L"YAGA", L"LESHIY", L"GREAT_VOLCHV", L"BOGATYR", L"VOLOT",
    // Neutral creatures, without upgrades.
    L"ROGUE", L"NOMAD", L"GHOST", L"GENIE", L"MEDUSA", L"EARTHELEMENTAL", L"AIRELEMENTAL", L"FIREELEMENTAL",
    L"WATERELEMENTAL", L"TATAR_ARCHER", L"GORYNYCH");

// The position of a name is also its bit in CREAT_DESCRIPTOR::perks: CPERK_UNDEAD is row 8 and so
// bit 0x100. The 29 names leave three bits of the 32-bit mask free.
NAME_TABLE(CREAT_PERK_ID, CPERK_COUNT,
    L"CPERK_DOUBLESHOT", L"CPERK_DOUBLEATTACK", L"CPERK_NOMELEEPENALTY", L"CPERK_NONRETALATTACK", L"CPERK_RETALTOALL",
    L"CPERK_TWOHEXATTACK", L"CPERK_ADJACENTATTACK", L"CPERK_LICHSHOOT", L"CPERK_UNDEAD", L"CPERK_LIFELESS",
    L"CPERK_REGENERATES", L"CPERK_JOUSTING", L"CPERK_AIRMAGICIMM", L"CPERK_EARTHMAGICIMM", L"CPERK_FIREMAGICIMM",
    L"CPERK_WATERMAGICIMM", L"CPERK_40PROCRESIST", L"CPERK_QUARTERDMG", L"CPERK_GHOST", L"CPERK_DOHALF",
    L"CPERK_DRAINLIFES", L"CPERK_FEAR", L"CPERK_POISON", L"CPERK_HOLY", L"CPERK_FURY", L"CPERK_CURSE", L"CPERK_BLIND",
    L"CPERK_MISER", L"CPERK_RETURN");

NAME_TABLE(CREAT_BONUS_ID, CREAT_BONUS_COUNT,
    L"CREAT_ATTACK", L"CREAT_DEFENCE", L"CREAT_SPEED");

NAME_TABLE(QUANT_ID, QUANT_COUNT,
    L"QUANT_FEW", L"QUANT_SEVERAL", L"QUANT_PACK", L"QUANT_LOTS", L"QUANT_HORDE", L"QUANT_THRONG", L"QUANT_SWARM",
    L"QUANT_LEGION");

// Row 0 is WALK, so the zero transtype of a blank creature row reads as WALK and not as a missing
// value.
NAME_TABLE(TRANSTYPE_ID, TRANS_COUNT,
    L"WALK", L"FLY");

NAME_TABLE(MOVE_ANIMTYPE_ID, MOVE_ANIM_COUNT,
    L"ANIM_6", L"ANIM_18", L"ANIM_18_TELEPORT", L"ANIM_18_STILLSTART");

// The -1 that CREAT_AMMO_DESC::type uses for no missile has no row here, so it must be handled
// before indexing.
NAME_TABLE(AMMO_TYPE_ID, AMMO_COUNT,
    L"THROW", L"INPLACE");

// NEUTRAL takes row 0, which puts nations one ahead of castle types: HIGHMEN is 1 while CITADEL in
// CASTLE_TYPE_ID is 0.
NAME_TABLE(NATION_ID, NATION_COUNT,
    L"NEUTRAL", L"HIGHMEN", L"BARBARIANS", L"WIZARDS", L"BEASTMEN", L"ELVES", L"UNDEADS", L"VARIAGS");

// Shares its seven castle abbreviations with castles_abbrev but one row later: "cit" is row 1 here
// and row 0 there. An index for one table must be shifted before it is used with the other.
NAME_TABLE(nation_abbrev, NATION_COUNT,
    L"neu", L"cit", L"str", L"tow", L"dun", L"for", L"nec", L"kre");

// The size is a literal 2 here and in the header's declaration, with no enumeration count behind
// it, so both have to change together.
NAME_TABLE(SIDE_ID, 2,
    L"ASSAULTER", L"DEFENDER");

// ---- Magic

NAME_TABLE(MAGIC_SPELL_ID, MSP_COUNT,
    L"MAGICARROW", L"PROTEARTH", L"HASTE", L"SHIELD", L"DISRAY", L"LIGHTNINGBOLT", L"PRECISION", L"AIRSHIELD",
    L"HOLYWORD", L"COUNTERSTRIKE", L"RESURRECT", L"AIRELEMENTAL", L"PROTAIR", L"SLOW", L"STONESKIN", L"VISIONS",
    L"EARTHQUAKE", L"SORROW", L"METEORSHOWER", L"TOWNPORTAL", L"IMPLOSION", L"EARTHELEMENTAL", L"BLOODLUST",
    L"PROTWATER", L"CURSE", L"BLIND", L"WEAKNESS", L"DEATHRIPPLE", L"FIREBALL", L"MISFORTUNE", L"ANIMATEDEAD",
    L"FIREBLAST", L"ARMAGEDDON", L"FIREELEMENTAL", L"BLESS", L"PROTFIRE", L"DISPEL", L"CURE", L"COLDRAY", L"FORTUNE",
    L"MIRTH", L"COLDRING", L"ANTIMAGIC", L"PRAYER", L"WATERELEMENTAL", L"SUMMONSPRITES");

// Repeats MAGIC_SPELL_ID name for name. The assertion checks the number of names and not their
// order, so a change to one list has to be carried over to the other by hand.
NAME_TABLE(magic_spell_name, MSP_COUNT,
    L"MAGICARROW", L"PROTEARTH", L"HASTE", L"SHIELD", L"DISRAY", L"LIGHTNINGBOLT", L"PRECISION", L"AIRSHIELD",
    L"HOLYWORD", L"COUNTERSTRIKE", L"RESURRECT", L"AIRELEMENTAL", L"PROTAIR", L"SLOW", L"STONESKIN", L"VISIONS",
    L"EARTHQUAKE", L"SORROW", L"METEORSHOWER", L"TOWNPORTAL", L"IMPLOSION", L"EARTHELEMENTAL", L"BLOODLUST",
    L"PROTWATER", L"CURSE", L"BLIND", L"WEAKNESS", L"DEATHRIPPLE", L"FIREBALL", L"MISFORTUNE", L"ANIMATEDEAD",
    L"FIREBLAST", L"ARMAGEDDON", L"FIREELEMENTAL", L"BLESS", L"PROTFIRE", L"DISPEL", L"CURE", L"COLDRAY", L"FORTUNE",
    L"MIRTH", L"COLDRING", L"ANTIMAGIC", L"PRAYER", L"WATERELEMENTAL", L"SUMMONSPRITES");

NAME_TABLE(MAGIC_SCHOOL_ID, MSCH_COUNT,
    L"AIR", L"EARTH", L"FIRE", L"WATER");

// Same names as MAGIC_SCHOOL_ID in a separate array, which gets an index of its own because
// indexes are found by address.
NAME_TABLE(MAGSCHOOL_ID, MSCH_COUNT,
    L"AIR", L"EARTH", L"FIRE", L"WATER");

// NONE takes row 0, so BASIC is 1 here but 0 in SECSKILL_LEVEL_ID. Level numbers of the two tables
// differ by one.
NAME_TABLE(MAGIC_SHOOL_LEVEL_ID, MSL_COUNT,
    L"NONE", L"BASIC", L"ADVANCED", L"EXPERT");

// Follows the school order of MAGIC_SCHOOL_ID, so row i names the skill of school i. The HSKILL_
// prefix is absent from SECSKILL_ID, and a name taken from here will not be found there.
NAME_TABLE(MAGIC_SCHOOL_SKILL_ID, MSCH_COUNT,
    L"HSKILL_AIRMAGIC", L"HSKILL_EARTHMAGIC", L"HSKILL_FIREMAGIC", L"HSKILL_WATERMAGIC");

NAME_TABLE(SPELL_TYPE_ID, SPT_COUNT,
    L"OVERLAND", L"COMBAT");

// Some words also name a spell, at a different row: DISRAY is 2 here and 4 in MAGIC_SPELL_ID. A
// row number has meaning just with the table it came from.
NAME_TABLE(SPELL_CLASS_ID, SPC_COUNT,
    L"DAMAGE", L"FURTSKILL", L"DISRAY", L"RESURRECT", L"SUMMON", L"BLESS", L"BLIND", L"EARTHQUAKE", L"DISPEL", L"CURE",
    L"TOWNPORTAL", L"ANTIMAGIC", L"PRAYER", L"VISION");

NAME_TABLE(SPELL_DISPOS_ID, SPD_COUNT,
    L"NEUTRAL", L"POSITIVE", L"NEGATIVE");

NAME_TABLE(SPELL_TARGET_MODE_ID, STM_COUNT,
    L"NONE", L"SUMMON", L"EARTHQUAKE", L"CREAT_GROUP", L"BALL_SET", L"BLAST_SET", L"RING_SET", L"ALL");

// Rows here are named combinations of STT_ bits and not enumeration values, so each carries its
// mask, and the table has neither an index nor the count assertion. SPELL_TARGET_TYPE_MASK_ROWS
// must be kept equal to the entries by hand: 21 names and the closing one make 22. The combined
// masks join a side (friendly, enemy), a kind (undead, lifeless, normal) and a role (troops,
// shooters); FRUNDEADS is the friendly side, the undead kind and both roles.
const SPELL_TARGET_TYPE_MASK_ENTRY SPELL_TARGET_TYPE_MASK_ID[SPELL_TARGET_TYPE_MASK_ROWS] = {
    {L"NONE", STT_NONE},
    {L"FRIENDLY", STT_FRIENDLY},
    {L"ENEMY", STT_ENEMY},
    {L"UNDEAD", STT_UNDEAD},
    {L"LIFELESS", STT_LIFELESS},
    {L"NORMAL", STT_NORMAL},
    {L"TROOPS", STT_TROOPS},
    {L"SHOOTERS", STT_SHOOTERS},
    {L"FRUNDEADS", STT_FRIENDLY | STT_UNDEAD | STT_TROOPS | STT_SHOOTERS},
    {L"FRNUNDEADS", STT_FRIENDLY | STT_LIFELESS | STT_NORMAL | STT_TROOPS | STT_SHOOTERS},
    {L"ENNUNDEADS", STT_ENEMY | STT_LIFELESS | STT_NORMAL | STT_TROOPS | STT_SHOOTERS},
    {L"ENNORMALS", STT_ENEMY | STT_NORMAL | STT_TROOPS | STT_SHOOTERS},
    {L"ALLUNDEADS", STT_FRIENDLY | STT_ENEMY | STT_UNDEAD | STT_TROOPS | STT_SHOOTERS},
    {L"ALLNUNDEADS", STT_FRIENDLY | STT_ENEMY | STT_LIFELESS | STT_NORMAL | STT_TROOPS | STT_SHOOTERS},
    {L"ALLNORMALS", STT_FRIENDLY | STT_ENEMY | STT_NORMAL | STT_TROOPS | STT_SHOOTERS},
    {L"FRNORMALS", STT_FRIENDLY | STT_NORMAL | STT_TROOPS | STT_SHOOTERS},
    {L"FRTROOPS", STT_FRIENDLY | STT_UNDEAD | STT_LIFELESS | STT_NORMAL | STT_TROOPS},
    {L"FRSHOOTERS", STT_FRIENDLY | STT_UNDEAD | STT_LIFELESS | STT_NORMAL | STT_SHOOTERS},
    {L"ALLFRIENDLY", STT_FRIENDLY | STT_UNDEAD | STT_LIFELESS | STT_NORMAL | STT_TROOPS | STT_SHOOTERS},
    {L"ALLENEMY", STT_ENEMY | STT_UNDEAD | STT_LIFELESS | STT_NORMAL | STT_TROOPS | STT_SHOOTERS},
    {L"ALL", STT_FRIENDLY | STT_ENEMY | STT_UNDEAD | STT_LIFELESS | STT_NORMAL | STT_TROOPS | STT_SHOOTERS},
    // Searches by name stop here.
    {L"", 0xFFFFFFFFu},
};

NAME_TABLE(SPELL_ANIMATION_TYPE_ID, SAT_COUNT,
    L"HERO_THROWS", L"CELL_ANIMATION", L"BATTLEFIELD_ANIMATION", L"EARTHQUAKE", L"RAY");

NAME_TABLE(ENCH_DURATION_ID, ENDUR_COUNT,
    L"NEXTDAY", L"NEXTWEEK", L"NEXTBATTLE");

// ---- Heroes, skills and artifacts

NAME_TABLE(HERO_TYPE_ID, HERO_TYPE_COUNT,
    L"KNIGHT", L"BARBARIAN", L"WIZARD", L"WARLOCK", L"SORCERESS", L"NECROMANCER", L"VARIAG");

// Not merely HERO_TYPE_ID in another case: row 6 is VARIAG there and Varangian here, so one cannot
// be derived from the other by changing case.
NAME_TABLE(HERO_TYPE_NAME, HERO_TYPE_COUNT,
    L"Knight", L"Barbarian", L"Wizard", L"Warlock", L"Sorceress", L"Necromancer", L"Varangian");

NAME_TABLE(PRSKILL_ID, PRSKILL_COUNT,
    L"ATTACK", L"DEFENCE", L"POWER", L"KNOWLEDGE");

// Parallel to PRSKILL_ID, but row 2 is "spellpower" where that table has POWER.
NAME_TABLE(prskills, PRSKILL_COUNT,
    L"attack", L"defence", L"spellpower", L"knowledge");

NAME_TABLE(SECSKILL_ID, SECSK_COUNT,
    L"ESTATES", L"LEADERSHIP", L"LUCK", L"DIPLOMACY", L"AIRMAGIC", L"EARTHMAGIC", L"FIREMAGIC", L"WATERMAGIC",
    L"WISDOM", L"NECROMANCY", L"MYSTICISM", L"INTELLIGENCE", L"RESISTANCE", L"SORCERY", L"LEARNING", L"SCOUTING",
    L"LOGISTICS", L"PATHFINDING", L"ARCHERY", L"BALLISTICS", L"OFFENCE", L"ARMORER");

// Parallel to SECSKILL_ID, with an underscore inside the four magic names: AIRMAGIC there is
// "air_magic" here. Lower-casing the other table would not produce these.
NAME_TABLE(secskills, SECSK_COUNT,
    L"estates", L"leadership", L"luck", L"diplomacy", L"air_magic", L"earth_magic", L"fire_magic", L"water_magic",
    L"wisdom", L"necromancy", L"mysticism", L"intelligence", L"resistance", L"sorcery", L"learning", L"scouting",
    L"logistics", L"pathfinding", L"archery", L"ballistics", L"offence", L"armorer");

// Has no row for an unlearned skill: BASIC is already 0, and looking up NONE gives -1.
NAME_TABLE(SECSKILL_LEVEL_ID, SSLVL_COUNT,
    L"BASIC", L"ADVANCED", L"EXPERT");

// Parts of this list run parallel to other tables and must keep their order. Rows 0 to 3 match
// PRSKILL_ID, the MAG_ and RES_ runs start at 17 and 21 in the order of MAGIC_SCHOOL_ID, and the
// MIN_ run starts at 38 in the order of MINERAL_ID. GEMS is mineral 4, so MIN_GEMS is 38 + 4 = 42.
NAME_TABLE(FURTSKILL_ID, FSK_COUNT,
    L"ATTACK", L"DEFENCE", L"POWER", L"KNOWLEDGE", L"ACTPTS", L"LOGISTICS", L"PATHFINDING", L"SCOUTING", L"VISION",
    L"BALLISTICS", L"LEARNING", L"DIPLOMACY", L"NECROMANCY", L"SORCERY", L"MANAPTS", L"INTELLIGENCE", L"WISDOM",
    L"MAG_AIR", L"MAG_EARTH", L"MAG_FIRE", L"MAG_WATER", L"RES_AIR", L"RES_EARTH", L"RES_FIRE", L"RES_WATER",
    L"ARCHERY", L"OFFENCE", L"AIRSHIELD", L"SHIELD", L"ARMORER", L"RANGEATTACK", L"MELEEATTACK", L"RESIST", L"HITS",
    L"SPEED", L"MORALE", L"LUCK", L"COUNTERSTRIKE", L"MIN_GOLD", L"MIN_ORE", L"MIN_WOOD", L"MIN_MERCURY", L"MIN_GEMS",
    L"MIN_CRYSTAL", L"MIN_SULFUR", L"SPELLDMG", L"FEAR", L"SEAFARING");

NAME_TABLE(ARTTYPE_ID, ARTT_COUNT,
    L"BASIC", L"FURTSKILL", L"NEGSPHERE", L"SHOFWAR", L"CURSWORD", L"MONSTERSTAT", L"MAGICSPHERE", L"ICEAMULET",
    L"ARROWS", L"FASTCROSSBOW");

NAME_TABLE(ARTASSIGN_ID, AAT_COUNT,
    L"HEAD", L"NECK", L"TORSO", L"SHOULDERS", L"HANDS", L"FINGERS", L"LEGS", L"FEET", L"MISC");

// Names 14 single cells where ARTASSIGN_ID names 9 places: HANDS is split into LHAND and RHAND,
// and MISC into four. The order differs as well, with SHOULDERS at 7 here and 3 there, so
// converting between them takes a mapping and not a cast.
NAME_TABLE(ARTCELL_ID, HAC_COUNT,
    L"HEAD", L"NECK", L"TORSO", L"LHAND", L"RHAND", L"LFINGERS", L"RFINGERS", L"SHOULDERS", L"LEGS", L"FEET", L"MISC1",
    L"MISC2", L"MISC3", L"MISC4");

// ---- Castles, constructions and ships

NAME_TABLE(CASTLE_TYPE_ID, CTLT_COUNT,
    L"CITADEL", L"STRONGHOLD", L"TOWER", L"DUNGEON", L"FORTRESS", L"NECROPOLIS", L"KREMLIN", L"RANDOM");

// Row 7, RANDOM in CASTLE_TYPE_ID, is "randctl" here.
NAME_TABLE(castlenames, CTLT_COUNT,
    L"citadel", L"stronghold", L"tower", L"dungeon", L"fortress", L"necropolis", L"kremlin", L"randctl");

NAME_TABLE(castles_abbrev, CTLT_COUNT,
    L"cit", L"str", L"tow", L"dun", L"for", L"nec", L"kre", L"ran");

NAME_TABLE(ctlsize, CTLSZ_COUNT,
    L"S", L"M", L"L", L"G");

// The dwelling of level n for castle type c is row 6 * c + n - 1, so DWEL_TOWR_L3 is 6 * 2 + 2 =
// 14 and its upgrade is 83 + 14 = 97. The 83 is the sum of the blocks in front of the upgrades: 42
// dwellings, 20 common and 21 special buildings. A building inserted before the upgrades shifts
// that offset and has to be matched wherever it is used.
NAME_TABLE(CTL_CONSTR_ID, CTLCNST_COUNT,
    // Dwellings, six levels per castle type in CTL_TYPE order.
    L"DWEL_CITD_L1", L"DWEL_CITD_L2", L"DWEL_CITD_L3", L"DWEL_CITD_L4", L"DWEL_CITD_L5", L"DWEL_CITD_L6",
    L"DWEL_STRH_L1", L"DWEL_STRH_L2", L"DWEL_STRH_L3", L"DWEL_STRH_L4", L"DWEL_STRH_L5", L"DWEL_STRH_L6",
    L"DWEL_TOWR_L1", L"DWEL_TOWR_L2", L"DWEL_TOWR_L3", L"DWEL_TOWR_L4", L"DWEL_TOWR_L5", L"DWEL_TOWR_L6",
    L"DWEL_DUNG_L1", L"DWEL_DUNG_L2", L"DWEL_DUNG_L3", L"DWEL_DUNG_L4", L"DWEL_DUNG_L5", L"DWEL_DUNG_L6",
    L"DWEL_FORT_L1", L"DWEL_FORT_L2", L"DWEL_FORT_L3", L"DWEL_FORT_L4", L"DWEL_FORT_L5", L"DWEL_FORT_L6",
    L"DWEL_NECR_L1", L"DWEL_NECR_L2", L"DWEL_NECR_L3", L"DWEL_NECR_L4", L"DWEL_NECR_L5", L"DWEL_NECR_L6",
    L"DWEL_KREM_L1", L"DWEL_KREM_L2", L"DWEL_KREM_L3", L"DWEL_KREM_L4", L"DWEL_KREM_L5", L"DWEL_KREM_L6",
    // Buildings every castle type may have.
    L"COMMON_MGUILD1", L"COMMON_MGUILD2", L"COMMON_MGUILD3", L"COMMON_MGUILD4", L"COMMON_MGUILD5", L"COMMON_MNODE",
    L"COMMON_TAVERN", L"COMMON_MARKET", L"COMMON_TOWNHALL", L"COMMON_CITYHALL", L"COMMON_OREMINE", L"COMMON_SAWMILL",
    L"COMMON_ALCHLAB", L"COMMON_GEMSMINE", L"COMMON_CRYSTALMINE", L"COMMON_SULFURMINE", L"COMMON_MOAT",
    L"COMMON_MTURRET", L"COMMON_LTURRET", L"COMMON_RTURRET",
    // Special buildings of single castle types.
    L"SHOOTINGRANGE", L"MESSHALL", L"CAVERN", L"WATERFALL", L"MINERSGUILD", L"EXCAVATION", L"SCOUT_TOWER", L"LODGE",
    L"MERCHANT", L"OBSERVPOST", L"FORTIFICATION", L"HALLOFVALHALLA", L"ADOBE", L"WALLOFKNOWLEDGE", L"LIBRARY",
    L"ALTAR", L"MANAVORTEX", L"TREASURY", L"MYSTICPOUND", L"NECRAMPLIFIER", L"COVEROFDARKNESS",
    // Dwelling upgrades: dwelling d is upgraded by 83 + d.
    L"DWEL_CITD_L1_UPG", L"DWEL_CITD_L2_UPG", L"DWEL_CITD_L3_UPG", L"DWEL_CITD_L4_UPG", L"DWEL_CITD_L5_UPG", L"DWEL_CITD_L6_UPG",
    L"DWEL_STRH_L1_UPG", L"DWEL_STRH_L2_UPG", L"DWEL_STRH_L3_UPG", L"DWEL_STRH_L4_UPG", L"DWEL_STRH_L5_UPG", L"DWEL_STRH_L6_UPG",
    L"DWEL_TOWR_L1_UPG", L"DWEL_TOWR_L2_UPG", L"DWEL_TOWR_L3_UPG", L"DWEL_TOWR_L4_UPG", L"DWEL_TOWR_L5_UPG", L"DWEL_TOWR_L6_UPG",
    L"DWEL_DUNG_L1_UPG", L"DWEL_DUNG_L2_UPG", L"DWEL_DUNG_L3_UPG", L"DWEL_DUNG_L4_UPG", L"DWEL_DUNG_L5_UPG", L"DWEL_DUNG_L6_UPG",
    L"DWEL_FORT_L1_UPG", L"DWEL_FORT_L2_UPG", L"DWEL_FORT_L3_UPG", L"DWEL_FORT_L4_UPG", L"DWEL_FORT_L5_UPG", L"DWEL_FORT_L6_UPG",
    L"DWEL_NECR_L1_UPG", L"DWEL_NECR_L2_UPG", L"DWEL_NECR_L3_UPG", L"DWEL_NECR_L4_UPG", L"DWEL_NECR_L5_UPG", L"DWEL_NECR_L6_UPG",
    L"DWEL_KREM_L1_UPG", L"DWEL_KREM_L2_UPG", L"DWEL_KREM_L3_UPG", L"DWEL_KREM_L4_UPG", L"DWEL_KREM_L5_UPG", L"DWEL_KREM_L6_UPG");

NAME_TABLE(CASTLE_CNST_TYPE_ID, CCNST_COUNT,
    L"GENERIC", L"DWELLING", L"MAGEGUILD", L"TAVERN", L"MAGICNODE", L"MINE", L"PERM_FSK_MOD", L"DWEL_ENC",
    L"OBSERVPOST", L"LIBRARY", L"MANAVORTEX", L"TREASURY", L"MYSTICPOUND", L"NECRAMPLIFIER", L"COVEROFDARKNESS",
    L"LODGE", L"MERCHANT", L"DWEL_UPG");

NAME_TABLE(VIS_CNST_ID, VCNST_COUNT,
    L"BASIC", L"STABLE", L"GAZEBO", L"MANASOURCE", L"MLMODIFIER", L"PSMODIFIER", L"OBELISK", L"SIGN", L"DWELLING",
    L"WITCHHUT", L"SHRINE", L"TREASURY", L"TELEPORT", L"KEYMASTER", L"KNWLTREE", L"WINDMILL", L"WEEKLYMIN",
    L"NEWTELEPORT", L"HARBOR", L"WARACADEMY");

NAME_TABLE(OCNSTTYPE_ID, OCNST_COUNT,
    L"BASIC", L"FURTSKILL");

NAME_TABLE(SHIP_TYPE_ID, SHIP_TYPE_COUNT,
    L"SINGLE", L"DOUBLE");

// ---- Map, map objects, rewards and requirements

NAME_TABLE(SURF_TYPE_ID, SURF_COUNT,
    L"WATER", L"SAND", L"DIRT", L"GRASS", L"SWAMP", L"LAVA", L"WASTELAND", L"DESERT", L"SNOW", L"NDESERT", L"PAVEMENT",
    L"NWASTELAND", L"MUD");

// Differs from SURF_TYPE_ID in case alone, yet lookups are exact: "Water" is found here and gives
// -1 in the other table.
NAME_TABLE(SURF_TYPE_ID_SMALL, SURF_COUNT,
    L"Water", L"Sand", L"Dirt", L"Grass", L"Swamp", L"Lava", L"Wasteland", L"Desert", L"Snow", L"NDesert", L"Pavement",
    L"NWasteland", L"Mud");

NAME_TABLE(PATH_ELEMENT_TYPE_ID, PET_COUNT,
    L"WALL", L"ROAD", L"RIVER");

// The first 16 rows are a four-bit mask of sides: E is 1, S is 2, W is 4 and N is 8. North and
// east together give 8 + 1 = 9, the row of NE. The letters follow no fixed order (row 5 is WE, row
// 3 is ES), so work from the number and not by assembling the text. NS2 and WE2, rows 16 and 17,
// lie outside the mask.
NAME_TABLE(NEIGHBOUR_CONFIG_ID, NEIGHBOUR_CONFIG_COUNT,
    L"0", L"E", L"S", L"ES", L"W", L"WE", L"SW", L"ESW",
    L"N", L"NE", L"NS", L"NES", L"NW", L"NEW", L"NSW", L"NESW",
    L"NS2", L"WE2");

NAME_TABLE(SPRITE_LEVEL_ID, SPL_COUNT,
    L"GROUND", L"PLANTS", L"OBJECT");

NAME_TABLE(MAP_ITEM_TYPE_ID, MAPITEM_COUNT,
    L"MINERAL", L"MANACRYSTAL", L"CAMPFIRE", L"CHEST", L"ARTIFACT", L"SPELLSCROLL", L"LAMP", L"KEYGUARD", L"SHIP");

NAME_TABLE(GUARD_DISPOS_ID, GDISP_COUNT,
    L"COMPLIANT", L"AGGRESSIVE", L"SAVAGE");

NAME_TABLE(GUARD_REW_BEH_ID, GRB_COUNT,
    L"USUAL", L"DISAPPEAR", L"DISABLE");

// Has the same names as GUARD_REW_BEH_ID but is sized by its own enumeration, so a value added to
// one does not extend the other.
NAME_TABLE(CNST_REW_BEH_ID, CRB_COUNT,
    L"USUAL", L"DISAPPEAR", L"DISABLE");

NAME_TABLE(REWARD_ITEM_TYPE_ID, RIT_COUNT,
    L"MINERAL", L"EXPERIENCE", L"MANAPTS", L"TRAVELPTS", L"MORALE", L"LUCK", L"FURTSKILL", L"ARTIFACT", L"MAGICSPELL",
    L"CREATGROUP", L"SECSKILL", L"TELEPORT");

// Shares many words with REWARD_ITEM_TYPE_ID at other rows: ARTIFACT is 3 here and 7 there. The
// two kinds of number must not be mixed.
NAME_TABLE(REQ_ITEM_TYPE_ID, RQIT_COUNT,
    L"MINERAL", L"MANAPTS", L"TRAVELPTS", L"ARTIFACT", L"MORALE", L"DATE", L"LUCK", L"FURTSKILL", L"SECSKILL",
    L"MAGICSPELL", L"CREATGROUP", L"HERO", L"LEVEL");

NAME_TABLE(MINERAL_ID, MINERAL_COUNT,
    L"GOLD", L"ORE", L"WOOD", L"MERCURY", L"GEMS", L"CRYSTAL", L"SULFUR");

// Parallel to MINERAL_ID, row for row in lower case.
NAME_TABLE(minnames, MINERAL_COUNT,
    L"gold", L"ore", L"wood", L"mercury", L"gems", L"crystal", L"sulfur");

NAME_TABLE(TEXT_ENTRY_TYPE_ID, TET_COUNT,
    L"DEFAULT", L"MAP_NAME", L"MAP_DESC", L"TEVENT_TEXT", L"HERO_CNAME", L"SHIP_CNAME", L"MAPITEM_MSG",
    L"MAPGUARD_INTROMSG", L"MEVENT_REWMSG", L"MEVENT_ATTMSG", L"MEVENT_RFAILMSG", L"VIS_INTROMSG", L"CASTLE_CNAME",
    L"MAPGUARD_OKREWMSG", L"MAPGUARD_CURFAILMSG", L"MAPGUARD_PERMFAILMSG", L"VIS_OKREWMSG", L"VIS_CURFAILMSG",
    L"VIS_PERMFAILMSG", L"OWN_INTROMSG", L"OWN_OKREWMSG", L"OWN_CURFAILMSG", L"OWN_PERMFAILMSG", L"HERO_MESSAGE",
    L"TEVENT_CAPTION", L"MEVENT_CAPTION");

// A row number is not a length in days. Rows 1 to 7 happen to agree with it, but 2WEEKS is row 8
// and 1MONTH is row 10.
NAME_TABLE(EVENT_FREQ_ID, EFREQ_COUNT,
    L"NEVER", L"1DAY", L"2DAYS", L"3DAYS", L"4DAYS", L"5DAYS", L"6DAYS", L"1WEEK", L"2WEEKS", L"3WEEKS", L"1MONTH");

NAME_TABLE(WEEK_AFFECT_ID, WEEK_AFFECT_COUNT,
    L"NoAffect", L"Normal", L"Plague", L"CreatPlus", L"CreatDoubles");

// Counts from 0: MONTH_JAN is row 0 and MONTH_DEC is row 11, so a calendar month needs 1
// subtracted first.
NAME_TABLE(MONTH_ID, MONTH_COUNT,
    L"MONTH_JAN", L"MONTH_FEB", L"MONTH_MAR", L"MONTH_APR", L"MONTH_MAY", L"MONTH_JUN", L"MONTH_JUL", L"MONTH_AUG",
    L"MONTH_SEP", L"MONTH_OCT", L"MONTH_NOV", L"MONTH_DEC");

// ---- Game and players

NAME_TABLE(GAME_MODE_ID, GMODE_COUNT,
    L"UNDEFINED", L"SPLAYER", L"HOTSEAT", L"NETWORK");

NAME_TABLE(DIFF_ID, DIFF_COUNT,
    L"DIFF_EASY", L"DIFF_NORMAL", L"DIFF_HARD", L"DIFF_EXPERT", L"DIFF_IMPOSSIBLE");

NAME_TABLE(VICTORY_CONDITION_ID, VC_COUNT,
    L"DEFEAT_ALL_ENEMIES", L"DEFEAT_HERO", L"CAPTURE_CASTLE", L"SURVIVE", L"RESOURCE", L"ARTIFACT", L"MONSTER",
    L"SPELL", L"ULTIMATE_ART");

NAME_TABLE(LOSE_CONDITION_ID, LC_COUNT,
    L"DEFAULT", L"LOSE_HERO", L"LOSE_CASTLE");

NAME_TABLE(PLAYER_TYPE_ID, PT_COUNT,
    L"UNDEFINED", L"HUMAN", L"COMPUTER", L"OBSERVER", L"REMOTE");

// The rows are plain positions 0, 1 and 2, with the combined case at 2; a row number is not itself
// a set of bits over PLAYER_TYPE_ID.
NAME_TABLE(PLAYER_TYPE_MASK_ID, PTM_COUNT,
    L"HUMAN_ONLY", L"COMPUTER_ONLY", L"HUMAN_OR_COMPUTER");

NAME_TABLE(PLAYER_WORD_COLORS, PID_COUNT,
    L"Red", L"Green", L"Blue", L"Cyan", L"Magenta", L"Yellow");

// Parallel to PLAYER_WORD_COLORS except at row 4, which is "purple" here and Magenta there.
NAME_TABLE(colors, PID_COUNT,
    L"red", L"green", L"blue", L"cyan", L"purple", L"yellow");

NAME_TABLE(PLAYER_TEXT_COLORS, PID_COUNT,
    L"#FF99", L"#F8E8", L"#F99F", L"#F7EE", L"#FE7E", L"#FEE7");

// clang-format on
#undef NAME_TABLE

// ---- Colours and fixed texts

const uint8_t PLAYER_COLORS[PID_COUNT][3] = {
    {156, 4, 3}, {28, 126, 0}, {42, 56, 147}, {3, 144, 133}, {123, 8, 155}, {209, 166, 33},
};
// Kept apart because the six rows of PLAYER_COLORS belong to player numbers 0 to 5; code has to
// choose this colour before indexing that table.
const uint8_t PLAYER_NEUTRAL_COLOR[3] = {150, 150, 150};

// Holds a visible word and not an empty text, so a test for emptiness does not recognise it.
const iWideString dummy(L"nullstr");

// The other two overloads end here. count may be smaller than the table, which restricts the
// search to its leading rows; for an array without an index it must not exceed the entries that
// are really there.
int FindStr(const iWideString* table, unsigned count, std::wstring_view text) {
    if (count == 0 || !table) return -1;
    // The first row of the name in the whole table is the first among any leading rows.
    if (const NameIndex* index = IndexOf(table); index && count <= index->Rows()) {
        // The index searches the whole table, so a hit may lie beyond count and is then reported
        // as absent. Looking for GEMS in the first 3 rows of MINERAL_ID finds row 4 and returns
        // -1.
        const int row = index->Find(text);
        return row >= 0 && static_cast<unsigned>(row) < count ? row : -1;
    }
    // Serves arrays without an index, a pointer into the middle of a table, a count above the
    // indexed rows and lookups made before a table is registered. Scanning upwards returns the
    // first match, as the index does.
    for (unsigned i = 0; i < count; ++i)
        if (table[i].View() == text) return static_cast<int>(i);
    return -1;
}

// The view borrows the characters of text for the length of the call; the lookup keeps no
// reference to them.
int FindStr(const iWideString* table, unsigned count, const iWideString& text) {
    return FindStr(table, count, text.View());
}

// A null pointer is searched for as an empty text, because constructing a string_view from null is
// undefined behaviour.
int FindStr(const iWideString* table, unsigned count, const wchar_t* text) {
    return FindStr(table, count, std::wstring_view(text ? text : L""));
}

// Cuts the text at the comma and reads each side as a number. For "12,34" the comma is at 2, so x
// comes from the first 2 characters and y from the 5 - 2 - 1 = 2 characters starting at position
// 3.
iPoint ParsePnt(const iWideString& text) {
    const int comma = text.Find(L',');
    // Covers both a missing comma and one in front. The result equals that of a written "0,0", so
    // a caller that must tell bad input from the origin has to check the text itself.
    if (comma <= 0) {
        return iPoint();
    }
    const int x = text.Left(comma).GetInt(10);
    // The comma lies inside the text, so the length passed here cannot go below zero before the
    // cast. For "7," it is 2 - 1 - 1 = 0, and y is read from an empty piece.
    const int y = text.Mid(comma + 1, static_cast<unsigned>(text.Length() - comma - 1)).GetInt(10);
    return iPoint(x, y);
}
