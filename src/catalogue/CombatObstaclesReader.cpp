/*
 * Builds one obstacle at a time while the parser walks its element. Entering an item resets the
 * working record and reads its own attributes, nested surface elements add bits to that record,
 * and leaving the item hands it to the obstacle manager, so an obstacle is stored only once its
 * surfaces are known. The summary queries the same manager afterwards, surface by surface.
 */
#include "catalogue/CombatObstaclesReader.h"

#include <optional>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"
#include "core/MapDesc.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"

namespace {
constexpr const char* kGroup = "combat_obstacles_loading";
}

bool xmlCombatObstaclesReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    LOG_DEBUG(kGroup, "Parsing %s", path);
    if (path == L"CombatObstacles.Item") {
        // A fresh record is needed for each item: surfaces are only ever ORed in, so bits of the
        // previous obstacle would otherwise carry over.
        m_item = iBatObstMgr::iItem();
        m_inItem = true;
        m_item.offsets[RESOLUTION_4X] = ParsePnt(attributes[L"offset4x"]);
        m_item.size = static_cast<uint8_t>(attributes[L"size"].GetUInt(10));
        // A layer outside the table leaves the ground layer.
        m_item.level =
            static_cast<uint8_t>(ENUM_INDEX(SPRITE_LEVEL_ID, attributes[L"level"], kGroup).value_or(SPL_GROUND));
        const iWideString sprite = attributes[L"sprite"];
        for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
            const iWideString name = iFormat(L"%s_%s", sprite, ResolutionManager::Suffix(scale));
            const uint32_t sid = gSpriteMgr.getId(name);
            // A missing sprite is logged but does not stop the item: the kNoSprite value is stored
            // for that scale and the obstacle is still added.
            if (sid == iSpriteMgr::kNoSprite) LOG_ERROR(kGroup, "cannot find sprite for a combat obstacle: %s", name);
            m_item.sprites[scale] = sid;
        }
    } else if (path == L"CombatObstacles.Item.Surf") {
        if (!m_inItem) {
            LOG_WARN(kGroup, "%s without an obstacle, skipped", path);
            return true;
        }
        const std::optional<int> surface = ENUM_INDEX(SURF_TYPE_ID, attributes[L"type"], kGroup);
        // Bits gather over several elements, so their order and repeats do not matter. An unknown
        // surface name adds no bit.
        if (surface) m_item.surfaces |= static_cast<uint16_t>(SURF_TYPE_MASK[*surface]);
    }
    return true;
}

bool xmlCombatObstaclesReader::OnLeaveElement(const iWideString& path) {
    if (path == L"CombatObstacles.Item" && m_inItem) {
        ItemMgr().BatObstMgr().Add(m_item, kGroup);
        m_inItem = false;
    }
    return true;
}

bool xmlCombatObstaclesLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlCombatObstaclesReader>(path, kGroup);
}

iWideString CombatObstaclesSummary() {
    const iBatObstMgr& obstacles = ItemMgr().BatObstMgr();
    int served = 0;
    for (int s = 0; s < SURF_COUNT; ++s) {
        std::vector<uint16_t> found;
        obstacles.SelectItems(found, static_cast<SURF_TYPE>(s));
        // Counts surfaces with at least one obstacle, so an obstacle that fits three surfaces can
        // serve all three.
        if (!found.empty()) ++served;
    }
    return iFormat("combat obstacles: %d for %d of %d surfaces", static_cast<int>(obstacles.Count()), served,
                   static_cast<int>(SURF_COUNT));
}
