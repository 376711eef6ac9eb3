// The interactive battle driver: it shows the battle on the battle screen, forwards
// every report of the rules to it, lets the player command the units of a human side
// and has the battle AI play every other unit (and the human ones too while autobattle
// is on). The engine plays the next act only when the field is idle.
//
// At the end it plays the result sound and opens the result dialog over the screen; the
// battle is cleaned up when that dialog closes. The dialog's callback holds the driver
// only weakly, so a driver released first (the game left meanwhile) is never called.
//
// Without an installed battle screen (a run with no presentation) the AI plays every
// unit, so that the battle still comes to an end.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/BattleWrapper.h"
#include "core/Enums.h"

class DialogController;
class iBattleScreen;

class iInteractBattle : public iBattleWrapper {
public:
    iInteractBattle(SURF_TYPE surface, int32_t backgroundSeed);
    ~iInteractBattle() override;

    // Takes the installed battle screen and sets it up for the battle.
    void OnPrepare() override;
    // Shows the screen: the scene goes on the scene stack, then the scene, the controls
    // and the field begin the battle.
    void OnBeginBattle() override;
    // The result sound and dialog. A battle left unfinished closes the screen and is
    // cleaned up at once, as is a battle whose result is already on show.
    void OnEndBattle() override;
    void AddLogEvent(const iWideString& text) override;
    void AddCellEvent(const iWideString& text, const iPoint& cell) override;
    void AddTemporaryLogMsg(const iWideString& text) override;
    // An AI unit is played at once; the screen then follows the new unit, unless the AI
    // ended the battle.
    void OnGroupChanged() override;
    bool idle() const override;
    // Not a human player's unit, or a human one while autobattle is on.
    bool isCurUnitAI() const override;
    void OnStartActList() override;
    void OnEndActList() override;
    void OnBattleGroupAdded(iBattleGroup* group) override;

    void OnMove(iBattleAct_Move* act) override;
    void OnBeginMoving(iBattleAct_BeginMoving* act) override;
    void OnEndMoving(iBattleAct_EndMoving* act) override;
    void OnRotate(iBattleAct_Rotate* act) override;
    void OnAttack(iBattleAct_Attack* act) override;
    void OnShoot(iBattleAct_Shoot* act) override;
    void OnDelay(iBattleAct_Delay* act) override;
    void OnGoodMorale(iBattleAct_GoodMorale* act) override;
    void OnBadMorale(iBattleAct_BadMorale* act) override;
    void OnGoodLuck(iBattleAct_GoodLuck* act) override;
    void OnBadLuck(iBattleAct_BadLuck* act) override;
    void OnCastSpell(iBattleAct_CastSpell* act) override;
    void OnFortDmg(iBattleAct_FortDmg* act) override;
    void OnCatapult(iBattleAct_Catapult* act) override;
    void OnTurret(iBattleAct_Turret* act) override;
    void OnGate(iBattleAct_Gate* act) override;
    void OnMoatDmg(iBattleAct_MoatDmg* act) override;

    // Off only clears the flag. On also plays the current unit at once when it waits
    // for the player: nothing animates, no act is queued and the battle goes on.
    void SetAutobattle(bool on) override;
    bool IsAutoBattle() const override { return m_autobattle; }

    // The current unit fights for a human player; a neutral side never does.
    bool isCurrentUnitHuman() const;
    // The AI plays the current unit. False when it ended the battle by a retreat. A
    // human unit under autobattle whose side should flee is not played: autobattle
    // switches off and the player decides.
    bool PerformAITurn();
    // The result dialog closed: the screen is closed and the battle cleaned up.
    void onBattleResultClosed(DialogController* dialog);

    // Null before the battle is prepared and after its screen is closed.
    iBattleScreen* Screen() const { return m_screen; }

private:
    // Ends the screen's part of the battle, then cleans up: the last thing the driver does.
    void CloseAndCleanup();

    bool m_autobattle = false;
    iBattleScreen* m_screen = nullptr;  // not owned
    bool m_shown = false;               // the scene was pushed
    bool m_resultShown = false;
    // Expires when the driver closes, so that a result dialog still open calls nobody.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
