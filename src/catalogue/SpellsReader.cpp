/*
 * A Spell element selects a row and fills its general fields, and the Animation, Sound and school
 * level elements inside it complete that row. m_current links the calls, so these elements count
 * for the last Spell read. The order matters twice, because a level's attributes are also
 * interpreted by the class that the Spell element stored. Numbers that later serve as indexes are
 * checked against their name tables, and a failed check leaves the field as it was.
 */
#include "catalogue/SpellsReader.h"

#include <array>

#include "core/EnumNames.h"
#include "core/EnumRead.h"

namespace {

constexpr const char* kGroup = "spells_loading";

// "Spells.Spell.NONE" .. "Spells.Spell.EXPERT" give the MAGIC_SCHOOL_LEVEL; -1 for any
// other path.
int LevelOfPath(const iWideString& path) {
    // Built on the first call and kept, so the paths are not joined again for each element of the
    // file.
    static const auto kPaths = [] {
        std::array<iWideString, MSL_COUNT> paths;
        for (int i = 0; i < MSL_COUNT; ++i) paths[i] = iWideString(L"Spells.Spell.") + MAGIC_SHOOL_LEVEL_ID[i];
        return paths;
    }();
    for (int i = 0; i < MSL_COUNT; ++i)
        if (path == kPaths[i]) return i;
    return -1;
}

// The bits of spell levels 1 to n; the count comes from the file, so it is bounded
// before it becomes a shift.
uint32_t LevelsUpTo(int n) {
    if (n <= 0) return 0;
    // Shifting a 32-bit value by 32 or more is undefined, so such counts get all bits directly.
    // Below that, 3 gives (1 << 3) - 1 = 7, which is bits 0 to 2.
    if (n >= 32) return 0xFFFFFFFFu;
    return (1u << n) - 1u;
}

// Keeps the low 16 bits without clamping: 70000 becomes 4464, and 40000 becomes -25536.
int16_t Low16(int32_t value) {
    return static_cast<int16_t>(value);
}

}  // namespace

int xmlSpellsReader::SelectTargetType(const iWideString& name) {
    for (const SPELL_TARGET_TYPE_MASK_ENTRY& entry : SPELL_TARGET_TYPE_MASK_ID) {
        // A row with an empty name ends the list. It is tested before the comparison, so an empty
        // attribute cannot match it.
        if (entry.name.Empty()) break;
        if (entry.name == name) return static_cast<int>(entry.mask);
    }
    return -1;
}

bool xmlSpellsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"Spells.Spell") {
        ReadSpell(attributes);
        return true;
    }
    const bool animation = path == L"Spells.Spell.Animation";
    const bool sound = !animation && path == L"Spells.Spell.Sound";
    const int level = animation || sound ? -1 : LevelOfPath(path);
    // Unrelated elements leave here, before the check of m_current, so that only elements which
    // need a spell can cause the warning.
    if (!animation && !sound && level < 0) return true;
    if (m_current < 0) {
        LOG_WARN(kGroup, "%s without a valid spell, skipped", path);
        return true;
    }
    SPELL_DESCRIPTOR& row = m_table[m_current];
    if (animation) {
        if (const auto type = ENUM_INDEX(SPELL_ANIMATION_TYPE_ID, attributes[L"type"], kGroup)) row.animType = *type;
        row.sprite = attributes[L"sprite"];
        row.frames = attributes[L"frames"].GetInt(10);
        row.offset4x = ParsePnt(attributes[L"offset4x"]);
    } else if (sound) {
        // Sounds are appended in file order, and a repeated Spell element does not clear those
        // already in the row.
        row.sounds.push(attributes[L"file"]);
    } else {
        ReadLevel(row, level, attributes);
    }
    return true;
}

