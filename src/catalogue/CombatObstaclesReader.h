// Reader of "xml/combat_obstacles.xml": what may stand on a battlefield, appended to
// the item manager's obstacle list in file order with the surfaces each may stand on.
#pragma once

#include "catalogue/BatObstMgr.h"
#include "catalogue/XmlParser.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlCombatObstaclesReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
    bool OnLeaveElement(const iWideString& path) override;

private:
    iBatObstMgr::iItem m_item;
    // Whether m_item belongs to an item that is being read (its surfaces go to it).
    bool m_inItem = false;
};

bool xmlCombatObstaclesLoadFromFile(const iWideString& path);

// "combat obstacles: 30 for 13 of 13 surfaces" for reports.
iWideString CombatObstaclesSummary();
