// The computer player: a player whose turns the computer plays. What the world needs
// of it so far is that it exists, answers to its own class and tells its kind; the
// turn itself and the choices the map objects hand to it are the computer player's
// own work.
#pragma once

#include "core/Enums.h"
#include "core/Geometry.h"
#include "world/Player.h"

class iCastle;
class iHero;

class iAI_Player : public iPlayer {
public:
    IMPLEMENT_TYPE_AWARE(iAI_Player)

    iAI_Player(PLAYER_TYPE_MASK typeMask, PLAYER_ID id, NATION_TYPE nation, const iSize& mapSize);
    // The computer takes a player over, with everything it holds.
    explicit iAI_Player(iPlayer& other) : iPlayer(other) {}
    ~iAI_Player() override;

    PLAYER_TYPE PlayerType() const override { return PT_COMPUTER; }

    // Objects came into view of a walking hero: the computer's plans do not change
    // for that.
    virtual void ProcessItemChanges() {}

    // Where a hero fleeing a battle goes: of the player's castles that no hero visits,
    // the nearest to the hero in map steps (diagonal steps count one), the earlier in
    // the castle list on a tie; null when every castle has a visitor or there is none.
    iCastle* SelectBestCastleForEscape(const iHero* hero) const;
};
