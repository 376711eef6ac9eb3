// Reader of "xml/castle_constructions.xml": each town construction's kind, cost, kind
// parameters, the castle sizes and types that may have it, and its prerequisites.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/CastleDesc.h"
#include "core/Enums.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlCastleCnstsReader : public iXMLParser {
public:
    using Table = CTLCNST_DESCRIPTOR[CTLCNST_COUNT];
    explicit xmlCastleCnstsReader(Table& table = CTLCNSTS_DESC) : m_table(table) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
    bool OnTextBlock(const iWideString& path, const iWideString& text) override;

private:
    // The row of the current construction, or null (with a warning) when there is none.
    CTLCNST_DESCRIPTOR* CurrentRow(const iWideString& path);
    // The current dependency entry; null when the row has no room for it (reported
    // when its "depend" element opened).
    CTLCNST_DEPEND* CurrentDepend(const iWideString& path);

    Table& m_table;
    // -1 before the first construction and after one that names no row.
    int m_current = -1;
    // Counts the "depend" elements of the current "depends"; -1 before the first.
    int m_depend = -1;
};

bool xmlCastleCnstsLoadFromFile(const iWideString& path);

// "castle constructions: 125 of 125 rows" for reports: the rows a construction element
// has selected (or that hold anything but the empty row).
iWideString CastleCnstsSummary();
