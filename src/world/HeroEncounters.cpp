// The hero's encounters on the map: constructions it enters, heroes it attacks or
// meets, and the objects its visits make vanish.
#include <memory>

#include "ai/AI_Player.h"
#include "battle/BattleInfo.h"
#include "core/Log.h"
#include "game/Game.h"
#include "objects/OwnCnst.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

void iHero::ActivateConstruction(iMapCnst* cnst) {
    // A hero standing on no construction has nothing to enter.
    if (cnst) cnst->Activate(this, IsActor());
}

void iHero::AttackHero(iHero* enemy) {
    if (!enemy) return;
    const iPoint& pos = enemy->Pos();
    const iGameWorld& world = Game().World();
    const SURF_TYPE surface =
        world.IsValidPos(pos.x, pos.y) ? world.GetAt(pos.x, pos.y).Surf(iCell::TOP_LEFT) : SURF_NONE;
    Game().BeginBattle(iBattleInfo(this, enemy), surface, pos.x + pos.y, false);
}

void iHero::MeetHero(iHero* other) {
    // Heroes of a computer player trade; a human's meeting is the screens' business.
    if (auto* computer = DynamicCast<iAI_Player>(m_pOwner)) computer->MeetHeroes(this, other);
}

void iHero::EnterCastle(iCastle* castle) {
    (void)castle;
}

void iHero::DisappearOwnCnst(iOwnCnst* cnst) {
    Game().OnDisapObject(cnst);
    RefreshAfterDisappearance();
}

void iHero::RefreshAfterDisappearance() {
    Game().World().InitPassMap();
    if (!m_pOwner) return;
    m_pOwner->SetPassMapDirty();
    m_pOwner->UpdatePassMap();
    m_pOwner->UpdateVisItems();
}
