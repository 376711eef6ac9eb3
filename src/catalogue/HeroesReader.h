// Reader of "xml/heroes.xml": the hero prototypes, numbered from 0 in file order, with
// their starting further skills, secondary skills, spells and hiring price.
#pragma once

#include <cstdint>

#include "catalogue/HeroProtos.h"
#include "catalogue/XmlParser.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlHeroesReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    // The prototype of the last item; null before the first and after one the hero
    // manager refused.
    iHeroT* m_current = nullptr;
    // Prototypes made so far, the refused ones included: the next one's id.
    uint32_t m_made = 0;
};

bool xmlHeroesLoadFromFile(const iWideString& path);

// "heroes: 56 of 7 hero types" for reports.
iWideString HeroesSummary();
