// Reader of "xml/ships.xml": the identifier and the price of each ship kind.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/ShipDesc.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlShipsReader : public iXMLParser {
public:
    using Table = SHIP_TYPE_DESCRIPTOR[SHIP_TYPE_COUNT];
    explicit xmlShipsReader(Table& table = SHIP_TYPE_DESC) : m_table(table) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    Table& m_table;
    // SINGLE until an item selects a kind; -1 after an item that names no kind.
    int m_current = SHIP_SINGLE;
};

bool xmlShipsLoadFromFile(const iWideString& path);

// "ships: 2 of 2 rows" for reports: the kinds with an id or a cost.
iWideString ShipsSummary();
