// Reader of "xml/hero_skills.xml": by hero type, the weights of the primary and
// secondary skills offered at a new level, the ultimate artifact's bonuses and the two
// creature groups of a newly hired hero.
#pragma once

#include <cstdint>

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/HeroDesc.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

// The tables the reader writes.
struct HeroSkillsTables {
    using PrimaryWeights = uint8_t[HERO_TYPE_COUNT][PRSKILL_COUNT];
    using SecondaryWeights = uint8_t[HERO_TYPE_COUNT][SECSK_COUNT];
    using UltimateBonuses = ULTART_MODIF[HERO_TYPE_COUNT][ULTART_MAX_MODIFS];
    using InitialArmies = INITIAL_ARMY_GROUP[HERO_TYPE_COUNT][INITIAL_ARMY_GROUPS];
    PrimaryWeights& primary;
    SecondaryWeights& secondary;
    UltimateBonuses& ultimate;
    InitialArmies& army;

    // The game's own tables.
    static HeroSkillsTables Global();
};

class xmlHeroSkillsReader : public iXMLParser {
public:
    explicit xmlHeroSkillsReader(const HeroSkillsTables& tables = HeroSkillsTables::Global()) : m_tables(tables) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    HeroSkillsTables m_tables;
    // Ultimate-artifact bonuses written since the last "UltArtMod" element.
    int m_ultCount = 0;
};

bool xmlHeroSkillsLoadFromFile(const iWideString& path);

// "hero skills: 7 hero types weighted, 21 ultimate bonuses, 14 army groups" for reports.
iWideString HeroSkillsSummary();
