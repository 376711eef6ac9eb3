/*
 * Turns each "Artifacts.Item" element into one artifact prototype and hands it to the artifact
 * manager, which owns it from then on. The element handler reads the attributes, skips an item
 * whose kind or body place is unknown, builds the subclass for the kind, finds its icons and only
 * then registers it. Numeric ids follow registration order, so a skipped item uses up no id. Icons
 * are looked up by name during parsing, so the sprite set has to be read before this file. After
 * parsing, the load function lets the ultimate artifact take its pictures, and the summary counts
 * the manager's artifacts by level.
 */
#include "catalogue/ArtifactsReader.h"

#include <memory>
#include <optional>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"

namespace {

constexpr const char* kGroup = "artifacts_loading";
// The levels the summary counts one by one. Its text spells out four counts by hand, so a change
// here needs the format string changed too.
constexpr int kLevels = 4;

// The bonus a further-skill artifact gives the creatures of one type: the first of the
// three bonus attributes present gives its kind and amount.
iCreatBonus ReadCreatureBonus(const Attributes& attributes) {
    // Starts as creature type -1 with amount 0, and stays so without a "creatures" attribute, even
    // if a bonus attribute is present.
    iCreatBonus bonus;
    if (!attributes.Has(L"creatures")) return bonus;
    // A creature outside the table gets no bonus.
    bonus.m_creatType = ENUM_INDEX(CREAT_ID, attributes[L"creatures"], kGroup).value_or(-1);
    // The search stops at the first match in table order, so a second bonus attribute on the same
    // item is ignored. With none present the kind and amount both stay 0.
    for (int kind = 0; kind < CREAT_BONUS_COUNT; ++kind) {
        if (!attributes.Has(CREAT_BONUS_ID[kind])) continue;
        bonus.m_kind = kind;
        bonus.m_amount = attributes[CREAT_BONUS_ID[kind]].GetInt(10);
        break;
    }
    return bonus;
}

iFurtSkills ReadFurtSkills(const Attributes& attributes) {
    iFurtSkills skills;
    // A skill without an attribute keeps the value a fresh iFurtSkills gives it.
    for (int s = 0; s < FSK_COUNT; ++s)
        if (attributes.Has(FURTSKILL_ID[s])) skills[s] = attributes[FURTSKILL_ID[s]].GetInt(10);
    return skills;
}

// The last school named, in table order; one past the schools when none is.
uint32_t ReadSchool(const Attributes& attributes) {
    uint32_t school = MSCH_COUNT;
    for (int s = 0; s < MSCH_COUNT; ++s)
        if (attributes.Has(MAGSCHOOL_ID[s])) school = static_cast<uint32_t>(s);
    return school;
}

// Asks for one sprite per supported scale, named "artifacts.", the icon, an underscore and the
// scale suffix. A missing sprite is an error in the log only: kNoSprite is stored and the artifact
// is still registered. Scales the device does not support keep the "none" set by the constructor.
void ResolveIcon(iArtT& art, const iWideString& icon) {
    for (const RESOLUTION_SCALE s : gDeviceMgr.SupportedScales()) {
        const iWideString name = iFormat(L"artifacts.%s_%s", icon, ResolutionManager::Suffix(s));
        const uint32_t sid = gSpriteMgr.getId(name);
        if (sid == iSpriteMgr::kNoSprite)
            LOG_ERROR(kGroup, "Artifacts.Item icon %s not found", name);
        else
            LOG_DEBUG(kGroup, "Artifacts.Item icon %s, sid=%d", name, static_cast<int32_t>(sid));
        art.SetSprite(s, sid);
    }
}

}  // namespace

