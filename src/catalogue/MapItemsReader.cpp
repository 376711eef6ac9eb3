/*
 * Sorts the sound files named in the XML into lists by map-item type, with the pick-up sounds of
 * minerals going into lists by mineral instead. An item element sets the current type, and the
 * sound elements after it append to that type's lists. Nothing is cleared first, so loading twice
 * adds the sounds twice.
 */
#include "catalogue/MapItemsReader.h"

#include <optional>

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"

namespace {
constexpr const char* kGroup = "mapitems_loading";
}

MapItemsTables MapItemsTables::Global() {
    // The struct holds references, so copies of it still append to these same global arrays.
    return MapItemsTables{MAP_ITEM_AMBIENT, MAP_ITEMS_PICKUP, MINERAL_PICKUP};
}

bool xmlMapItemsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"MapItems.MapItem") {
        m_type = ENUM_INDEX(MAP_ITEM_TYPE_ID, attributes[L"type"], kGroup).value_or(-1);
        return true;
    }
    const bool ambient = path == L"MapItems.MapItem.AmbientSound";
    if (!ambient && path != L"MapItems.MapItem.PickupSound") return true;
    if (m_type < 0) {
        LOG_WARN(kGroup, "%s without a valid item type, skipped", path);
        return true;
    }
    const iWideString file = attributes[L"file"];
    if (ambient) {
        m_tables.ambient[m_type].push(file);
    } else if (m_type == MAPITEM_MINERAL) {
        // An unknown mineral drops only this sound; the current item type stays valid for the
        // elements that follow.
        const std::optional<int> mineral = ENUM_INDEX(MINERAL_ID, attributes[L"mineralType"], kGroup);
        if (mineral) m_tables.mineralPickup[*mineral].push(file);
    } else {
        m_tables.pickup[m_type].push(file);
    }
    return true;
}

bool xmlMapItemsLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlMapItemsReader>(path, kGroup);
}

iWideString MapItemsSummary() {
    int ambient = 0;
    int pickup = 0;
    int types = 0;
    for (int t = 0; t < MAPITEM_COUNT; ++t) {
        size_t picks = MAP_ITEMS_PICKUP[t].size();
        // Pick-up sounds of minerals are filed by mineral, so their lists are added here and
        // minerals still count as one item type.
        if (t == MAPITEM_MINERAL)
            for (const SoundList& list : MINERAL_PICKUP) picks += list.size();
        ambient += static_cast<int>(MAP_ITEM_AMBIENT[t].size());
        pickup += static_cast<int>(picks);
        if (picks + MAP_ITEM_AMBIENT[t].size() != 0) ++types;
    }
    return iFormat("map items: %d ambient and %d pick-up sounds for %d item types", ambient, pickup, types);
}
