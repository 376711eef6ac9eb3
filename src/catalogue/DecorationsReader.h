// Reader of "xml/decorations.xml": the decoration prototypes, each a named arrangement
// of avatars (by their string ids in "xml/avatars.xml") in the item manager's
// decoration map.
#pragma once

#include "catalogue/AvatarsHolder.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/XmlParser.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlDecorationsReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    // The holder of the last "Item"; null before the first.
    iAvatarsHolder* m_current = nullptr;
};

bool xmlDecorationsLoadFromFile(const iWideString& path);

// "decorations: 60" for reports: the decorations the item manager holds.
iWideString DecorationsSummary();