bool xmlArtifactsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path != L"Artifacts.Item") return true;

    const iWideString id = attributes[L"id"];
    const std::optional<int> type = ENUM_INDEX(ARTTYPE_ID, attributes[L"type"], kGroup);
    const iWideString nameKey = attributes[L"name"];
    const iWideString descKey = attributes[L"desc"];
    const uint32_t level = attributes[L"level"].GetUInt(10);
    // The body place picks the hero's equipment cells; none outside the table.
    const std::optional<int> assign = ENUM_INDEX(ARTASSIGN_ID, attributes[L"assign"], kGroup);
    const auto reqLevel = static_cast<uint16_t>(attributes[L"reqlvl"].GetUInt(10));
    int reqSecSkill = SECSK_NONE;
    if (attributes.Has(L"reqss")) {
        // A skill outside the table cannot be asked for: the artifact then requires none.
        reqSecSkill = ENUM_INDEX(SECSKILL_ID, attributes[L"reqss"], kGroup).value_or(SECSK_NONE);
    }
    const iCreatBonus bonus = ReadCreatureBonus(attributes);

    // Both lookups are optional values, empty for a name outside their table, and the dereferences
    // below rely on this test.
    if (!type || !assign) {
        LOG_WARN(kGroup, "Artifact '%s' skipped", id);
        return true;
    }
    const auto place = static_cast<ART_ASSIGN_TYPE>(*assign);
    const auto skill = static_cast<SECONDARY_SKILLS>(reqSecSkill);
    std::unique_ptr<iArtT> art;
    // The kind decides the subclass. Only the further-skill kind takes the creature bonus read
    // above, and only the magic sphere reads a school; on other kinds those attributes have no
    // effect.
    switch (*type) {
        case ARTT_FURTSKILL:
            art = std::make_unique<iArtT_FurtSkill>(id, nameKey, descKey, level, place, reqLevel, skill,
                                                    ReadFurtSkills(attributes), bonus);
            break;
        case ARTT_NEGSPHERE:
            art = std::make_unique<iArtT_NegSphere>(id, nameKey, descKey, level, place, reqLevel, skill);
            break;
        case ARTT_SHOFWAR:
            art = std::make_unique<iArtT_ShOfWar>(id, nameKey, descKey, level, place, reqLevel, skill);
            break;
        case ARTT_CURSWORD:
            art = std::make_unique<iArtT_CurSword>(id, nameKey, descKey, level, place, reqLevel, skill);
            break;
        case ARTT_MAGICSPHERE:
            art = std::make_unique<iArtT_MagicSphere>(id, nameKey, descKey, level, place, reqLevel, skill,
                                                      ReadSchool(attributes));
            break;
        case ARTT_ICEAMULET:
            art = std::make_unique<iArtT_IceAmulet>(id, nameKey, descKey, level, place, reqLevel, skill);
            break;
        case ARTT_ARROWS:
            art = std::make_unique<iArtT_Arrow>(id, nameKey, descKey, level, place, reqLevel, skill);
            break;
        case ARTT_FASTCROSSBOW:
            art = std::make_unique<iArtT_FastCrossbow>(id, nameKey, descKey, level, place, reqLevel, skill);
            break;
        // Reached by a type that is in the name table but has no class here. The index came from
        // that table, so it can be used to print the name.
        default:
            LOG_WARN(kGroup, "Artifact '%s' of type %s: no artifact of that kind exists, skipped", id,
                     ARTTYPE_ID[*type]);
            return true;
    }
    // Has to come before the move below, which leaves the pointer empty. A duplicate therefore has
    // its icons looked up and logged too, before the manager frees it.
    ResolveIcon(*art, attributes[L"icon"]);
    // A string id loaded before keeps its first artifact; the manager drops this one.
    ItemMgr().ArtifactMgr().add(std::move(art), id);
    return true;
}

bool xmlArtifactsLoadFromFile(const iWideString& path) {
    const bool ok = LoadXmlWithReader<xmlArtifactsReader>(path, kGroup);
    iArtifactMgr& artifacts = ItemMgr().ArtifactMgr();
    // Runs even when loading the file failed. Ultimate() is null until the manager's Init has run,
    // and then there is nothing to give pictures to.
    if (artifacts.Ultimate()) artifacts.ResolveUltimateSprites();
    return ok;
}

iWideString ArtifactsSummary() {
    const iArtifactMgr& artifacts = ItemMgr().ArtifactMgr();
    int byLevel[kLevels + 1] = {};
    // Ids are positions from 0 to Count() - 1, so each lookup gives a prototype. They stop below
    // 0xF00, so the cast to 16 bits loses nothing.
    for (size_t i = 0; i < artifacts.Count(); ++i) {
        const uint32_t level = artifacts[static_cast<uint16_t>(i)]->Level();
        // Slot 0 gathers every level outside 1 to 4: level 3 goes to slot 3, levels 0 and 7 both
        // go to slot 0.
        ++byLevel[level >= 1 && level <= kLevels ? level : 0];
    }
    iWideString text = iFormat("artifacts: %d (levels 1-4: %d, %d, %d, %d", static_cast<int>(artifacts.Count()),
                               byLevel[1], byLevel[2], byLevel[3], byLevel[4]);
    // The bracket is closed last so that this part can go inside it, as in "artifacts: 5 (levels
    // 1-4: 2, 1, 1, 0; 1 of other levels)".
    if (byLevel[0] != 0) text.Addf(L"; %d of other levels", byLevel[0]);
    text.Addf(L")");
    return text;
}
