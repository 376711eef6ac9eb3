// Reader of "xml/move_cost.xml": the movement cost of each surface.
#pragma once

#include <cstdint>

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/MapDesc.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlMoveCostReader : public iXMLParser {
public:
    using Table = uint8_t[SURF_COUNT];
    explicit xmlMoveCostReader(Table& table = SURF_MOVE_COST) : m_table(table) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    Table& m_table;
};

bool xmlMoveCostLoadFromFile(const iWideString& path);

// "move costs: 13 of 13 surfaces" for reports: the surfaces whose cost is set.
iWideString MoveCostSummary();
