/*
 * An Item element picks the row of its ship kind and stores the id there, and the Mineral elements
 * of its cost block then set one price each in the same row. The row is carried from call to call
 * in m_current, so prices have to follow their item.
 */
#include "catalogue/ShipsReader.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"

namespace {
constexpr const char* kGroup = "ships_loading";
}

bool xmlShipsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    LOG_DEBUG(kGroup, "Parsing %s", path);
    if (path == L"Ships.Item") {
        m_current = ENUM_INDEX(SHIP_TYPE_ID, attributes[L"type"], kGroup).value_or(-1);
        if (m_current >= 0) m_table[m_current].id = attributes[L"id"];
    } else if (path == L"Ships.Item.cost.Mineral") {
        if (m_current < 0) {
            LOG_WARN(kGroup, "%s without a valid ship kind, skipped", path);
            return true;
        }
        const std::optional<int> mineral = ENUM_INDEX(MINERAL_ID, attributes[L"MineralType"], kGroup);
        if (!mineral) return true;
        // The quantity is assigned, not added: a mineral listed twice keeps the last amount.
        m_table[m_current].cost[*mineral] = attributes[L"Quantity"].GetInt(10);
    }
    return true;
}

bool xmlShipsLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlShipsReader>(path, kGroup);
}

iWideString ShipsSummary() {
    int filled = 0;
    for (const SHIP_TYPE_DESCRIPTOR& row : SHIP_TYPE_DESC)
        if (!row.id.Empty() || !row.cost.IsZero()) ++filled;
    return iFormat("ships: %d of %d rows", filled, static_cast<int>(SHIP_TYPE_COUNT));
}
