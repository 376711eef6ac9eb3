// Reader of "xml/creatures.xml": every creature's level, nation, combat values, costs,
// growth, perks, battle sprite, missile and sounds.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/CreatureDesc.h"
#include "core/Enums.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlCreaturesReader : public iXMLParser {
public:
    using Table = CREAT_DESCRIPTOR[CREAT_COUNT];
    explicit xmlCreaturesReader(Table& table = CREAT_DESC) : m_table(table) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
    bool OnTextBlock(const iWideString& path, const iWideString& text) override;

private:
    // The row of the current creature, or null (with a warning) when there is none.
    CREAT_DESCRIPTOR* CurrentRow(const iWideString& path);
    void ReadCost(iMineralSet& cost, const Attributes& attributes);

    Table& m_table;
    // -1 before the first creature and after one that names no row.
    int m_current = -1;
};

bool xmlCreaturesLoadFromFile(const iWideString& path);

// "creatures: 137 of 137 rows" for reports: the rows that differ from an empty row.
iWideString CreaturesSummary();
