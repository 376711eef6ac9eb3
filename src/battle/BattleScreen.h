// What the interactive battle driver needs of the battle screen, which the presentation
// implements: the scene that holds the battle, its controls (log, buttons, turn strip)
// and its field (the views of the stacks and the animations of the acts). The rules
// reach the screen only through these interfaces, so a battle on screen can run in a
// test against a recording double.
//
// The presentation installs its one battle screen for the run; the driver takes it when
// a battle is prepared.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"

class iBattleAct_Attack;
class iBattleAct_BadLuck;
class iBattleAct_BadMorale;
class iBattleAct_BeginMoving;
class iBattleAct_CastSpell;
class iBattleAct_Catapult;
class iBattleAct_Delay;
class iBattleAct_EndMoving;
class iBattleAct_FortDmg;
class iBattleAct_Gate;
class iBattleAct_GoodLuck;
class iBattleAct_GoodMorale;
class iBattleAct_MoatDmg;
class iBattleAct_Move;
class iBattleAct_Rotate;
class iBattleAct_Shoot;
class iBattleAct_Turret;
class iBattleGroup;
class iBattleWrapper;

// The field: a view per stack, the obstacles, the highlights and the act animations.
class iBattleFieldScreen {
public:
    virtual ~iBattleFieldScreen();

    // Keeps the driver, shows the obstacles and takes touches.
    virtual void BeginBattle(iBattleWrapper* driver) = 0;
    // Forgets the driver and removes every view of the battle.
    virtual void EndBattle() = 0;
    // Makes the group's view unless it has one already.
    virtual void addBattleGroup(const iBattleGroup* group) = 0;
    // Nothing on the field or the scene is animating.
    virtual bool isIdle() const = 0;
    // Highlights the new unit's cells unless the AI plays it.
    virtual void OnGroupChanged() = 0;
    virtual void OnStartActList() = 0;
    virtual void OnEndActList() = 0;

    // An act begins: its animation starts.
    virtual void OnMove(iBattleAct_Move* act) = 0;
    virtual void OnBeginMoving(iBattleAct_BeginMoving* act) = 0;
    virtual void OnEndMoving(iBattleAct_EndMoving* act) = 0;
    virtual void OnRotate(iBattleAct_Rotate* act) = 0;
    virtual void OnAttack(iBattleAct_Attack* act) = 0;
    virtual void OnShoot(iBattleAct_Shoot* act) = 0;
    virtual void OnDelay(iBattleAct_Delay* act) = 0;
    virtual void OnGoodMorale(iBattleAct_GoodMorale* act) = 0;
    virtual void OnBadMorale(iBattleAct_BadMorale* act) = 0;
    virtual void OnGoodLuck(iBattleAct_GoodLuck* act) = 0;
    virtual void OnBadLuck(iBattleAct_BadLuck* act) = 0;
    virtual void OnCastSpell(iBattleAct_CastSpell* act) = 0;
    virtual void OnFortDmg(iBattleAct_FortDmg* act) = 0;
    virtual void OnCatapult(iBattleAct_Catapult* act) = 0;
    virtual void OnTurret(iBattleAct_Turret* act) = 0;
    virtual void OnGate(iBattleAct_Gate* act) = 0;
    virtual void OnMoatDmg(iBattleAct_MoatDmg* act) = 0;
};

// The controls: the battle log, the buttons, the turn strip and the spell book.
class iBattleControlsScreen {
public:
    virtual ~iBattleControlsScreen();

    // Keeps the driver and sets the controls up for the battle.
    virtual void BeginBattle(iBattleWrapper* driver) = 0;
    // Forgets the driver.
    virtual void EndBattle() = 0;
    virtual void AddLogEvent(const iWideString& text) = 0;
    // An empty text brings the log lines back.
    virtual void AddTemporaryLogMsg(const iWideString& text) = 0;
    virtual void AddCellEvent(const iWideString& text, const iPoint& cell) = 0;
    // The buttons, the turn strip and the spell book follow the new unit.
    virtual void OnGroupChanged() = 0;
    virtual void OnStartActList() = 0;
    virtual void OnEndActList() = 0;
};

// The battle scene, which holds the controls and the field.
class iBattleScreen {
public:
    virtual ~iBattleScreen();

    // Before the armies are placed: the background for the surface and the number, and
    // a fresh field.
    virtual void setup(iBattleWrapper* driver, SURF_TYPE surface, int32_t backgroundSeed) = 0;
    // Onto and off the engine's scene stack.
    virtual void PushScene() = 0;
    virtual void PopScene() = 0;
    // Places the two sides' buttons.
    virtual void BeginBattle(iBattleWrapper* driver) = 0;

    virtual iBattleControlsScreen& Controls() = 0;
    virtual iBattleFieldScreen& Field() = 0;
};

// The installed battle screen; null when none is (a run without presentation).
iBattleScreen* BattleScreen();
// Installs a screen in place of the current one and answers the one installed before.
// The caller keeps ownership and installs the previous one again before destroying it.
iBattleScreen* InstallBattleScreen(iBattleScreen* screen);
