#include "objects/VisCnst.h"

#include "catalogue/HeroProtos.h"
#include "world/Hero.h"

iVisCnst::iVisCnst(iVisCnstT* proto, const iPoint& pos, bool ownDialogs)
    : iMapCnst(pos), m_bOwnDialogs(ownDialogs), m_pProto(proto) {}

iVisCnst::~iVisCnst() = default;

void iVisCnst::Unvisit(const iHero* hero) {
    if (hero && hero->Proto()) m_visitedBy.erase(hero->Proto()->Id());
}
