/*
 * Builds ownerable prototypes from XML items and hands them to the item manager, which owns them
 * from then on. The reader keeps only a plain pointer to the last one registered, and the avatar
 * and flag elements that follow are applied through it. Whenever an item yields no registered
 * prototype the pointer is null and its children are skipped with a warning.
 */
#include "catalogue/OwnerablesReader.h"

#include <memory>
#include <optional>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"
#include "world/FurtSkills.h"

namespace {
constexpr const char* kGroup = "ownerables_loading";
constexpr uint8_t kDefaultScouting = 4;
}  // namespace

// Indexed by RESOLUTION_SCALE, so the order of the names has to follow that enum.
const iWideString xmlOwnerablesReader::FLAG_ANCHOR_NAMES[RESOLUTION_SCALE_COUNT] = {L"anchor1x", L"anchor2x",
                                                                                    L"anchor4x"};

bool xmlOwnerablesReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"Ownerables.Item") {
        // Cleared before anything can fail, so that the children of a skipped item are not added
        // to the item before it.
        m_current = nullptr;
        const std::optional<int> type = ENUM_INDEX(OCNSTTYPE_ID, attributes[L"type"], kGroup);
        const iWideString id = attributes[L"id"];
        if (!type) {
            LOG_WARN(kGroup, "Ownerable '%s' skipped with its children", id);
            return true;
        }
        const iWideString nameKey = attributes[L"name"];
        const iWideString msgKey = attributes[L"msg"];
        const iWideString icon = attributes[L"msgIcn"];
        // A missing sprite leaves the catalogue's no-sprite id, with its warning.
        const uint32_t msgIcon = icon.Empty() ? 0 : gSpriteMgr.getId(icon);
        uint8_t scouting = static_cast<uint8_t>(attributes[L"scouting"].GetUInt(10));
        // The test comes after the cut to 8 bits, so 0 and 256 both end as the default of 4, while
        // 260 also gives 4 by the cut alone.
        if (scouting == 0) scouting = kDefaultScouting;

        std::unique_ptr<iOwnCnstT> proto;
        if (*type == OCNST_FURTSKILL) {
            iFurtSkills skills;
            // The attributes are named after the skills themselves. One that is absent leaves the
            // value the skills object was constructed with.
            for (int s = 0; s < FSK_COUNT; ++s)
                if (attributes.Has(FURTSKILL_ID[s])) skills[s] = attributes[FURTSKILL_ID[s]].GetInt(10);
            proto = std::make_unique<iOwnCnstT_FurtSkill>(nameKey, m_nextId, msgKey, msgIcon, scouting, skills);
        } else {
            proto = std::make_unique<iOwnCnstT>(nameKey, m_nextId, msgKey, msgIcon, OCNST_BASIC, scouting);
        }
        // The number moves on for every prototype built, even one the item manager then drops, but
        // not for an item of unknown type. If the second of three items repeats an id, the third
        // still gets number 2 and number 1 is left without a registered prototype.
        ++m_nextId;
        // A string id given before keeps its first prototype: the item manager drops this
        // one with a warning, and its children go nowhere.
        m_current = ItemMgr().addOwnCnstProto(std::move(proto), id);
    } else if (path == L"Ownerables.Item.Avatar" || path == L"Ownerables.Item.FlagOffset") {
        if (!m_current) {
            LOG_WARN(kGroup, "%s without an ownerable, skipped", path);
            return true;
        }
        if (path == L"Ownerables.Item.Avatar") {
            const iPoint offset = ParsePnt(attributes[L"offset"]);
            // An avatar the avatars file lacks is refused with an error.
            m_current->AddAvatarById(attributes[L"id"], static_cast<int16_t>(offset.x), static_cast<int16_t>(offset.y),
                                     kGroup);
        } else {
            // One element carries the anchors for all scales, each in its own attribute; only
            // those of the scales the device supports are read.
            for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales())
                m_current->SetFlagOffset(scale, ParsePnt(attributes[FLAG_ANCHOR_NAMES[scale]]));
        }
    }
    return true;
}

bool xmlOwnerablesLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlOwnerablesReader>(path, kGroup);
}

iWideString OwnerablesSummary() {
    const iItemMgr& mgr = ItemMgr();
    return iFormat("ownerables: %d", static_cast<int>(mgr.OwnCnstCount()));
}
