// The rules engine of one battle. It places both armies and the obstacles on the
// 11 x 9 field, opens the rounds, hands each unit its turn, plays the queued acts one
// at a time, notices when a side has no living group left, computes the outcome and
// finally applies it to the world through the two sides. The commands a turn is made
// of (move, strike, shot, wait, defend, the siege units' shots, spells) queue acts and
// start the act loop; the battle screen and the battle AI call them. The engine lives
// in its driver and reports everything through the driver's callbacks.
//
// The driver may end the battle, and be cleaned up, from inside a call to the engine
// (the end of the act list, a retreat, a placement that decides the battle): every
// operation finishes its own bookkeeping before it hands a result to the driver, and
// touches nothing afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/BattleAct.h"
#include "battle/BattleActList.h"
#include "battle/BattleActMemory.h"
#include "battle/BattleArmy.h"
#include "battle/BattleCommands.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleSpellHost.h"
#include "battle/CastleFort.h"
#include "battle/TurnSeq.h"
#include "core/DebugMgr.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MapT.h"

class iBattleAct;
class iBattleGroup;
class iBattleUnit;
class iBattleWrapper;
class iCastle;
class iCombatSpell;
class iCreatGroup;
struct iBattleResult;

class iBattleEngine : public iBattleCommandHost, public iBattleSpellHost {
public:
    // The battle states CheckBattleState answers, and the winnerSide of a result.
    enum State : int32_t {
        GOING_ON = 0,
        ASSAULTER_WON = 1,
        DEFENDER_WON = 2,
    };
    // At most this many obstacles stand on a field.
    static constexpr int32_t MAX_OBSTACLES = 5;
    // The debug switch that casts an earthquake that hits nothing all the same.
    static constexpr int32_t EARTHQUAKE_ALWAYS_SWITCH = 12;

    // The engine keeps the driver, which it reports to; the driver owns the engine.
    iBattleEngine(iBattleWrapper* driver, bool automatic, SURF_TYPE surface);
    ~iBattleEngine() override;

    // ---- Lifecycle, driven by the driver.
    // Places both armies, the castle's fort and extra guard, and the obstacles. When
    // the placement already decides the battle, the prepared result goes to the
    // driver's EndBattle and the answer is false; nothing of the engine may be touched
    // after such an answer.
    bool BeginBattle(const iBattleInfo& info);
    // Round 1, and its first unit is announced.
    void Start();
    // One step of the act loop when the driver is idle. When the list has run empty the
    // battle state is tested and the turn passes on, or the battle ends. dt is not used.
    void update(float dt);
    // Applies the outcome: survivors back to both sides' armies (a map event's guards
    // excepted), the winner's OnWin, the loser's OnLose; the fort goes. A standstill
    // writes the survivors back and tells both sides (OnStandstill); any other result
    // with no winner and loser applies nothing. The engine forgets the sides.
    void EndBattle(iBattleResult& result);

    // ---- Turn machinery.
    // Ends the current act, deleting it, and begins the next valid one.
    void StepAction() override;
    // Passes the turn on, to the next round when this one is over.
    void NextGroup();
    // Rounds in a row without a creature lost or brought back after which the battle
    // is at a standstill: stacks that cannot harm one another for good (regenerating
    // ones too weak to kill each other, say) would otherwise fight for ever. It ends
    // with no winner: each side keeps what survives, nobody moves, nobody gains.
    static constexpr int32_t STANDSTILL_ROUNDS = 100;
    void NextRound() override;
    // Announces the current unit: bad morale and the catapult play by themselves, any
    // other unit goes to the driver. Always true.
    bool OnGroupChanged() override;
    // The current group's lost turn.
    void BadMorale();
    // The reach of the current stack and, in an interactive AI turn, of every stack.
    void PrepareDistMap() override;

