// The world screen's controller as the rules reach it: the info bar, the hero and
// castle switchers, the resources bar and the centring of the map. The game object
// relays the world's events here (the world screen's controller implements it).
#pragma once

#include "core/Geometry.h"

class iCastle;
class iHero;
class iMineralSet;
class iPlayer;

class iWorldController {
public:
    virtual ~iWorldController() = default;

    // isActor: the switchers and panels are rebuilt for the new player at the screen.
    virtual void OnPlayerChanged(iPlayer* player, bool isActor) = 0;
    virtual void OnPlayerMineralsChanged(const iPlayer* player, const iMineralSet& oldSet,
                                         const iMineralSet& newSet) = 0;
    virtual void OnCurHeroChanged(iPlayer* player, iHero* hero) = 0;
    virtual void OnCurCastleChanged(iCastle* castle) = 0;
    virtual void OnHeroArmyChanged(iHero* hero) = 0;
    virtual void OnCastleGarrisonChanged(iCastle* castle) = 0;
    virtual void OnHeroListChanged() = 0;
    virtual void OnCastleListChanged() = 0;
    virtual void OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves) = 0;
    virtual void CenterView(const iPoint& cell, bool animated) = 0;
    // A human player cast the town portal: the screen lets the player pick one of its
    // castles and completes the cast with it (iSpell_TownPortal::FinishCast).
    virtual void BeginTownPortal(iHero* hero) = 0;
};
