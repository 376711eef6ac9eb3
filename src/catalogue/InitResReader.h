// Reader of "xml/initial_resources.xml": the starting treasuries by kind of player and
// difficulty.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/MineralSet.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlInitResReader : public iXMLParser {
public:
    using Table = iMineralSet[INITIAL_RESOURCES_KINDS][DIFF_COUNT];
    explicit xmlInitResReader(Table& table = INITIAL_RESOURCES) : m_table(table) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    Table& m_table;
    // 0 before any set, then 1 for human players and 2 for every other kind.
    int m_playerKind = 0;
    // -1 before any difficulty and after one that names no column.
    int m_difficulty = -1;
};

bool xmlInitResLoadFromFile(const iWideString& path);

// "initial resources: 10 of 10 sets" for reports: the sets holding any amount.
iWideString InitResSummary();
