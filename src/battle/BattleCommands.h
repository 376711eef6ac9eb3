// The commands by which the unit whose turn it is acts: a creature stack moves,
// strikes, shoots, waits or defends; a castle tower shoots; the catapult fires. A
// command checks nothing of the rules: its caller takes cells and directions from the
// stack's reach (melee entries, shoot entries, distance map). It decides everything
// at once, against the state of the moment (luck rolls, retaliations, extra targets,
// the catapult's later targets), queues the whole outcome as acts and starts the act
// loop; the turn passes on when the acts have run out. A command that finds nothing to
// do still queues a pause, so the turn always ends and no battle stalls.
//
// Also here: the helpers the commands share with spells, the AI and the screen:
// finding the stack on a cell, the shot penalty and the moat's damage after a move.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/BattleGeometry.h"
#include "battle/BattlePF.h"
#include "battle/CastleFort.h"
#include "core/Geometry.h"

class iBattleAct;
class iBattleActList;
class iBattleArmy;
class iBattleGroup;
class iBattleMember;
class iBattleUnit;
class iBattleWrapper;
class iTurnSeq;

// The battle engine's state that the commands read and write, and the turn machinery
// they call. The engine answers it; the commands hold no state of their own beyond
// storage they reuse.
class iBattleCommandHost {
public:
    iBattleCommandHost() = default;
    iBattleCommandHost(const iBattleCommandHost&) = delete;
    iBattleCommandHost& operator=(const iBattleCommandHost&) = delete;
    virtual ~iBattleCommandHost();

    // The unit whose turn it is: the turn order's current unit.
    virtual iBattleUnit* CurUnit() = 0;
    virtual iTurnSeq& TurnSeq() = 0;
    virtual iBattleArmy& AssaulterArmy() = 0;
    virtual iBattleArmy& DefenderArmy() = 0;
    // Null when the battle is no siege.
    virtual iCastleFort* Fort() = 0;
    virtual iBattleActList& Acts() = 0;
    virtual iBattleWrapper* Wrapper() = 0;
    // One step of the act loop; on a fresh list it begins the first act.
    virtual void StepAction() = 0;
    // Rebuilds the reach of the unit whose turn it now is.
    virtual void PrepareDistMap() = 0;
    // Hands the turn to the unit whose turn it now is.
    virtual bool OnGroupChanged() = 0;
    virtual void NextRound() = 0;
};

class iBattleCommands {
public:
    explicit iBattleCommands(iBattleCommandHost& host) : m_host(host) {}
    iBattleCommands(const iBattleCommands&) = delete;
    iBattleCommands& operator=(const iBattleCommands&) = delete;

    // The stack of the current turn unit; null when the unit is no creature stack.
    iBattleGroup* CurrentGroup() const;

    // The current stack's head goes to the cell. A walker ends facing as it faced
    // before (facing is the facing its walk ends with, before turning back); a flier
    // keeps its facing and ignores the argument.
    void Move(const iPoint& cell, uint8_t facing);
    // The current stack strikes the stack on the cell from the direction: approach,
    // the target turning to face it, the strike, the retaliation, a second strike,
    // both turning back, a return flight.
    void Melee(const iPoint& cell, int32_t dir) { Melee(cell, dir, FindGroup(cell, false)); }
    // The current stack shoots at the stack on the cell; penalty is its shoot entry's.
    void Shot(const iPoint& cell, int32_t penalty) { Shot(cell, penalty, FindGroup(cell, false)); }
    // The same for a caller that has looked the stack on the cell up already: target is
    // what FindGroup(cell, false) answers.
    void Melee(const iPoint& cell, int32_t dir, iBattleGroup* target);
    void Shot(const iPoint& cell, int32_t penalty, iBattleGroup* target);
    // The current stack acts again later in the round; the turn passes at once.
    void Wait();
    // The current stack defends. True when it stands in the moat and a moat-damage act
    // was started: the turn passes when it has run. False when the turn passed at once.
    bool Defend();
    // The current turret shoots at the stack.
    void TurretShot(iBattleGroup* group);
    // The current catapult fires its volleys, the first at the element (ET_INVALID:
    // the act picks one when it begins).
    void CatapultShot(iCastleFort::ElementType target);

    // One strike and its luck, into the list; from is the cell the striker strikes
    // from, for the jousting bonus.
    void MakeMeleeSequence(iBattleGroup* attacker, iBattleGroup* target, const iPoint& cell, int32_t penalty,
                           uint16_t dir, bool retaliation, iBattleActList& list, const iPoint& from);
    // One shot and its luck, into the list.
    void MakeShootSequence(iBattleGroup* shooter, iBattleGroup* target, const iPoint& cell, int32_t penalty,
                           iBattleActList& list);
    // In a siege with a moat: moat damage right after the first queued step into the
    // moat, and once more at the end when the stack stood in the moat and did not first
    // step out of it.
    void ProcessMoat(iBattleGroup* group);

    // 1, 2 or 4: the divisor of the damage of a shot at the cell, for range and walls.
    int32_t CalcShotPenalty(const iBattleGroup& shooter, const iPoint& cell) const;
    // The living stack covering the cell, side A's first, each side in army order;
    // failing that, with withDead, the first dead one; else null.
    iBattleGroup* FindGroup(const iPoint& cell, bool withDead) const;
    // Every living stack covering the cell, of the side when one is given. On a cell
    // no living stack of either side covers, the dead ones of the side a spell could
    // raise: living creatures unless raisesUndead, only undead and lifeless ones with
    // it. affectsDead takes no part.
    std::vector<iBattleGroup*> FindAllGroups(const iPoint& cell, const iBattleMember* side, bool affectsDead,
                                             bool raisesUndead) const;

private:
    // The path of a walker or the flight of a flier as acts at the back of the list,
    // adding the turns queued to turns; false, queuing nothing, when none could be made.
    bool AppendWalk(iBattleGroup& group, const iPoint& dest, uint8_t facing, iBattleActList& list, uint32_t& turns);
    bool AppendFlight(iBattleGroup& group, const iPoint& from, const iPoint& to, uint8_t facing, iBattleActList& list,
                      uint32_t& turns);
    // Each movement step becomes the act that animates it. Returns the turns queued.
    static uint32_t AppendSteps(iBattleGroup& group, const iBattleSteps& steps, iBattleActList& list);
    // The rare ends of a strike, out of its way: a refused command, and the flight
    // back of a returning flier, from where it struck to start, where it faced own.
    [[gnu::cold, gnu::noinline]] void RefuseMelee(const iBattleGroup* attacker, const iBattleGroup* target,
                                                  const iPoint& cell, int32_t dir);
    [[gnu::noinline]] void FlyBack(iBattleGroup& attacker, const iPoint& from, const iPoint& start, uint8_t own,
                                   uint8_t face);
    std::unique_ptr<iBattleAct> NewMoatDamage(iBattleGroup* group);
    // Turns the group back when the list turns it an odd number of times.
    static void TurnBack(iBattleGroup* group, iBattleActList& list);
    // Starts the loop on what was queued; a list with nothing in it gets a pause first,
    // so that the turn passes when it has run.
    void RunActs();

    iBattleCommandHost& m_host;
};
