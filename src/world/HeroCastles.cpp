// The hero's side of castles met on the map: besieging a defended town of another
// player and taking a castle for the hero's player.
#include "battle/BattleInfo.h"
#include "core/Log.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

constexpr const char* kLogGroup = "vd";

// A town is defended by its garrison or by a hero standing in it.
bool IsDefended(const iCastle& castle) {
    return castle.Visitor() != nullptr || !castle.Army().IsEmpty();
}

}  // namespace

void iHero::SiegeCastle(iCastle* castle) {
    if (!castle || !m_pOwner) {
        LOG_WARN(kLogGroup, "a siege needs a castle and a hero with a player");
        return;
    }
    if (castle->Owner() == m_pOwner->PlayerId()) {
        LOG_WARN(kLogGroup, "the hero at (%d,%d) does not besiege a castle of its own player", m_Pos.x, m_Pos.y);
        return;
    }
    if (!IsDefended(*castle)) {
        CaptureCastle(castle, false);
        return;
    }
    const iPoint& pos = castle->Pos();
    const iGameWorld& world = Game().World();
    const SURF_TYPE surface =
        world.IsValidPos(pos.x, pos.y) ? world.GetAt(pos.x, pos.y).Surf(iCell::TOP_LEFT) : SURF_NONE;
    // The castle side takes the visiting hero in; the outcome, the capture included,
    // reaches the world through the two sides when the battle is over.
    Game().BeginBattle(iBattleInfo(this, castle), surface, pos.x + pos.y, false);
}

void iHero::CaptureCastle(iCastle* castle, bool enter) {
    if (!castle || !m_pOwner) {
        LOG_WARN(kLogGroup, "a capture needs a castle and a hero with a player");
        return;
    }
    const PLAYER_ID newOwner = m_pOwner->PlayerId();
    const PLAYER_ID oldOwner = castle->Owner();
    if (oldOwner == newOwner) {
        LOG_WARN(kLogGroup, "the hero at (%d,%d) does not capture a castle of its own player", m_Pos.x, m_Pos.y);
        return;
    }
    iGameWorld& world = Game().World();
    std::unique_ptr<iCastle> taken;
    if (oldOwner == PID_NEUTRAL) {
        taken = world.RemoveCastle(castle);
    } else if (iPlayer* previous = world.FindPlayer(oldOwner)) {
        castle->SetOwner(PID_NEUTRAL);
        // May defeat the old owner; the castle is held here meanwhile.
        taken = previous->RemoveCastle(castle, true);
    }
    if (!taken) {
        LOG_WARN(kLogGroup, "the castle to capture is in no list of the world; it stays where it is");
        if (castle->Owner() != oldOwner) castle->SetOwner(oldOwner);
        return;
    }
    castle->SetOwner(newOwner);
    bool decided = false;
    m_pOwner->AddCastle(std::move(taken), decided, true);
    m_pOwner->OnCaptureCastle(castle);
    if (enter && !decided) EnterCastle(castle);
}
