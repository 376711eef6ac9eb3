// Reader of "xml/path_elements.xml": the walls, roads and rivers of the map, each a
// path-element prototype in the item manager, numbered in file order.
#pragma once

#include "catalogue/PathElProtos.h"
#include "catalogue/XmlParser.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlPathElementsReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    // The prototype of the last "Item"; null before the first and after one that was
    // not registered.
    iPathElT* m_current = nullptr;
};

bool xmlPathElementsLoadFromFile(const iWideString& path);

// "path elements: 4 (2 roads, 1 river, 1 wall)" for reports.
iWideString PathElementsSummary();
