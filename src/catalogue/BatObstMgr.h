// The combat obstacles: what may stand on a battlefield, with its picture, size,
// drawing layer and the surfaces it may appear on. Battles pick their obstacles from
// this list by the battle's surface; an obstacle is referred to by its position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "resources/ResolutionManager.h"

class iBatObstMgr {
public:
    // The battle's obstacle map keeps the low 8 bits of a position and reads 0xFF as
    // "no obstacle", so positions stop below it.
    static constexpr size_t kMaxItems = 0xFF;
    // The sprite catalogue's id for "no sprite".
    static constexpr uint32_t kNoSprite = 0xFFFFFFFFu;

    struct iItem {
        uint16_t surfaces = 0;  // bit n: may appear on SURF_TYPE n
        std::array<uint32_t, RESOLUTION_SCALE_COUNT> sprites{kNoSprite, kNoSprite, kNoSprite};  // by scale
        std::array<iPoint, RESOLUTION_SCALE_COUNT> offsets{};  // drawing offsets by scale
        uint8_t size = 0;                                      // cells: 1, or 2 with the second to the right
        uint8_t level = 0;                                     // SPRITE_LEVEL
    };

    // Appends a copy; false, with a warning in the caller's group, once the positions
    // a battle can tell apart are used up.
    bool Add(const iItem& item, const char* group = "vd");
    size_t Count() const { return m_items.size(); }
    // Null for a position past the list.
    const iItem* Find(uint16_t idx) const { return idx < m_items.size() ? &m_items[idx] : nullptr; }
    const std::vector<iItem>& Items() const { return m_items; }

    // Appends, in list order, the positions of the obstacles allowed on the surface;
    // nothing for a surface outside the surface table.
    void SelectItems(std::vector<uint16_t>& out, SURF_TYPE surface) const;

    void Clear() { m_items.clear(); }

private:
    std::vector<iItem> m_items;
};
