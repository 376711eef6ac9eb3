// The artifact code that reads a hero object (declared in mgr/ArtifactMgr.h), compiled
// with the hero class.
#include "game/Hero.h"
#include "mgr/ArtifactMgr.h"
#include "mgr/HeroProtos.h"

iWideString iArtT_Ultimate::Desc(const iHero* hero) const {
    if (!hero || !hero->Proto()) return Desc();
    return Desc(hero->Proto()->Type());
}

bool iArtT::CanAttach(const iHero* hero) const {
    if (!hero) return false;
    // A required skill outside 0 to SECSK_COUNT - 1 is not looked up on the hero; the level passed
    // on is then -1.
    const int skillLevel = ReqSecSkill() >= 0 && ReqSecSkill() < SECSK_COUNT ? hero->SecSkills().SkillLevel(ReqSecSkill()) : -1;
    return CanAttach(hero->Level(), skillLevel);
}

void iArtT::Attach(iHero* hero) const {
    if (!hero || !hero->Proto()) return;
    const iFurtSkills gained = WearerFurtSkills(hero->Proto()->Type());
    if (!gained.IsZero()) hero->AddVarFurtSkills(gained);
}

// The bonus is worked out again from the hero's type and added negated, so it cancels Attach only
// while WearerFurtSkills gives the same result both times.
void iArtT::Dettach(iHero* hero) const {
    if (!hero || !hero->Proto()) return;
    const iFurtSkills gained = WearerFurtSkills(hero->Proto()->Type());
    if (!gained.IsZero()) hero->AddVarFurtSkills(-gained);
}
