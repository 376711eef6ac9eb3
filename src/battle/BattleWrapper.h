// The battle driver: it owns one battle from its start to its clean-up, with the
// battle's rules engine and its outcome, and it is the one channel from the rules to
// the presentation and the AI. The engine, the groups, the acts and the spells report
// every change through these callbacks, so a battle runs the same with or without a
// screen. The automatic and the interactive drivers derive from it.
//
// A driver is released by the game object (iGame::EndBattle) from inside its own call
// chain: update, or the result dialog's callback, is still running when CleanupBattle
// returns. Nothing may touch the driver, its engine or its result after CleanupBattle,
// and the game deletes the driver only once the outermost call on it has returned.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/BattleEngine.h"
#include "battle/BattleInfo.h"
#include "battle/BattleResult.h"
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
class iBattleSpellHost;

class iBattleWrapper {
public:
    // automatic: the AI plays every unit, and the reach maps are built for it alone.
    // backgroundSeed goes to the battle screen, which picks its background with it.
    explicit iBattleWrapper(bool automatic = true, SURF_TYPE surface = SURF_GRASS, int32_t backgroundSeed = 0);
    iBattleWrapper(const iBattleWrapper&) = delete;
    iBattleWrapper& operator=(const iBattleWrapper&) = delete;
    virtual ~iBattleWrapper();

    // OnPrepare, then the placement. A battle the placement decides ends at once
    // through EndBattle, as any other battle does; else OnBeginBattle and round 1.
    void BeginBattle(iBattleInfo info);
    // The engine's way to finish: the result is kept, then OnEndBattle shows it.
    void EndBattle(const iBattleResult& result);

    iBattleEngine& Engine() { return m_engine; }
    const iBattleEngine& Engine() const { return m_engine; }
    // All zero until the battle has ended.
    const iBattleResult& Result() const { return m_result; }
    SURF_TYPE Surface() const { return m_surface; }
    int32_t BackgroundSeed() const { return m_backgroundSeed; }

    // Applies the outcome to the world through the engine, deletes both sides and tells
    // the game that the battle is over. The last thing a driver does.
    virtual void CleanupBattle();
    virtual void OnPrepare() {}
    // After the placement, before the first round.
    virtual void OnBeginBattle() = 0;
    // The result is in Result(). Every driver ends by calling CleanupBattle, at once or
    // when its result dialog closes.
    virtual void OnEndBattle() = 0;

    // One line of the battle log.
    virtual void AddLogEvent(const iWideString& text) = 0;
    // A short text shown over a cell; the text may be empty.
    virtual void AddCellEvent(const iWideString& text, const iPoint& cell) = 0;
    // A pointer hint of the battle field; an empty text ends it.
    virtual void AddTemporaryLogMsg(const iWideString& text) { (void)text; }
    // A unit is to act and neither bad morale nor the catapult plays it by itself: the
    // AI plays it at once, or the screen waits for the player.
    virtual void OnGroupChanged() = 0;
    // No animation runs: the engine may play the next act.
    virtual bool idle() const = 0;
    virtual bool isCurUnitAI() const = 0;
    // The battle screen's turn strip shows the rounds after the current one as well; a
    // driver without a screen has the turn order keep the current round alone.
    virtual bool ShowsLaterRounds() const { return true; }
    // The driver shows the battle log and the cell texts. The rules format no text for
    // a driver that shows none; the acts are the same either way.
    virtual bool ShowsTexts() const { return true; }
    // At every step of the act list, and when the list has run empty.
    virtual void OnStartActList() = 0;
    virtual void OnEndActList() = 0;
    // A group was put on a cell: at the start, on summoning and after every move step.
    virtual void OnBattleGroupAdded(iBattleGroup* group) { (void)group; }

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

    // Every frame while the driver exists: at most one act.
    virtual void update(float dt);
    virtual void SetAutobattle(bool on) { (void)on; }
    virtual bool IsAutoBattle() const { return false; }

    // The running battle as its spells see it: the engine.
    virtual iBattleSpellHost* SpellHost() { return &m_engine; }

private:
    iBattleResult m_result;
    iBattleEngine m_engine;
    SURF_TYPE m_surface;
    int32_t m_backgroundSeed;
};

// The driver the game object begins a battle in: the automatic one (iAutoBattle) when
// automatic, else the interactive one (iInteractBattle) on the installed battle screen.
std::unique_ptr<iBattleWrapper> NewBattleDriver(bool automatic, SURF_TYPE surface, int32_t backgroundSeed);
