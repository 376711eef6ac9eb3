// The battle driver as the battle rules see it: the one channel from the rules to the
// presentation and the AI. Groups, acts and spells report every change the player
// should see through these callbacks, so a battle runs the same with or without a screen.
#pragma once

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
class iBattleSpellHost;

class iBattleWrapper {
public:
    iBattleWrapper() = default;
    iBattleWrapper(const iBattleWrapper&) = delete;
    iBattleWrapper& operator=(const iBattleWrapper&) = delete;
    virtual ~iBattleWrapper();

    // One line of the battle log.
    virtual void AddLogEvent(const iWideString& text) = 0;
    // A short text shown over a cell; the text may be empty.
    virtual void AddCellEvent(const iWideString& text, const iPoint& cell) = 0;
    // A group was put on a cell: at the start, on summoning and after every move step.
    virtual void OnBattleGroupAdded(iBattleGroup* group) { (void)group; }
    // The running battle as its spells see it; null while no engine runs.
    virtual iBattleSpellHost* SpellHost() const { return nullptr; }

    // An act begins; the screen animates it from the act's fields. A driver without a
    // screen ignores them.
    virtual void OnMove(iBattleAct_Move* act) { (void)act; }
    virtual void OnBeginMoving(iBattleAct_BeginMoving* act) { (void)act; }
    virtual void OnEndMoving(iBattleAct_EndMoving* act) { (void)act; }
    virtual void OnRotate(iBattleAct_Rotate* act) { (void)act; }
    virtual void OnAttack(iBattleAct_Attack* act) { (void)act; }
    virtual void OnShoot(iBattleAct_Shoot* act) { (void)act; }
    virtual void OnDelay(iBattleAct_Delay* act) { (void)act; }
    virtual void OnGoodMorale(iBattleAct_GoodMorale* act) { (void)act; }
    virtual void OnBadMorale(iBattleAct_BadMorale* act) { (void)act; }
    virtual void OnGoodLuck(iBattleAct_GoodLuck* act) { (void)act; }
    virtual void OnBadLuck(iBattleAct_BadLuck* act) { (void)act; }
    virtual void OnCastSpell(iBattleAct_CastSpell* act) { (void)act; }
    virtual void OnFortDmg(iBattleAct_FortDmg* act) { (void)act; }
    virtual void OnCatapult(iBattleAct_Catapult* act) { (void)act; }
    virtual void OnTurret(iBattleAct_Turret* act) { (void)act; }
    virtual void OnGate(iBattleAct_Gate* act) { (void)act; }
    virtual void OnMoatDmg(iBattleAct_MoatDmg* act) { (void)act; }
};
