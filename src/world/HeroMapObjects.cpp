// The hero's touch of the things on the map that it touches rather than enters:
// map items and wandering guards, and the end of a walk that such an encounter brings.
#include "game/Game.h"
#include "game/Tutorial.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "resources/SfxMgr.h"
#include "world/Hero.h"
#include "world/Player.h"

void iHero::TouchMapItem(iMapItem* item, bool afterBattle) {
    if (item) item->Activate(this, IsActor(), !afterBattle);
}

void iHero::TouchMapGuard(iMapGuard* guard, bool afterBattle) {
    if (guard) guard->Activate(this, IsActor(), !afterBattle);
}

void iHero::DisappearMapItem(iMapItem* item) {
    if (item) Game().OnDisapObject(item);
}

void iHero::DisappearMapGuard(iMapGuard* guard) {
    if (!guard) return;
    if (IsActor()) gSfxMgr.playSound(L"creature_disappear", false);
    Game().OnDisapObject(guard);
    // The guard may be gone already; the owner's sets must not keep naming it.
    if (m_pOwner) m_pOwner->UpdateVisItems();
}

void iHero::StopMoving() {
    if (m_moves < m_path.GetStepCostTillValid(Game().World().PassMap())) gTutorial.Trigger(TUT_HERO_OUT_OF_MOVES);
    if (!m_bMoving) return;
    m_bMoving = false;
    Game().OnHeroStopMoving(this);
}
