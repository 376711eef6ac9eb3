/*
 * Reads and writes the rewards and requirements of a map as XML elements, and turns random rewards
 * into definite ones. Two tables say, for each item type, which attribute holds each of its two
 * parameters and how its text becomes a number. ReadItem and WriteItems both work from these
 * tables, so the two directions stay in step. Names are looked up in the enumeration tables or the
 * artifact and hero managers. A random reward is kept as a placeholder number until
 * FinalizeRandoms replaces it, and until then it is written back under its placeholder name.
 */
#include "world/Rewards.h"

#include <cstddef>
#include <cstdint>

#include <iterator>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/XmlBuilder.h"

namespace {

constexpr const char* kGroup = "vd";

// "Random", then "Random1" .. "Random<levels>": the placeholder base + level.
bool RandomPlaceholder(const iWideString& text, int32_t levels, int32_t base, int32_t& value) {
    // The output is set only on a match, so the caller goes on to an ordinary name lookup when
    // this returns false.
    if (text == L"Random") {
        value = base;
        return true;
    }
    // With 4 levels, "Random3" gives base + 3, while "Random0" and "Random5" match nothing and are
    // looked up as names.
    for (int32_t level = 1; level <= levels; ++level) {
        if (text == iFormat(L"Random%d", level)) {
            value = base + level;
            return true;
        }
    }
    return false;
}

// The name that reads back as the placeholder; empty when the value is none of them.
iWideString RandomPlaceholderName(int32_t value, int32_t levels, int32_t base) {
    // The exact reverse of RandomPlaceholder: base is the bare "Random" and base + 3 is "Random3".
    // Both must be given the same levels and base, or a written placeholder would not be read
    // back.
    if (value == base) return iWideString(L"Random");
    if (value > base && value <= base + levels) return iFormat(L"Random%d", value - base);
    return iWideString();
}

// An artifact string id; 0xFFFF, with a warning, when it names no artifact.
int32_t ArtifactIdByName(const iWideString& text) {
    const uint16_t id = ItemMgr().ArtifactMgr().getId(text);
    if (id == iArtifactMgr::kNoArtifact) LOG_WARN(kGroup, "reward or requirement names no artifact: %s", text);
    // The mark for no artifact is returned like an id, so the item is kept and not dropped.
    return id;
}

int32_t ArtifactFromText(const iWideString& text) {
    int32_t value = 0;
    // Placeholders are tried first, since the lookup by name would take them for unknown artifacts
    // and warn.
    if (RandomPlaceholder(text, 4, RANDOM_ARTIFACT, value)) return value;
    return ArtifactIdByName(text);
}

// A hero template's string id as the template's numeric id; 0xFFFF, with a warning,
// when it names no template.
int32_t HeroProtoIdByName(const iWideString& text) {
    if (const iHeroT* proto = ItemMgr().HeroesMgr().GetProto(text)) return proto->Id();
    LOG_WARN(kGroup, "requirement names no hero template: %s", text);
    return iHeroesMgr::kNoHero;
}

int32_t SpellFromText(const iWideString& text) {
    int32_t value = 0;
    // Spells have five placeholder levels where artifacts have four. ParamText and FinalizeRandoms
    // rely on the same numbers.
    if (RandomPlaceholder(text, 5, RANDOM_SPELL, value)) return value;
    return ENUM_VALUE(MAGIC_SPELL_ID, text, kGroup);
}

// How a parameter's attribute becomes its value.
enum class Read {
    kZero,  // the type has no such parameter
    kNumber,
    kMineral,
    kFurtSkill,
    kSecSkill,
    kSecSkillLevel,
    kCreature,
    kSpell,
    // Rewards use this kind and requirements the plain one, so a placeholder in a requirement is
    // treated as an ordinary name.
    kSpellOrRandom,
    kArtifact,
    kArtifactOrRandom,
    kHero,
};

// The attribute is null only together with Read::kZero, so that kind has to be caught before the
// attribute is used.
struct Param {
    Read read;
    const wchar_t* attribute;
};
constexpr Param kZero{Read::kZero, nullptr};

// The attributes of one item type's two parameters, in writing order.
struct ItemLayout {
    // Repeats the row's own index. It is there so that CoversTypes can prove the table's order
    // when compiling.
    int32_t type;
    Param first;
    Param second;
};

// The first parameter goes into m_fParam and the second into m_sParam, so swapping two columns
// changes what an item means. A new type needs its row at the position of its enumerator.
constexpr ItemLayout kRewardLayouts[] = {
    {RIT_MINERAL, {Read::kMineral, L"MineralType"}, {Read::kNumber, L"Quantity"}},
    {RIT_EXPERIENCE, kZero, {Read::kNumber, L"Quantity"}},
    {RIT_MANAPTS, kZero, {Read::kNumber, L"Quantity"}},
    {RIT_TRAVELPTS, kZero, {Read::kNumber, L"Quantity"}},
    {RIT_MORALE, kZero, {Read::kNumber, L"Mod"}},
    {RIT_LUCK, kZero, {Read::kNumber, L"Mod"}},
    {RIT_FURTSKILL, {Read::kFurtSkill, L"FurtSkill"}, {Read::kNumber, L"Mod"}},
    {RIT_ARTIFACT, {Read::kArtifactOrRandom, L"ArtifactId"}, {Read::kNumber, L"Mod"}},
    {RIT_MAGICSPELL, {Read::kSpellOrRandom, L"Spell"}, {Read::kNumber, L"Mod"}},
    {RIT_CREATGROUP, {Read::kCreature, L"CreatureType"}, {Read::kNumber, L"Quantity"}},
    {RIT_SECSKILL, {Read::kSecSkill, L"SecSkill"}, {Read::kNumber, L"Mod"}},
    {RIT_TELEPORT, {Read::kNumber, L"OutIndex"}, kZero},
};

// Requirements know no random placeholders.
constexpr ItemLayout kReqLayouts[] = {
    {RQIT_MINERAL, {Read::kMineral, L"MineralType"}, {Read::kNumber, L"Quantity"}},
    {RQIT_MANAPTS, kZero, {Read::kNumber, L"Quantity"}},
    {RQIT_TRAVELPTS, kZero, {Read::kNumber, L"Quantity"}},
    {RQIT_ARTIFACT, {Read::kArtifact, L"ArtifactId"}, {Read::kNumber, L"State"}},
    {RQIT_MORALE, kZero, {Read::kNumber, L"Quantity"}},
    {RQIT_DATE, {Read::kNumber, L"Date"}, {Read::kNumber, L"Cond"}},
    {RQIT_LUCK, kZero, {Read::kNumber, L"Quantity"}},
    {RQIT_FURTSKILL, {Read::kFurtSkill, L"FurtSkill"}, {Read::kNumber, L"Level"}},
    {RQIT_SECSKILL, {Read::kSecSkill, L"SecSkill"}, {Read::kSecSkillLevel, L"Level"}},
    {RQIT_MAGICSPELL, {Read::kSpell, L"Spell"}, {Read::kNumber, L"State"}},
    {RQIT_CREATGROUP, {Read::kCreature, L"CreatureType"}, {Read::kNumber, L"Quantity"}},
    {RQIT_HERO, {Read::kHero, L"Hero"}, kZero},
    {RQIT_LEVEL, {Read::kNumber, L"Level"}, kZero},
};

// Row i describes type i, and every type has its row.
template <size_t N>
constexpr bool CoversTypes(const ItemLayout (&layouts)[N], int32_t types) {
    // The row count is compared first; then each row must name its own index. Two swapped rows
    // fail as surely as a missing one.
    if (static_cast<int32_t>(N) != types) return false;
    for (size_t i = 0; i < N; ++i)
        if (layouts[i].type != static_cast<int32_t>(i)) return false;
    return true;
}
// ReadItem and WriteItems index the tables directly by type, so a gap or a wrong order would pair
// a type with another type's attributes. The build stops here instead.
static_assert(CoversTypes(kRewardLayouts, RIT_COUNT));
static_assert(CoversTypes(kReqLayouts, RQIT_COUNT));

// The first step from attribute to value. ParamText is its counterpart, and a new kind needs a
// case in both.
int32_t ReadParam(const Param& param, const Attributes& attributes) {
    if (param.read == Read::kZero) return 0;  // and no attribute to look at
    const iWideString text = attributes[param.attribute];
    switch (param.read) {
        case Read::kZero:
            return 0;
        case Read::kNumber:
            return text.GetInt(10);
        case Read::kMineral:
            return ENUM_VALUE(MINERAL_ID, text, kGroup);
        case Read::kFurtSkill:
            return ENUM_VALUE(FURTSKILL_ID, text, kGroup);
        case Read::kSecSkill:
            return ENUM_VALUE(SECSKILL_ID, text, kGroup);
        case Read::kSecSkillLevel:
            return ENUM_VALUE(SECSKILL_LEVEL_ID, text, kGroup);
        case Read::kCreature:
            return ENUM_VALUE(CREAT_ID, text, kGroup);
        case Read::kSpell:
            return ENUM_VALUE(MAGIC_SPELL_ID, text, kGroup);
        case Read::kSpellOrRandom:
            return SpellFromText(text);
        case Read::kArtifact:
            return ArtifactIdByName(text);
        case Read::kArtifactOrRandom:
            return ArtifactFromText(text);
        case Read::kHero:
            return HeroProtoIdByName(text);
    }
    return 0;
}

// A table name, or the number itself for a value the table lacks: reading it back
// warns and takes the number, so nothing is lost.
template <size_t N>
iWideString NameOrNumber(const iWideString (&table)[N], int32_t value, const wchar_t* attribute) {
    // The sign is tested before the cast to size_t, which would turn a negative value into a huge
    // one.
    if (value >= 0 && static_cast<size_t>(value) < N) return table[value];
    LOG_WARN(kGroup, "reward or requirement %s %d has no name; written as its number", iWideString(attribute), value);
    return sh_int(value);
}

// No artifact template has the id (0xFFFF among them): the empty text reads back as
// 0xFFFF.
iWideString ArtifactName(int32_t id) {
    // The manager is asked with a 16-bit id, so the range is checked first: a bare cast would make
    // 65536 into 0 and find the wrong artifact.
    const iArtT* art = id >= 0 && id <= 0xFFFF ? ItemMgr().ArtifactMgr()[static_cast<uint16_t>(id)] : nullptr;
    if (art) return art->Id();
    LOG_WARN(kGroup, "reward or requirement artifact %d has no string id; written empty", id);
    return iWideString();
}

iWideString HeroName(int32_t id) {
    // The same range check as in ArtifactName guards the narrowing. The string id is written
    // because HeroProtoIdByName looks the template up by it.
    const iHeroT* proto = id >= 0 && id <= 0xFFFF ? ItemMgr().HeroesMgr().GetProto(static_cast<uint16_t>(id)) : nullptr;
    if (proto) return proto->Sid();
    LOG_WARN(kGroup, "requirement hero template %d has no string id; written empty", id);
    return iWideString();
}

// The text ReadParam turns back into the value.
iWideString ParamText(Read read, int32_t value, const wchar_t* attribute) {
    switch (read) {
        case Read::kZero:
        case Read::kNumber:
            return sh_int(value);
        case Read::kMineral:
            return NameOrNumber(MINERAL_ID, value, attribute);
        case Read::kFurtSkill:
            return NameOrNumber(FURTSKILL_ID, value, attribute);
        case Read::kSecSkill:
            return NameOrNumber(SECSKILL_ID, value, attribute);
        case Read::kSecSkillLevel:
            return NameOrNumber(SECSKILL_LEVEL_ID, value, attribute);
        case Read::kCreature:
            return NameOrNumber(CREAT_ID, value, attribute);
        case Read::kSpell:
            return NameOrNumber(MAGIC_SPELL_ID, value, attribute);
        case Read::kSpellOrRandom: {
            // The placeholder comes before the spell table; otherwise a random spell could be
            // written as a bare number with a warning. An empty name means the value is an
            // ordinary spell.
            const iWideString placeholder = RandomPlaceholderName(value, 5, RANDOM_SPELL);
            return placeholder.Empty() ? NameOrNumber(MAGIC_SPELL_ID, value, attribute) : placeholder;
        }
        case Read::kArtifact:
            return ArtifactName(value);
        case Read::kArtifactOrRandom: {
            // Values from RANDOM_ARTIFACT to RANDOM_ARTIFACT + 4 get a placeholder name, and
            // others go on to the lookup by id.
            const iWideString placeholder = RandomPlaceholderName(value, 4, RANDOM_ARTIFACT);
            return placeholder.Empty() ? ArtifactName(value) : placeholder;
        }
        case Read::kHero:
            return HeroName(value);
    }
    return sh_int(value);
}

void WriteParam(XmlBuilder& builder, const Param& param, int32_t value) {
    // A parameter the type does not have leaves no attribute, so whatever value it held comes back
    // as 0.
    if (param.read == Read::kZero) return;
    builder.AddAttribute(param.attribute, ParamText(param.read, value, param.attribute));
}

// One element per item; an item whose type has no name cannot be read back as itself,
// so it is left out with a warning.
template <class Item, size_t Types, size_t N>
void WriteItems(XmlBuilder& builder, const wchar_t* element, const iWideString (&typeNames)[Types],
                const ItemLayout (&layouts)[N], const std::vector<Item>& items) {
    for (const Item& item : items) {
        // The type is used as an index into both tables below, so it is checked before either is
        // touched.
        if (item.m_type < 0 || item.m_type >= static_cast<int32_t>(N)) {
            LOG_WARN(kGroup, "%s of type %d has no name; not written", iWideString(element), item.m_type);
            continue;
        }
        const ItemLayout& layout = layouts[item.m_type];
        builder.StartElement(element);
        builder.AddAttribute(L"Type", typeNames[item.m_type]);
        // The order of these two calls sets the order of the attributes, and the members must
        // match those ReadItem fills through the constructor.
        WriteParam(builder, layout.first, item.m_fParam);
        WriteParam(builder, layout.second, item.m_sParam);
        builder.EndElement();
    }
}

// "Type" names a row of the type table (or is a number, with a warning); a type
// without a layout is kept as it came, without parameters.
template <class Item, size_t Types, size_t N>
Item ReadItem(const iWideString (&typeNames)[Types], const ItemLayout (&layouts)[N], const Attributes& attributes) {
    const int32_t type = ENUM_VALUE(typeNames, attributes[L"Type"], kGroup);
    // Such an item stays in memory with both parameters 0, but WriteItems leaves it out when the
    // container is saved.
    if (type < 0 || type >= static_cast<int32_t>(N)) return Item(type, 0, 0);
    const ItemLayout& layout = layouts[type];
    const int32_t first = ReadParam(layout.first, attributes);
    const int32_t second = ReadParam(layout.second, attributes);
    return Item(type, first, second);
}

}  // namespace

