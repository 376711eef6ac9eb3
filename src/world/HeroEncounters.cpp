// The hero's meetings with other heroes on the map.
#include "battle/BattleInfo.h"
#include "game/Game.h"
#include "world/Hero.h"

void iHero::AttackHero(iHero* enemy) {
    if (!enemy) return;
    const iPoint& pos = enemy->Pos();
    const iGameWorld& world = Game().World();
    const SURF_TYPE surface =
        world.IsValidPos(pos.x, pos.y) ? world.GetAt(pos.x, pos.y).Surf(iCell::TOP_LEFT) : SURF_NONE;
    Game().BeginBattle(iBattleInfo(this, enemy), surface, pos.x + pos.y, false);
}

void iHero::MeetHero(iHero* other) {
    (void)other;
}
