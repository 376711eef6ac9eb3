// The parts of the hero pool (mgr/HeroProtos.h) and of the item manager's game start
// that build or inspect hero objects, compiled with the hero class. The pool records
// each hero's prototype and this file's delete for it, so the catalogue can find and
// free pooled heroes without the game layer's code.
#include "common/Log.h"
#include "game/Hero.h"
#include "mgr/HeroProtos.h"
#include "mgr/ItemMgr.h"

namespace {
void DestroyHero(iHero* hero) {
    delete hero;
}
}  // namespace

void iHeroesMgr::InitObjects() {
    CleanupObjects();
    for (const auto& proto : m_protos) Append(new iHero(proto.get(), 0, false), proto.get(), &DestroyHero);
}

bool iHeroesMgr::Put(iHero* hero) {
    if (!hero) return false;
    const iHeroT* proto = hero->Proto();
    if (!proto) {
        LOG_ERROR("vd", "A hero without a prototype cannot return to the pool");
        return false;
    }
    for (const Pooled& entry : m_pool)
        if (entry.proto->Id() == proto->Id()) return false;
    Append(hero, proto, &DestroyHero);
    return true;
}

void iItemMgr::OnGameStart() {
    m_heroesMgr.InitObjects();
    m_castleRepos.InitCastles();
    m_heroObjectsCreated = true;
}
