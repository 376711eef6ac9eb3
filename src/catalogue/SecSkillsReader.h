// Reader of "xml/secskills.xml": the further skill each level of a secondary skill
// raises, and by how much.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/HeroDesc.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlSecSkillsReader : public iXMLParser {
public:
    using Table = SEKSKILL_DESCRIPTOR[SECSK_COUNT];
    explicit xmlSecSkillsReader(Table& table = SEKSKILL_DESC) : m_table(table) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    Table& m_table;
    // -1 before the first skill and after one that names no row.
    int m_current = -1;
};

bool xmlSecSkillsLoadFromFile(const iWideString& path);

// "secondary skills: 22 of 22 rows" for reports: the skills with any level set.
iWideString SecSkillsSummary();
