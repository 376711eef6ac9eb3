// Reader of "xml/mapitems.xml": the ambient and pick-up sounds of the things heroes
// pick up from the ground, by map-item type, and for mineral piles by mineral.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/SoundDesc.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

// The lists the reader appends to.
struct MapItemsTables {
    using ByItem = SoundList[MAPITEM_COUNT];
    using ByMineral = SoundList[MINERAL_COUNT];
    ByItem& ambient;
    ByItem& pickup;
    ByMineral& mineralPickup;

    // The game's own tables.
    static MapItemsTables Global();
};

class xmlMapItemsReader : public iXMLParser {
public:
    explicit xmlMapItemsReader(const MapItemsTables& tables = MapItemsTables::Global()) : m_tables(tables) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    MapItemsTables m_tables;
    // -1 before the first item type and after one that names no list.
    int m_type = -1;
};

bool xmlMapItemsLoadFromFile(const iWideString& path);

// "map items: 12 ambient and 20 pick-up sounds for 9 item types" for reports.
iWideString MapItemsSummary();