    // ---- Commands of the current unit.
    void Move(const iPoint& cell, uint8_t facing) { m_commands.Move(cell, facing); }
    void Melee(const iPoint& cell, int32_t dir) { m_commands.Melee(cell, dir); }
    void Shot(const iPoint& cell, int32_t penalty) { m_commands.Shot(cell, penalty); }
    // target: what FindGroup(cell, false) answers, for a caller that knows it already.
    void Melee(const iPoint& cell, int32_t dir, iBattleGroup* target) { m_commands.Melee(cell, dir, target); }
    void Shot(const iPoint& cell, int32_t penalty, iBattleGroup* target) { m_commands.Shot(cell, penalty, target); }
    void Wait() { m_commands.Wait(); }
    bool Defend() { return m_commands.Defend(); }
    void TurretShot(iBattleGroup* group) { m_commands.TurretShot(group); }
    void CatapultShot(iCastleFort::ElementType target) { m_commands.CatapultShot(target); }
    // The current unit's side flees to the castle (null: nowhere); the battle ends at
    // once through the driver.
    void Retreat(iCastle* castle);
    // The current unit's side buys its way out, paying GetSurrenderCost, and goes to
    // the castle; the battle ends at once through the driver.
    void Surrender(iCastle* castle);

    // ---- Spells of the current unit's side.
    // Every group the spell may target, side A's first, dead ones included.
    void SelectSpellTargets(const iCombatSpell* spell, std::vector<iBattleGroup*>& out) const;
    // Their cells, both of a two-cell group. The level is not used.
    void GetValidSpellTargets(const iCombatSpell* spell, MAGIC_SCHOOL_LEVEL level, std::vector<iPoint>& out) const;
    // The on-field cells an area spell covers around the cell at the level.
    void GetSpellCovers(const iCombatSpell* spell, MAGIC_SCHOOL_LEVEL level, const iPoint& cell,
                        std::vector<iPoint>& out) const;
    // Casts for the current unit's side: the group matters for a one-group spell, the
    // cell for an area spell. Queues the cast act and starts the act loop; false,
    // queuing and charging nothing, when nothing would be affected. The callers check
    // that the side may cast this round and can pay.
    bool CastSpell(const iCombatSpell* spell, const iPoint& cell, iBattleGroup* group,
                   const DebugMgr& debug = gDebugMgr);
    // A new stack for the side's army on the cell, taken into the turn order.
    void Summon(iBattleMember::Side side, const iCreatGroup& creatures, const iPoint& cell) override;
    // The base pass map with the fort and every living stack on it.
    void MakePassMap(iMapT<uint8_t>& out) override;
    const iCastleFort* CastleFort() const override { return m_fort.get(); }

    // ---- Queries.
    // GOING_ON, or the side that won: a side without a living group has lost, and the
    // assaulter wins when both are wiped out together.
    int32_t CheckBattleState() const;
    // Completes a result whose winnerSide and resultKind are set: the sides, the losses
    // and the winner's experience.
    void PrepareBattleResult(iBattleResult& result) const;
    // The gold a side pays to surrender: its army's value, lowered by its DIPLOMACY.
    int32_t GetSurrenderCost(const iBattleMember* side) const;
    // The current unit may wait.
    bool CanWait() const;
    // The battle is fought on water: against a hero aboard a ship, or at a
    // construction whose battle surface is water.
    bool OnShip() const;
    // The living stack covering the cell, side A's first; failing that, with withDead,
    // the first dead one.
    iBattleGroup* FindGroup(const iPoint& cell, bool withDead) const { return m_commands.FindGroup(cell, withDead); }
    // Every living stack covering the cell, of the side when one is given; on a cell no
    // living stack covers, the dead ones a spell could raise (iBattleCommands).
    std::vector<iBattleGroup*> FindAllGroups(const iPoint& cell, const iBattleMember* side, bool affectsDead,
                                             bool raisesUndead) const {
        return m_commands.FindAllGroups(cell, side, affectsDead, raisesUndead);
    }
    int32_t CalcShotPenalty(const iBattleGroup& shooter, const iPoint& cell) const {
        return m_commands.CalcShotPenalty(shooter, cell);
    }