iRewardsCtr::~iRewardsCtr() = default;
iReqsCtr::~iReqsCtr() = default;

void iRewardsCtr::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)flag;
    // Only the element itself is taken, by its exact path, and each one adds an item. Other paths
    // are passed over without a warning.
    if (path != L"Reward") return;
    Add(ReadItem<iRewardItem>(REWARD_ITEM_TYPE_ID, kRewardLayouts, attributes));
}

void iRewardsCtr::WriteToXML(XmlBuilder& builder) const {
    WriteItems(builder, L"Reward", REWARD_ITEM_TYPE_ID, kRewardLayouts, m_items);
}

void iReqsCtr::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)flag;
    // Works as for rewards, but with the requirement names and layouts, so the same type number
    // means something else here.
    if (path != L"Req") return;
    Add(ReadItem<iReqItem>(REQ_ITEM_TYPE_ID, kReqLayouts, attributes));
}

void iReqsCtr::WriteToXML(XmlBuilder& builder) const {
    WriteItems(builder, L"Req", REQ_ITEM_TYPE_ID, kReqLayouts, m_items);
}

// Replaces a placeholder in m_fParam by a real id, in place, and leaves m_sParam alone. Other
// items are not changed. When nothing suitable is found the placeholder stays, so a later call
// tries again.
void iRewardItem::FinalizeRandoms() {
    if (m_type == RIT_ARTIFACT && m_fParam >= RANDOM_ARTIFACT && m_fParam <= RANDOM_ARTIFACT + 4) {
        // The distance from the base is the level: RANDOM_ARTIFACT + 3 asks for level 3, and the
        // bare "Random" asks for level 0.
        const uint32_t level = static_cast<uint32_t>(m_fParam - RANDOM_ARTIFACT);
        const uint16_t art = ItemMgr().ArtifactMgr().SelectRandomArtifact(level);
        // Kept unresolved rather than turned into an artifact that does not exist.
        if (art == iArtifactMgr::kNoArtifact) {
            LOG_WARN(kGroup, "no artifact of level %u for a random reward; placeholder kept", level);
            return;
        }
        m_fParam = art;
    } else if (m_type == RIT_MAGICSPELL && m_fParam >= RANDOM_SPELL && m_fParam <= RANDOM_SPELL + 5) {
        const int32_t level = m_fParam - RANDOM_SPELL;
        // Level 0 takes the mask with the five low bits set. Other levels take one table entry, so
        // level 3 reads SPELL_LEVEL_MASKS[2]. The range test above keeps the index between 0 and
        // 4.
        const uint8_t levels = level == 0 ? 0x1F : static_cast<uint8_t>(SPELL_LEVEL_MASKS[level - 1]);
        std::vector<uint16_t> spells;
        SelectSpells(spells, MakeSpellFilter(3, levels, 0x0F), 1, MSP_INVALID);
        // The selection can come back empty, and front() on an empty vector is undefined, so this
        // must be tested before the spell is taken.
        if (spells.empty()) {
            LOG_WARN(kGroup, "no spell of level %d for a random reward; placeholder kept", level);
            return;
        }
        m_fParam = spells.front();
    }
}
