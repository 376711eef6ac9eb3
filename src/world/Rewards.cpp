#include "world/Rewards.h"

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"

namespace {

constexpr const char* kGroup = "vd";

int32_t Number(const Attributes& attributes, const wchar_t* name) {
    return attributes[name].GetInt(10);
}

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

}  // namespace

iRewardsCtr::~iRewardsCtr() = default;
iReqsCtr::~iReqsCtr() = default;

void iRewardsCtr::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)flag;
    if (path != L"Reward") return;
    const int32_t type = ENUM_VALUE(REWARD_ITEM_TYPE_ID, attributes[L"Type"], kGroup);
    int32_t first = 0;
    int32_t second = 0;
    switch (type) {
        case RIT_MINERAL:
            first = ENUM_VALUE(MINERAL_ID, attributes[L"MineralType"], kGroup);
            second = Number(attributes, L"Quantity");
            break;
        case RIT_EXPERIENCE:
        case RIT_MANAPTS:
        case RIT_TRAVELPTS:
            second = Number(attributes, L"Quantity");
            break;
        case RIT_MORALE:
        case RIT_LUCK:
            second = Number(attributes, L"Mod");
            break;
        case RIT_FURTSKILL:
            first = ENUM_VALUE(FURTSKILL_ID, attributes[L"FurtSkill"], kGroup);
            second = Number(attributes, L"Mod");
            break;
        case RIT_ARTIFACT:
            first = ArtifactFromText(attributes[L"ArtifactId"]);
            second = Number(attributes, L"Mod");
            break;
        case RIT_MAGICSPELL:
            first = SpellFromText(attributes[L"Spell"]);
            second = Number(attributes, L"Mod");
            break;
        case RIT_CREATGROUP:
            first = ENUM_VALUE(CREAT_ID, attributes[L"CreatureType"], kGroup);
            second = Number(attributes, L"Quantity");
            break;
        case RIT_SECSKILL:
            first = ENUM_VALUE(SECSKILL_ID, attributes[L"SecSkill"], kGroup);
            second = Number(attributes, L"Mod");
            break;
        case RIT_TELEPORT:
            first = Number(attributes, L"OutIndex");
            break;
        default:
            // A type outside the table is kept as it came, without parameters.
            break;
    }
    Add(iRewardItem(type, first, second));
}

void iRewardsCtr::WriteToXML(XmlBuilder& builder) const {
    // The XML writer does not exist yet; until it does a reward list writes nothing.
    (void)builder;
}

void iReqsCtr::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)flag;
    if (path != L"Req") return;
    const int32_t type = ENUM_VALUE(REQ_ITEM_TYPE_ID, attributes[L"Type"], kGroup);
    int32_t first = 0;
    int32_t second = 0;
    switch (type) {
        case RQIT_MINERAL:
            first = ENUM_VALUE(MINERAL_ID, attributes[L"MineralType"], kGroup);
            second = Number(attributes, L"Quantity");
            break;
        case RQIT_MANAPTS:
        case RQIT_TRAVELPTS:
        case RQIT_MORALE:
        case RQIT_LUCK:
            second = Number(attributes, L"Quantity");
            break;
        case RQIT_ARTIFACT:
            first = ArtifactIdByName(attributes[L"ArtifactId"]);
            second = Number(attributes, L"State");
            break;
        case RQIT_DATE:
            first = Number(attributes, L"Date");
            second = Number(attributes, L"Cond");
            break;
        case RQIT_FURTSKILL:
            first = ENUM_VALUE(FURTSKILL_ID, attributes[L"FurtSkill"], kGroup);
            second = Number(attributes, L"Level");
            break;
        case RQIT_SECSKILL:
            first = ENUM_VALUE(SECSKILL_ID, attributes[L"SecSkill"], kGroup);
            second = ENUM_VALUE(SECSKILL_LEVEL_ID, attributes[L"Level"], kGroup);
            break;
        case RQIT_MAGICSPELL:
            first = ENUM_VALUE(MAGIC_SPELL_ID, attributes[L"Spell"], kGroup);
            second = Number(attributes, L"State");
            break;
        case RQIT_CREATGROUP:
            first = ENUM_VALUE(CREAT_ID, attributes[L"CreatureType"], kGroup);
            second = Number(attributes, L"Quantity");
            break;
        case RQIT_HERO:
            first = HeroProtoIdByName(attributes[L"Hero"]);
            break;
        case RQIT_LEVEL:
            first = Number(attributes, L"Level");
            break;
        default:
            break;
    }
    Add(iReqItem(type, first, second));
}

void iReqsCtr::WriteToXML(XmlBuilder& builder) const {
    // The XML writer does not exist yet; until it does a requirement list writes nothing.
    (void)builder;
}
