#include "world/Rewards.h"

#include <cstddef>
#include <cstdint>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"

namespace {

constexpr const char* kGroup = "vd";

// "Random", then "Random1" .. "Random<levels>": the placeholder base + level.
bool RandomPlaceholder(const iWideString& text, int32_t levels, int32_t base, int32_t& value) {
    if (text == L"Random") {
        value = base;
        return true;
    }
    for (int32_t level = 1; level <= levels; ++level) {
        if (text == iFormat(L"Random%d", level)) {
            value = base + level;
            return true;
        }
    }
    return false;
}

// An artifact string id; 0xFFFF, with a warning, when it names no artifact.
int32_t ArtifactIdByName(const iWideString& text) {
    const uint16_t id = ItemMgr().ArtifactMgr().getId(text);
    if (id == iArtifactMgr::kNoArtifact) LOG_WARN(kGroup, "reward or requirement names no artifact: %s", text);
    return id;
}

int32_t ArtifactFromText(const iWideString& text) {
    int32_t value = 0;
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
    kSpellOrRandom,
    kArtifact,
    kArtifactOrRandom,
    kHero,
};

struct Param {
    Read read;
    const wchar_t* attribute;
};
constexpr Param kZero{Read::kZero, nullptr};

// The attributes of one item type's two parameters, in writing order.
struct ItemLayout {
    int32_t type;
    Param first;
    Param second;
};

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
    if (static_cast<int32_t>(N) != types) return false;
    for (size_t i = 0; i < N; ++i)
        if (layouts[i].type != static_cast<int32_t>(i)) return false;
    return true;
}
static_assert(CoversTypes(kRewardLayouts, RIT_COUNT));
static_assert(CoversTypes(kReqLayouts, RQIT_COUNT));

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

// "Type" names a row of the type table (or is a number, with a warning); a type
// without a layout is kept as it came, without parameters.
template <class Item, size_t Types, size_t N>
Item ReadItem(const iWideString (&typeNames)[Types], const ItemLayout (&layouts)[N], const Attributes& attributes) {
    const int32_t type = ENUM_VALUE(typeNames, attributes[L"Type"], kGroup);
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
    if (path != L"Reward") return;
    Add(ReadItem<iRewardItem>(REWARD_ITEM_TYPE_ID, kRewardLayouts, attributes));
}

void iRewardsCtr::WriteToXML(XmlBuilder& builder) const {
    // The XML writer does not exist yet; until it does a reward list writes nothing.
    (void)builder;
}

void iReqsCtr::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)flag;
    if (path != L"Req") return;
    Add(ReadItem<iReqItem>(REQ_ITEM_TYPE_ID, kReqLayouts, attributes));
}

void iReqsCtr::WriteToXML(XmlBuilder& builder) const {
    // The XML writer does not exist yet; until it does a requirement list writes nothing.
    (void)builder;
}
