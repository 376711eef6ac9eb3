// Reader of "xml/visitables.xml": the constructions any hero may visit (stables,
// shrines, dwellings, treasuries ...), each a visitable prototype of its kind in the
// item manager under its string id, with its texts, pictures, enter sounds, battle
// surface and the values of its kind. Read after the avatars and the artifacts, which
// its pictures and treasure rewards name.
#pragma once

#include <cstdint>

#include "catalogue/CnstProtos.h"
#include "catalogue/XmlParser.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlVisitablesReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    void ReadItem(const Attributes& attributes);
    void ReadMineral(const iWideString& path, const Attributes& attributes);
    void ReadTreasure(const iWideString& path, const Attributes& attributes);

    // The prototype of the last item; null before the first and after one that made
    // no prototype or was not registered, so that its children go nowhere.
    iVisCnstT* m_current = nullptr;
    // Every item uses up a number, also one that is skipped.
    uint16_t m_nextId = 0;
};

bool xmlVisitablesLoadFromFile(const iWideString& path);

// "visitables: 90 of 17 kinds" for reports.
iWideString VisitablesSummary();
