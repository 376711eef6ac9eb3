// Reader of "xml/ownerables.xml": the constructions players capture and flag (mines,
// lighthouses ...), each an ownerable prototype in the item manager under its string
// id, with its map pictures and the place of its owner's flag.
#pragma once

#include <cstdint>

#include "catalogue/CnstProtos.h"
#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlOwnerablesReader : public iXMLParser {
public:
    // The flag-offset attributes, by RESOLUTION_SCALE.
    static const iWideString FLAG_ANCHOR_NAMES[RESOLUTION_SCALE_COUNT];

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    // The prototype of the last item; null before the first and after one that made
    // no prototype or was not registered.
    iOwnCnstT* m_current = nullptr;
    uint16_t m_nextId = 0;
};

bool xmlOwnerablesLoadFromFile(const iWideString& path);

// "ownerables: 9" for reports.
iWideString OwnerablesSummary();
