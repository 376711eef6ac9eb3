// Reader of "xml/castles.xml": each item is one castle layout (a size and an
// orientation) and yields a castle prototype of every castle type, keyed
// "<castlename>_<item id>", with the map pictures of the seven real types.
#pragma once

#include <array>
#include <cstdint>

#include "catalogue/CastleProtos.h"
#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlCastlesReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    // The prototypes of the last item, by castle type; all null before the first item
    // and after one that was skipped, one null where the item manager refused it.
    std::array<iCastleT*, CTLT_COUNT> m_current{};
    bool m_haveItem = false;
    // Prototypes made so far; the next one's number is one more.
    uint32_t m_made = 0;
};

bool xmlCastlesLoadFromFile(const iWideString& path);

// "castles: 64 prototypes of 8 layouts" for reports.
iWideString CastlesSummary();