void xmlSpellsReader::ReadSpell(const Attributes& attributes) {
    m_current = ENUM_INDEX(MAGIC_SPELL_ID, attributes[L"id"], kGroup).value_or(-1);
    if (m_current < 0) return;
    SPELL_DESCRIPTOR& row = m_table[m_current];
    // A spell without an Animation element, or with an unknown animation type, ends with -1 here.
    row.animType = -1;
    // Values that later index tables of their own are checked; a bad one leaves the field.
    if (const auto type = ENUM_INDEX(SPELL_TYPE_ID, attributes[L"type"], kGroup)) row.type = *type;
    // The file counts levels from 1 and the row from 0, so "5" is stored as 4. The subtraction is
    // done in 64 bits to keep the smallest 32-bit number from overflowing.
    row.level = static_cast<int32_t>(static_cast<int64_t>(attributes[L"level"].GetInt(10)) - 1);
    if (const auto school = ENUM_INDEX(MAGIC_SCHOOL_ID, attributes[L"school"], kGroup)) row.school = *school;
    // A class outside the table is kept: its level elements then read nothing.
    row.spellClass = ENUM_VALUE(SPELL_CLASS_ID, attributes[L"class"], kGroup);
    row.cost = attributes[L"cost"].GetInt(10);
    // A missing disposition means neutral, while an unknown name leaves the row's value alone.
    if (!attributes.Has(L"disposition"))
        row.disposition = SPD_NEUTRAL;
    else if (const auto dispos = ENUM_INDEX(SPELL_DISPOS_ID, attributes[L"disposition"], kGroup))
        row.disposition = *dispos;
}

void xmlSpellsReader::ReadLevel(SPELL_DESCRIPTOR& row, int level, const Attributes& attributes) {
    SPELL_LEVEL_DESC& entry = row.levels[level];
    // Clearing the entry first keeps parameters of an earlier reading from surviving where this
    // class sets none.
    entry = SPELL_LEVEL_DESC();
    const int spellClass = row.spellClass;
    if (spellClass < 0 || spellClass >= SPC_COUNT) return;
    if (spellClass != SPC_TOWNPORTAL && spellClass != SPC_VISION) {
        // An unknown name gives -1, which as an unsigned value is 0xFFFFFFFF, a mask with every
        // bit set.
        entry.targetType = static_cast<uint32_t>(SelectTargetType(attributes[L"targetType"]));
        if (const auto mode = ENUM_INDEX(SPELL_TARGET_MODE_ID, attributes[L"targetMode"], kGroup))
            entry.targetMode = *mode;
    }
    // The meaning of param1 and param2 depends on the class, so a reader of the entry has to know
    // the class as well. A parameter whose name is unknown keeps the default set above.
    switch (spellClass) {
        case SPC_DAMAGE:
            entry.param1 = Low16(attributes[L"damage"].GetInt(10));
            break;
        case SPC_FURTSKILL:
            if (const auto skill = ENUM_INDEX(FURTSKILL_ID, attributes[L"skill"], kGroup)) entry.param1 = Low16(*skill);
            entry.param2 = Low16(attributes[L"mod"].GetInt(10));
            break;
        case SPC_DISRAY:
        case SPC_PRAYER:
            entry.param1 = Low16(attributes[L"mod"].GetInt(10));
            break;
        case SPC_RESURRECT:
        case SPC_CURE:
            entry.param1 = Low16(attributes[L"hits"].GetInt(10));
            break;
        case SPC_SUMMON:
            if (const auto creature = ENUM_INDEX(CREAT_ID, attributes[L"creatureType"], kGroup))
                entry.param1 = Low16(*creature);
            entry.param2 = Low16(attributes[L"quantity"].GetInt(10));
            break;
        case SPC_BLESS:
            entry.param1 = Low16(attributes[L"mod"].GetInt(10));
            if (const auto antispell = ENUM_INDEX(MAGIC_SPELL_ID, attributes[L"antispell"], kGroup))
                entry.param2 = Low16(*antispell);
            break;
        case SPC_BLIND:
            entry.param1 = Low16(attributes[L"retailPower"].GetInt(10));
            break;
        case SPC_EARTHQUAKE:
            entry.param1 = Low16(attributes[L"wallsAmount"].GetInt(10));
            break;
        case SPC_DISPEL:
            break;
        case SPC_TOWNPORTAL:
            entry.param1 = attributes[L"canSelectTown"] == L"true" ? 1 : 0;
            break;
        case SPC_ANTIMAGIC:
            // The parameter is a bit mask, not a number: a maxLevel of 4 is stored as 15. From 16
            // up all the low 16 bits are set and the cast yields -1.
            entry.param1 = Low16(static_cast<int32_t>(LevelsUpTo(attributes[L"maxLevel"].GetInt(10))));
            break;
        case SPC_VISION:
            entry.param1 = Low16(attributes[L"radius"].GetInt(10));
            break;
        default:
            break;
    }
}

bool xmlSpellsLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlSpellsReader>(path, kGroup);
}

iWideString SpellsSummary() {
    int filled = 0;
    for (const SPELL_DESCRIPTOR& row : SPELL_DESCRIPTORS)
        if (!IsEmptyRow(row)) ++filled;
    return iFormat("spells: %d of %d rows", filled, static_cast<int>(MSP_COUNT));
}
