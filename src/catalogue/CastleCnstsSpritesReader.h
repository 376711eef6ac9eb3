// Reader of "xml/castle_constructions_sprites.xml": the picture name of each town
// construction in a castle of each type, from which the castle screens form the
// building thumbnails.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/CastleDesc.h"
#include "core/Enums.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlCastleCnstsSpritesReader : public iXMLParser {
public:
    using Table = iWideString[CTLT_COUNT][CTLCNST_COUNT];
    explicit xmlCastleCnstsSpritesReader(Table& table = CTL_CONST_SPRITES) : m_table(table) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
    bool OnTextBlock(const iWideString& path, const iWideString& text) override;

private:
    Table& m_table;
    // Set by each "Construction" element; -1 before the first and after one that names
    // no construction.
    int m_current = -1;
};

bool xmlCastleCnstsSpritesLoadFromFile(const iWideString& path);

// "castle construction sprites: 265 of 1000 names" for reports: the names not empty.
iWideString CastleCnstsSpritesSummary();
