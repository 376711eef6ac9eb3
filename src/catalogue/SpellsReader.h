// Reader of "xml/spells.xml": every spell's kind, level, school, class, cost, the
// parameters by the caster's school level, its animation and its cast sounds.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/SpellDesc.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlSpellsReader : public iXMLParser {
public:
    using Table = SPELL_DESCRIPTOR[MSP_COUNT];
    explicit xmlSpellsReader(Table& table = SPELL_DESCRIPTORS) : m_table(table) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

    // The target mask of a name of SPELL_TARGET_TYPE_MASK_ID; -1 (every bit) for any
    // other name, the empty one included.
    static int SelectTargetType(const iWideString& name);

private:
    void ReadSpell(const Attributes& attributes);
    void ReadLevel(SPELL_DESCRIPTOR& row, int level, const Attributes& attributes);

    Table& m_table;
    // -1 before the first spell and after one that names no row.
    int m_current = -1;
};

bool xmlSpellsLoadFromFile(const iWideString& path);

// "spells: 46 of 46 rows" for reports: the rows that differ from an empty row.
iWideString SpellsSummary();
