/*
 * Keeps the obstacles in an append-only list up to its limit, so a position stays valid until
 * Clear, and selects them by testing one surface bit against each obstacle's mask.
 */
#include "catalogue/BatObstMgr.h"

#include "core/Log.h"
#include "core/MapDesc.h"

bool iBatObstMgr::Add(const iItem& item, const char* group) {
    if (m_items.size() >= kMaxItems) {
        LOG_WARN(group, "Combat obstacle not loaded: a battle tells no more than %d apart",
                 static_cast<int>(kMaxItems));
        return false;
    }
    m_items.push_back(item);
    return true;
}

void iBatObstMgr::SelectItems(std::vector<uint16_t>& out, SURF_TYPE surface) const {
    // Needed before the next line, where the surface indexes the mask table.
    if (surface < 0 || surface >= SURF_COUNT) return;
    const uint32_t mask = SURF_TYPE_MASK[surface];
    for (size_t idx = 0; idx < m_items.size(); ++idx)
        if ((m_items[idx].surfaces & mask) != 0) out.push_back(static_cast<uint16_t>(idx));
}