    // ---- State the screen, the AI and the result dialog read.
    bool IsAutomatic() const { return m_automatic; }
    SURF_TYPE Surface() const { return m_surface; }
    const iBattleInfo& Info() const { return m_info; }
    int32_t Round() const { return m_round; }
    const iTurnSeq& GetTurnSeq() const { return m_turnSeq; }
    const iBattleArmy& GetAssaulterArmy() const { return m_assaulterArmy; }
    const iBattleArmy& GetDefenderArmy() const { return m_defenderArmy; }
    const iBattleArmy& ArmyOf(iBattleMember::Side side) const;
    // 2 free, 0 blocked by an obstacle.
    const iMapT<uint8_t>& PassMap() const { return m_passMap; }
    // The obstacle's catalogue index on the cell it stands on; 0xFF elsewhere.
    const iMapT<uint8_t>& ObstacleMap() const { return m_obstacleMap; }
    const iCastleFort* GetFort() const { return m_fort.get(); }
    // The act that has begun and not yet ended; null between lists.
    const iBattleAct* CurAct() const { return m_curAct; }
    const iBattleActList& GetActs() const { return m_acts; }
    // A result has gone to the driver: the engine plays nothing more.
    bool IsOver() const { return m_over; }
    // Grows by one each time a unit is announced, so that a caller can tell whether a
    // command passed the turn (announcing the next unit, perhaps the same one again).
    uint32_t TurnSerial() const { return m_turnSerial; }
    // Names the battle BeginBattle began, unlike any other battle of the process (0
    // before one began): what a caller keeps of a battle's fixed parts (its heroes'
    // books, skills and artifacts) stays good while it is the same.
    uint32_t BattleSerial() const { return m_battleSerial; }

    // ---- What the commands use (iBattleCommandHost).
    iBattleUnit* CurUnit() override;
    iTurnSeq& TurnSeq() override { return m_turnSeq; }
    iBattleArmy& AssaulterArmy() override { return m_assaulterArmy; }
    iBattleArmy& DefenderArmy() override { return m_defenderArmy; }
    iCastleFort* Fort() override { return m_fort.get(); }
    iBattleActList& Acts() override { return m_acts; }
    iBattleWrapper* Wrapper() override { return m_wrapper; }

private:
    void PlaceArmy(iBattleArmy& army, iBattleMember::Side side, const iBattleMember* own, const iBattleMember* enemy);
    // The start cell of a two-cell defender in a siege, moved to the nearest row whose
    // two cells the fort leaves open and no other of the groups' rows (taken) holds.
    static iPoint FreeDefenderRow(const iBattleGroup& group, const iPoint& start, const int32_t* taken, size_t groups);
    // A town's lodge sends mercenaries to the defence before the first round.
    void SummonLodgeGuard();
    void PlaceObstacles();
    // A castle's gate acts around the front move, before it begins.
    void CheckGateAtFront();
    // The act loop's step after an act ended: the next valid act begins, the stale
    // ones before it are dropped.
    void BeginNextValid();
    // The result of a side of the current unit leaving the field; null when there is
    // no current unit.
    bool StartLeavingResult(iBattleResult& result, int32_t kind, iCastle* castle) const;
    // Whether every stack's count is what it was as the last round began.
    bool CountsAsLastRound() const;
    // At a new round: the rounds in a row that changed no stack's count.
    void CountStandstill();
    void EndAtStandstill();
    // Hands the result to the driver; the engine may be gone afterwards.
    void Finish(iBattleResult& result);
    iBattleArmy& ArmyOfSide(iBattleMember::Side side);

    bool m_automatic;
    SURF_TYPE m_surface;
    std::unique_ptr<iCastleFort> m_fort;
    iBattleInfo m_info;
    int32_t m_round = 0;
    int32_t m_standstill = 0;  // rounds in a row that changed no stack's count
    // Every stack's count as the round began; its block from the act memory, kept
    // across battles.
    std::vector<int32_t, iActAllocator<int32_t>> m_roundCounts;
    iTurnSeq m_turnSeq;
    // The storage of the spell acts' lists between casts; outlives the acts.
    iBattleAct_CastSpell::Lists m_castLists;
    iBattleActList m_acts;
    iBattleAct* m_curAct = nullptr;  // the list's front while it runs
    iBattleArmy m_assaulterArmy;
    iBattleArmy m_defenderArmy;
    iMapT<uint8_t> m_passMap;
    iMapT<uint8_t> m_obstacleMap;
    iBattleWrapper* m_wrapper;  // not owned
    iBattleCommands m_commands{*this};
    bool m_over = false;
    uint32_t m_turnSerial = 0;
    uint32_t m_battleSerial = 0;
};
