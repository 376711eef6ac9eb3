// The artifact code that reads a hero object (declared in mgr/ArtifactMgr.h), compiled
// with the hero class.
#include "game/Hero.h"
#include "mgr/ArtifactMgr.h"
#include "mgr/HeroProtos.h"

iWideString iArtT_Ultimate::Desc(const iHero* hero) const {
    if (!hero || !hero->Proto()) return Desc();
    return Desc(hero->Proto()->Type());
}
