// The game object: it holds the world of the running game, the started flag and the
// end-of-turn request, and receives every world event the rules raise. Its hooks
// forward the events to the map screen and the map view once those exist; here they
// carry the rules' own effects only (a vanishing object leaves the world at once).
//
// Code reaches the game object through Game(), never through a copy of the reference:
// a test installs its own game object (tests/support/RecordingGame.h records every hook
// with its arguments) for its lifetime with InstallGame, and Game() answers it.
#pragma once

#include <list>
#include <memory>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "world/FogCircle.h"
#include "world/GameWorld.h"

class iBaseMapObject;
class iBattleInfo;
class iCastle;
class iHero;
class iMineralSet;
class iOwnCnst;
class iPlayer;
class iShip;

class iGame {
public:
    iGame();
    iGame(const iGame&) = delete;
    iGame& operator=(const iGame&) = delete;
    virtual ~iGame();

    iGameWorld& World() { return *m_pWorld; }
    const iGameWorld& World() const { return *m_pWorld; }

    // True from the start of a game to its end; the victory and lose tests do nothing
    // while it is false.
    bool Started() const { return m_bStarted; }
    void SetStarted(bool started) { m_bStarted = started; }

    // Set by a walking hero of the player at the screen when it stops; the per-frame
    // update passes the turn and clears it.
    virtual void RequestEndOfTurn() { m_bEndTurnRequest = true; }
    bool EndOfTurnRequested() const { return m_bEndTurnRequest; }
    void ClearEndOfTurnRequest() { m_bEndTurnRequest = false; }

    // The world cleaned up (its objects freed, heroes back in the pool) and replaced
    // by a new one; both flags cleared.
    void ResetState();

    // ---- World events. None returns anything the rules use.
    virtual void OnPlayerChanged(iPlayer* /*player*/, bool /*isActor*/) {}
    virtual void OnActorChanged(iPlayer* /*player*/, bool /*flag*/) {}
    virtual void OnPlayerMineralsChanged(iPlayer* /*player*/, const iMineralSet& /*oldSet*/,
                                         const iMineralSet& /*newSet*/) {}
    virtual void OnPassMapUpdated(iPlayer* /*player*/) {}
    virtual void OnPlayerFogMapUpdated(iPlayer* /*player*/, const std::list<FogCircle>& /*changes*/, bool /*all*/) {}
    virtual void OnCurrentHeroChanged(iPlayer* /*player*/, iHero* /*hero*/) {}
    virtual void OnAddHero(iHero* /*hero*/) {}
    virtual void OnDelHero(iHero* /*hero*/) {}
    virtual void OnAddCastle(iCastle* /*castle*/) {}
    virtual void OnDelCastle(iCastle* /*castle*/) {}
    virtual void OnCastleChanged(iCastle* /*castle*/) {}
    virtual void OnCastleGarrisonChanged(iCastle* /*castle*/) {}
    virtual void OnHeroArmyChanged(iHero* /*hero*/) {}
    virtual void OnHeroChanged(iHero* /*hero*/) {}
    virtual void OnHeroMovesChanged(iHero* /*hero*/, unsigned int /*oldMoves*/, unsigned int /*newMoves*/) {}
    virtual void OnHeroPosChanged(iHero* /*hero*/, const iPoint& /*pos*/) {}
    virtual void OnHeroStopMoving(iHero* /*hero*/) {}
    virtual void OnHeroTeleport(iHero* /*hero*/, const iPoint& /*from*/, const iPoint& /*to*/) {}
    virtual void OnOwnerableOwnerChanged(iOwnCnst* /*cnst*/, PLAYER_ID /*oldOwner*/, PLAYER_ID /*newOwner*/) {}
    virtual void OnAddShip(iShip* /*ship*/) {}
    virtual void OnDig(const iPoint& /*cell*/) {}
    // Without a map view to fade it out, the object leaves the world at once.
    virtual void OnDisapObject(iBaseMapObject* object);
    virtual void AddMsg(const iWideString& /*text*/) {}
    virtual void OnVictory(VICTORY_CONDITION_TYPE /*condition*/) {}
    virtual void OnDefeat(LOSE_REASON /*reason*/, bool /*flag*/) {}

    // ---- Game-level operations.
    // Called after every change of minerals, armies, heroes and castles; true when the
    // player's victory or defeat was acted on: the player at the screen wins, or loses
    // to another player's victory, or the losing player is removed from the game.
    // False, doing nothing, before the game has started, for no player and for a
    // defeated one.
    virtual bool CheckPlayerWinAndLose(iPlayer* player);
    // Saves the running game as "autosave.hsx"; the save writer gives it its body.
    virtual void Autosave() {}
    // Begins a battle between the two sides of the info on the surface; the variant
    // picks the background. The outcome reaches the sides through the battle driver.
    // Without a driver the battle does not take place and the sides are freed.
    virtual void BeginBattle(const iBattleInfo& info, SURF_TYPE surface, int variant, bool automatic);
    // The running battle's driver has applied the outcome and released both sides; the
    // game lets the driver go once the outermost call on it has returned, since the
    // driver's own call chain (its update, or a closing dialog) is still running.
    virtual void EndBattle() {}

private:
    std::unique_ptr<iGameWorld> m_pWorld;
    bool m_bStarted = false;
    bool m_bEndTurnRequest = false;
};

// The game object in use: the installed one, else the program's own, built on first use.
iGame& Game();
// Puts a game object in place of the current one and answers the one installed
// before (null for the program's own). Installing null goes back to the program's own.
// The caller keeps ownership and uninstalls it before destroying it.
iGame* InstallGame(iGame* game);
// Resets the game object in use (ResetState) and replaces the program's own by a
// fresh one (ResetGameState runs it).
void ResetGame();
