/*
 * Runs one battle from placement to outcome. BeginBattle sets up the armies, fort and obstacles;
 * when it returns true, Start opens the first round and hands out the first turn. From then on
 * commands, spells and bad morale queue acts in m_acts and begin them with StepAction, and update
 * takes one further step whenever the driver is idle. Once the list has run empty, update looks
 * for a winner and otherwise passes the turn on. Finish marks the battle over and gives the result
 * to the driver, while EndBattle writes the armies back and applies the outcome to both sides.
 */
#include "battle/BattleEngine.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include "battle/BattleAct.h"
#include "battle/BattleFieldReach.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "battle/BattleReach.h"
#include "battle/BattleResult.h"
#include "battle/BattleSpellCast.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "battle/Spell.h"
#include "battle/Spells.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/BatObstMgr.h"
#include "catalogue/CastleProtos.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "objects/Castle.h"
#include "objects/VisCnst.h"
#include "world/Army.h"
#include "world/Hero.h"

namespace {

constexpr const char* kLogGroup = "battle_engine";

// The rows an army's groups stand on, by the number of groups: a single group on row 5,
// and the rows of five and six groups are not symmetric.
constexpr int32_t kMaxStartGroups = 6;
// The first index is the number of placed groups minus one. Entries beyond that number are zero
// filler, which PlaceArmy does not copy.
constexpr int32_t kStartRows[kMaxStartGroups][kMaxStartGroups] = {
    {5}, {3, 7}, {2, 5, 8}, {0, 4, 6, 8}, {0, 2, 5, 6, 8}, {0, 2, 4, 6, 7, 8},
};

// Obstacles stand in columns 2 to 8 and rows 1 to 7.
constexpr uint32_t kObstacleSpan = 7;
// The highest column drawn is 2 + 6 = 8, but the second cell of a two-cell obstacle lies one
// further right, so column 9 can be blocked as well.
constexpr int32_t kObstacleFirstColumn = 2;
constexpr int32_t kObstacleFirstRow = 1;
// Five obstacles of two cells leave most of the 49 cells free; a data set that
// somehow fills them stops the search instead of hanging.
constexpr int32_t kMaxObstacleTries = 10000;

// Marks a cell of m_obstacleMap where no obstacle begins. The right-hand cell of a two-cell
// obstacle keeps this value too, as only the left one gets the index.
constexpr uint8_t kNoObstacle = 0xFF;

// Adds up in 64 bits and caps the sum at INT32_MAX, so that huge armies cannot wrap to a negative
// loss.
int32_t SumCasualties(const iBattleArmy& army) {
    int64_t total = 0;
    for (size_t i = 0; i < army.Count(); ++i) total += army.At(i)->Casualties();
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// Multiplies each group's casualties by its full hit points: 3 casualties at 10 hit points add 30.
// The factor is widened to 64 bits before the multiplication, so the product does not overflow
// ahead of the cap.
int32_t LostHitPoints(const iBattleArmy& army) {
    int64_t total = 0;
    for (size_t i = 0; i < army.Count(); ++i) {
        const iBattleGroup* group = army.At(i);
        total += int64_t{group->FullHitPoints()} * group->Casualties();
    }
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// Clamps to the 32-bit range at both ends instead of letting the conversion wrap.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Null when the side is not an iBattleMember_Hero, so callers must test the answer before they use
// it.
const iHero* HeroOfHeroSide(const iBattleMember* side) {
    const auto* hero = DynamicCast<iBattleMember_Hero>(side);
    return hero ? hero->GetHero() : nullptr;
}

// A gate cell (3) on the group's pass map under its head or, two cells wide, its tail.
bool AtGate(const iBattleGroup& group, const iPoint& head) {
    // Cells off the field count as no gate. The tail's column follows from the low bit of the
    // group's present facing, even when the head passed in is a cell the group has yet to reach.
    auto gate = [&group](int32_t x, int32_t y) {
        const iMapT<uint8_t>& map = group.PassMap();
        return map.IsValidPos(x, y) && PassKind(map.GetAt(x, y)) == BPASS_GATE;
    };
    if (gate(head.x, head.y)) return true;
    return group.Size() == 2 && gate(head.x + TAIL_OFFSET[group.Facing() & 1], head.y);
}

}  // namespace

iBattleEngine::iBattleEngine(iBattleWrapper* driver, bool automatic, SURF_TYPE surface)
    : m_automatic(automatic),
      m_surface(surface),
      m_turnSeq(driver),
      m_assaulterArmy(driver),
      m_defenderArmy(driver),
      m_wrapper(driver) {
    // Both maps are sized and filled here once. BeginBattle only adds obstacles and siege cells to
    // them and does not clear them first.
    m_passMap.Init(BATTLE_FIELD_W, BATTLE_FIELD_H);
    m_passMap.FillMem(BPASS_FREE);
    m_obstacleMap.Init(BATTLE_FIELD_W, BATTLE_FIELD_H);
    m_obstacleMap.FillMem(kNoObstacle);
}

iBattleEngine::~iBattleEngine() = default;

// ---- Placement -------------------------------------------------------------------------

bool iBattleEngine::BeginBattle(const iBattleInfo& info) {
    // The counter is shared by all engines of the process and is atomic, so battles that begin on
    // different threads still get different serials. The first battle gets 1.
    static std::atomic<uint32_t> battles{0};
    m_battleSerial = ++battles;
    m_info = info;
    iBattleMember* assaulter = m_info.assaulter;
    iBattleMember* defender = m_info.defender;
    // A missing side is logged but does not stop the set-up, which is why the pointers are tested
    // again before each use below.
    if (!assaulter || !defender) {
        LOG_WARN(kLogGroup, "a battle begins without %s", assaulter ? "a defender" : "an assaulter");
    }

    // Each army is shaken by the fear the other side spreads.
    auto morale = [](const iBattleMember* enemy) {
        // The result is zero or a reduction for ordinary values: an enemy with a fear skill of 2
        // and an army fear factor of 1 gives -3. A missing enemy changes nothing.
        if (!enemy) return 0;
        const int32_t fearFactor = enemy->Army() ? enemy->Army()->FearFactor() : 0;
        return -enemy->FurtSkills()[FSK_FEAR] - fearFactor;
    };
    if (assaulter && assaulter->Army()) m_assaulterArmy.Init(*assaulter->Army(), assaulter, morale(defender));
    if (defender && defender->Army()) m_defenderArmy.Init(*defender->Army(), defender, morale(assaulter));

    const auto* town = DynamicCast<iBattleMember_Castle>(defender);
    if (town) {
        m_fort = std::make_unique<iCastleFort>(
            iCastleFort::Works::FromBuilt([town](CTL_CONSTR built) { return town->HasBuilt(built); }));
    } else if (defender && defender->GetType() == iBattleMember::Castle) {
        // A side that stands for a town without being one: walls and gate only.
        m_fort = std::make_unique<iCastleFort>();
    }

    // The fort has to exist by now, because PlaceArmy builds each group's pass map from it. The
    // lodge guard comes after both armies, since its cell is sought on a map that includes the
    // stacks already standing.
    PlaceArmy(m_assaulterArmy, iBattleMember::ASSAULTER, assaulter, defender);
    PlaceArmy(m_defenderArmy, iBattleMember::DEFENDER, defender, assaulter);
    if (town && town->HasBuilt(CTLCNST_LODGE)) SummonLodgeGuard();
    if (!m_fort && !OnShip()) PlaceObstacles();
    // Comes after the placement steps, which read m_passMap too, so they still see the map without
    // these blocked cells.
    if (m_fort) m_fort->BlockSiegeCells(m_passMap);

    // An army with nobody alive loses before the first round. The result then goes out from here,
    // and the false return tells the caller that there is no battle left to start.
    const int32_t state = CheckBattleState();
    if (state == GOING_ON) return true;
    iBattleResult result;
    result.winnerSide = state;
    result.resultKind = iBattleResult::DESTROYED;
    PrepareBattleResult(result);
    Finish(result);
    return false;
}

// Group j gets row j of the table entry for the army's size, so four groups stand on rows 0, 4, 6
// and 8. Groups past the sixth are logged and skipped: they get no cell, no speed change and no
// bonuses here.
void iBattleEngine::PlaceArmy(iBattleArmy& army, iBattleMember::Side side, const iBattleMember* own,
                              const iBattleMember* enemy) {
    const size_t count = army.Count();
    if (count == 0) return;
    if (count > size_t(kMaxStartGroups))
        LOG_WARN(kLogGroup, "an army of %d groups: only %d get a starting row", static_cast<int>(count),
                 kMaxStartGroups);
    const size_t placed = std::min(count, size_t(kMaxStartGroups));
    const int32_t* rows = kStartRows[placed - 1];
    // Worn on the enemy's side, it works against this army: each group placed below loses 2 speed.
    const bool iceAmulet = enemy && enemy->CasterHasArtifact(ARTT_ICEAMULET);
    // The rows the army stands on: each group's starting row until it is placed.
    int32_t taken[kMaxStartGroups];
    std::copy(rows, rows + placed, taken);
    for (size_t j = 0; j < placed; ++j) {
        iBattleGroup* group = army.At(j);
        // Must precede FreeDefenderRow, which reads the group's own pass map to tell open cells
        // from blocked ones.
        InitPassMap(*group, m_passMap, m_fort.get());
        const bool twoCells = group->Size() == 2;
        // The column is that of the head. A two-cell group stands one column in from its edge, so
        // that its tail takes the edge column instead of leaving the field.
        const int32_t column =
            side == iBattleMember::ASSAULTER ? (twoCells ? 1 : 0) : BATTLE_FIELD_W - (twoCells ? 2 : 1);
        iPoint cell(column, rows[j]);
        if (m_fort && twoCells && side == iBattleMember::DEFENDER) {
            cell = FreeDefenderRow(*group, cell, taken, placed);
            // Records the row really taken, so that the groups placed after this one keep clear of
            // it.
            taken[j] = cell.y;
        }
        group->Place(cell);
        if (iceAmulet) group->FurtSkills()[FSK_SPEED] -= 2;
        std::vector<iCreatBonus> bonuses;
        // The bonus list is applied only when the side reports that it has bonuses for this
        // creature type.
        if (own && own->CasterCreatBonuses(group->Type(), bonuses)) group->ApplyBonusList(bonuses);
    }
}

iPoint iBattleEngine::FreeDefenderRow(const iBattleGroup& group, const iPoint& start, const int32_t* taken,
                                      size_t groups) {
    // A two-cell defender stands one column in, where the fort's towers and walls
    // reach: it takes the nearest row whose two cells are open and that no other group
    // of the army takes (each holds the edge column of its row). No draw.
    const iMapT<uint8_t>& map = group.PassMap();
    auto open = [&map](int32_t x, int32_t y) {
        return map.IsValidPos(x, y) && PassKind(map.GetAt(x, y)) != BPASS_BLOCKED;
    };
    // The head's column stays fixed during the search, so the tail's column is worked out once
    // from the group's facing.
    const int32_t tail = start.x + TAIL_OFFSET[group.Facing() & 1];
    auto usable = [&](int32_t y) {
        if (y < 0 || y >= BATTLE_FIELD_H || !open(start.x, y) || !open(tail, y)) return false;
        // The group's own entry still holds its starting row, hence the exception for start.y. No
        // other group can have moved there, because the starting rows of groups not yet placed
        // count as taken too.
        for (size_t k = 0; k < groups; ++k)
            if (taken[k] == y && y != start.y) return false;
        return true;
    };
    if (usable(start.y)) return start;
    // Tries the higher row number first at each distance: from row 5 the order is 6, 4, 7, 3 and
    // so on. Rows off the field are refused by usable.
    for (int32_t distance = 1; distance < BATTLE_FIELD_H; ++distance)
        for (int32_t y : {start.y + distance, start.y - distance})
            if (usable(y)) return {start.x, y};
    LOG_WARN(kLogGroup, "no open row for a two-cell defender at (%d,%d): it stands there", start.x, start.y);
    return start;
}

void iBattleEngine::SummonLodgeGuard() {
    // The count is drawn before the cell. The cell is sought for the stack's real size:
    // a two-cell row must not put the tail off the field.
    const iCreatGroup mercenaries(CREAT_MERCENARY, RandCreaturesCount(CREAT_MERCENARY));
    // A creature without a descriptor is treated as one cell wide.
    const CREAT_DESCRIPTOR* row = FindCreatureDesc(CREAT_MERCENARY);
    iMapT<uint8_t> field;
    // This map combines the fort and both placed armies with the field, so the guard does not land
    // on a stack.
    MakePassMap(field);
    const iPoint cell = FindSummonCell(field, iBattleMember::DEFENDER, row && row->size == 2);
    // With no cell to be had the town goes without its guard, although the count has already been
    // drawn.
    if (cell == cInvalidPoint) return;
    // Goes straight to the army and leaves the turn order alone: that is first built from the
    // armies when Start calls NextRound, and the guard is included then.
    m_defenderArmy.Summon(mercenaries, cell);
}

// Places up to MAX_OBSTACLES obstacles out of those the catalogue offers for the surface. The
// random draws come in a fixed order, first the obstacle, then a column and a row for each try, so
// changing that order changes the field that a given random sequence produces.
void iBattleEngine::PlaceObstacles() {
    const iBatObstMgr& catalogue = ItemMgr().BatObstMgr();
    std::vector<uint16_t> candidates;
    catalogue.SelectItems(candidates, m_surface);
    auto isFree = [this](int32_t x, int32_t y) {
        return m_passMap.IsValidPos(x, y) && m_passMap.GetAt(x, y) != BPASS_BLOCKED;
    };
    for (int32_t placed = 0; placed < MAX_OBSTACLES && !candidates.empty(); ++placed) {
        const uint32_t pick = GameRand().Rand(static_cast<uint32_t>(candidates.size()));
        const uint16_t index = candidates[pick];
        const iBatObstMgr::iItem* item = catalogue.Find(index);
        // An index the catalogue does not find is handled as a one-cell obstacle.
        const bool twoCells = item && item->size == 2;
        iPoint cell = cInvalidPoint;
        for (int32_t tries = 0; tries < kMaxObstacleTries; ++tries) {
            const uint32_t column = GameRand().Rand();
            // The remainder picks one of seven columns: a draw of 12 gives 12 % 7 = 5, plus 2 is
            // column 7. The row is found the same way, but starts from 1.
            const int32_t x = static_cast<int32_t>(column % kObstacleSpan) + kObstacleFirstColumn;
            const uint32_t row = GameRand().Rand();
            const int32_t y = static_cast<int32_t>(row % kObstacleSpan) + kObstacleFirstRow;
            if (isFree(x, y) && (!twoCells || isFree(x + 1, y))) {
                cell = iPoint(x, y);
                break;
            }
        }
        // One failed search ends the placement altogether; the obstacles placed so far stay.
        if (cell == cInvalidPoint) {
            LOG_WARN(kLogGroup, "no free cell for obstacle %d: no more obstacles", static_cast<int>(index));
            return;
        }
        // Blocking the cells at once is what keeps later obstacles from overlapping this one.
        m_passMap.GetAt(cell.x, cell.y) = BPASS_BLOCKED;
        if (twoCells) m_passMap.GetAt(cell.x + 1, cell.y) = BPASS_BLOCKED;
        m_obstacleMap.GetAt(cell.x, cell.y) = static_cast<uint8_t>(index & 0xFF);
        // Taken out of the candidates, so the same catalogue entry is not placed twice, and the
        // range of the next pick shrinks by one.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

// The defender alone decides: a hero side by whether its hero has a ship, a construction by
// whether its battle surface is water. Any other defender counts as on land.
bool iBattleEngine::OnShip() const {
    const iBattleMember* defender = m_info.defender;
    if (const iHero* hero = HeroOfHeroSide(defender)) return hero->Ship() != nullptr;
    if (const auto* side = DynamicCast<iBattleMember_VisCnst>(defender)) {
        const iVisCnst* construction = side->Construction();
        return construction && construction->Proto() && construction->Proto()->BattleSurf() == SURF_WATER;
    }
    return false;
}

// ---- Rounds and turns ------------------------------------------------------------------

void iBattleEngine::Start() {
    // The order matters: NextRound builds the turn order, PrepareDistMap needs its current unit,
    // and OnGroupChanged may let that unit act on the reach just built.
    NextRound();
    PrepareDistMap();
    OnGroupChanged();
}

// Takes at most one step per call, and none while the driver is busy, so each act is played out
// before the next begins. An empty list means the battle is waiting for a command, not that a turn
// has ended.
void iBattleEngine::update(float dt) {
    (void)dt;
    if (m_over || m_acts.IsEmpty()) return;
    if (!m_wrapper->idle()) return;
    StepAction();
    // Acts remain, so the same turn goes on. Only the step that empties the list gets past this
    // line.
    if (!m_acts.IsEmpty()) return;

    LOG_INFO(kLogGroup, "All actions finished");
    m_wrapper->OnEndActList();
    int32_t state = CheckBattleState();
    if (state == GOING_ON) {
        // Ended here, between turns, as nothing runs on after the driver is let go.
        if (m_standstill >= STANDSTILL_ROUNDS && CountsAsLastRound()) {
            // m_standstill dates from the start of the round. The fresh comparison beside it lets
            // the battle go on when the turn just finished has changed a stack's count.
            EndAtStandstill();
            return;
        }
        NextGroup();
        // The next unit's turn may have ended the battle already (a retreat).
        if (m_over) return;
        state = CheckBattleState();
        if (state == GOING_ON) return;
    }
    iBattleResult result;
    result.winnerSide = state;
    result.resultKind = iBattleResult::DESTROYED;
    PrepareBattleResult(result);
    Finish(result);
}

// Works in two phases, told apart by m_curAct. When it is null, the front act of a fresh list
// begins; otherwise the running act is ended and destroyed and the next playable one begins.
// Whoever queues a new turn's acts therefore has to call it with no act running, or it would end
// that act early.
void iBattleEngine::StepAction() {
    m_wrapper->OnStartActList();
    if (m_curAct == nullptr) {
        // A fresh list: its first act begins as it was queued.
        if (m_acts.IsEmpty()) {
            LOG_DEBUG(kLogGroup, "} // End action\r\n");
        } else {
            LOG_DEBUG(kLogGroup, "{ //Start action\r\n");
            // May put a gate act in front of the first move, so the front is read only afterwards.
            CheckGateAtFront();
            m_curAct = m_acts.Front();
            m_curAct->Begin(m_wrapper);
        }
        m_turnSeq.UpdateSequence(3);
        return;
    }
    if (m_acts.Front() != m_curAct) LOG_WARN(kLogGroup, "the act that ran is no longer the first of the list");
    // Cleared before the act is destroyed, so the pointer does not outlive it.
    m_curAct = nullptr;
    iBattleAct::EndAndDestroy(m_acts.ReleaseFront());
    // Once a side is wiped out the rest of the queue is pointless. Emptying it is also what lets
    // update go on to the result.
    if (CheckBattleState() != GOING_ON) {
        m_acts.Clear();
        return;
    }
    BeginNextValid();
    m_turnSeq.UpdateSequence(3);
}

// Drops acts from the front until one can begin. Afterwards m_curAct is the act that has begun, or
// null when the list has run out.
void iBattleEngine::BeginNextValid() {
    if (m_fort) {
        // The gate's acts go in around the front move once it is known to be valid.
        if (m_acts.DropStaleFront()) {
            CheckGateAtFront();
            m_curAct = m_acts.Front();
            m_curAct->Begin(m_wrapper);
            return;
        }
    } else {
        // Each front act is tested and begun on one look at its kind.
        while (!m_acts.IsEmpty()) {
            m_curAct = m_acts.Front();
            if (m_curAct->BeginIfPlayable(m_wrapper)) return;
            m_curAct = nullptr;
            m_acts.DropFront();
        }
    }
    LOG_DEBUG(kLogGroup, "} // End action\r\n");
}

// Compares where the front move starts with where it ends. Stepping onto the gate puts an opening
// act before the move, stepping off it puts a closing act after the move, and a move that stays on
// or off the gate adds nothing. A destroyed gate needs neither.
void iBattleEngine::CheckGateAtFront() {
    if (!m_fort || m_fort->Gate().IsDestroyed()) return;
    auto front = m_acts.begin();
    if ((*front)->GetType() != iBattleAct::MOVE) return;
    auto* move = static_cast<iBattleAct_Move*>(front->get());
    // The flag prevents endless insertion: after an opening act has run, the same move is at the
    // front again, still about to enter the gate, and would otherwise get another one.
    if (move->bridgeChecked || !move->group) return;
    const bool now = AtGate(*move->group, move->group->Pos());
    const bool then = AtGate(*move->group, move->cell);
    if (now && !then) {
        move->bridgeChecked = true;
        m_acts.InsertAfter(front, std::make_unique<iBattleAct_Gate>(move->group, &m_fort->Gate(), false));
    } else if (then && !now) {
        move->bridgeChecked = true;
        // This makes the gate act the new front, so callers must fetch the front again after the
        // check.
        m_acts.InsertBefore(front, std::make_unique<iBattleAct_Gate>(move->group, &m_fort->Gate(), true));
    }
}

void iBattleEngine::NextGroup() {
    // When the order has no further unit, a new round is begun, which builds a new order. Either
    // way there is a new current unit before its reach is prepared.
    if (!m_turnSeq.NextGroup()) NextRound();
    PrepareDistMap();
    OnGroupChanged();
}

// Compares the creature counts with those recorded at the start of the round, in the same order:
// assaulter's stacks, then defender's. A stack summoned since then makes the lists differ in
// length, so with 10 and 5 recorded, 10, 5 and 3 is a change.
bool iBattleEngine::CountsAsLastRound() const {
    size_t n = 0;
    for (const iBattleArmy* army : {&m_assaulterArmy, &m_defenderArmy})
        for (size_t i = 0; i < army->Count(); ++i, ++n)
            if (n >= m_roundCounts.size() || m_roundCounts[n] != army->At(i)->Count()) return false;
    return n == m_roundCounts.size();
}

void iBattleEngine::CountStandstill() {
    // Compares before the record is overwritten. The first round finds no record and gives 0; an
    // unchanged second round gives 1 and a third gives 2, while any changed count starts again
    // from 0.
    m_standstill = CountsAsLastRound() ? m_standstill + 1 : 0;
    m_roundCounts.clear();
    m_roundCounts.reserve(m_assaulterArmy.Count() + m_defenderArmy.Count());
    for (const iBattleArmy* army : {&m_assaulterArmy, &m_defenderArmy})
        for (size_t i = 0; i < army->Count(); ++i) m_roundCounts.push_back(army->At(i)->Count());
}

void iBattleEngine::EndAtStandstill() {
    // Neither side can beat the other: a winner would be made up, and a withdrawal
    // would strip an assaulter that lost nothing.
    LOG_INFO("vd", "battle at a standstill: no stack lost or regained a creature in %d rounds; no side wins",
             m_standstill);
    // PrepareBattleResult is left out on purpose: it needs a winning side and would only log a
    // warning for GOING_ON.
    iBattleResult result;
    result.winnerSide = GOING_ON;
    result.resultKind = iBattleResult::STANDSTILL;
    Finish(result);
}

void iBattleEngine::NextRound() {
    ++m_round;
    CountStandstill();
    for (iBattleArmy* army : {&m_assaulterArmy, &m_defenderArmy})
        for (size_t i = 0; i < army->Count(); ++i) army->At(i)->NewRound();
    // Built after each group's NewRound, so the order is made from the groups as they enter the
    // round.
    m_turnSeq.NewRoundSequence(m_assaulterArmy, m_defenderArmy, m_fort.get());
    if (m_wrapper->ShowsTexts()) m_wrapper->AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_NEXTROUND"].CStr(), m_round));
    // Each side's hero may cast once in the new round.
    for (iBattleMember* side : {m_info.assaulter, m_info.defender})
        if (side) side->SetSpellCast(false);
}

bool iBattleEngine::OnGroupChanged() {
    // Grows with every turn handed out, including turns lost to bad morale or used up by the
    // catapult.
    ++m_turnSerial;
    iBattleUnit* unit = CurUnit();
    // The kind tells the class of a unit without a virtual call, at every turn.
    const iBattleUnit::Kind kind = unit ? unit->GetKind() : iBattleUnit::HERO;
    // A missing unit is given the kind HERO above, so it matches neither special case and goes on
    // to the driver. A stack with a negative morale roll loses its turn here, before the driver
    // hears of it.
    if (kind == iBattleUnit::CREAT_GROUP &&
        static_cast<const iBattleUnit_CreatGroup*>(unit)->GetCreatGroup()->MoraleRoll() == iBattleGroup::MLM_NEGATIVE) {
        BadMorale();
        return true;
    }
    // The catapult fires by itself as long as the fort offers a target. Without one, the turn goes
    // to the driver like any other.
    if (kind == iBattleUnit::CATAPULT && m_fort) {
        const iCastleFort::ElementType target = m_fort->GetTarget(iCastleFort::ET_INVALID, 100);
        if (target != iCastleFort::ET_INVALID) {
            CatapultShot(target);
            return true;
        }
    }
    m_wrapper->OnGroupChanged();
    return true;
}

void iBattleEngine::BadMorale() {
    const auto* stack = DynamicCast<iBattleUnit_CreatGroup>(CurUnit());
    if (!stack) {
        LOG_WARN(kLogGroup, "bad morale for a unit that is no creature stack");
        return;
    }
    // The queued act stands in for the stack's turn: when it has run, update finds the list empty
    // and passes the turn on.
    m_acts.PushBack(std::make_unique<iBattleAct_BadMorale>(stack->GetCreatGroup()));
    StepAction();
}

void iBattleEngine::PrepareDistMap() {
    const auto* stack = DynamicCast<iBattleUnit_CreatGroup>(CurUnit());
    // For a tower, the catapult or no unit at all, nothing is rebuilt and the maps keep their
    // earlier contents.
    if (!stack) return;
    ReachScope scope = ReachScope::HUMAN_TURN;
    // The scope tells the reach code who will use the maps: a human, the AI of a battle on screen,
    // or the AI of an automatic battle.
    if (m_wrapper->isCurUnitAI()) scope = m_automatic ? ReachScope::AUTO_BATTLE : ReachScope::INTERACTIVE_AI;
    PrepareBattleDistMaps(
        m_passMap, m_fort.get(), m_assaulterArmy, m_defenderArmy, stack->GetCreatGroup(), scope,
        [this](const iBattleGroup& shooter, const iPoint& cell) { return m_commands.CalcShotPenalty(shooter, cell); });
}

iBattleUnit* iBattleEngine::CurUnit() {
    return m_turnSeq.CurUnit();
}

bool iBattleEngine::CanWait() const {
    const iBattleUnit* unit = m_turnSeq.CurUnit();
    return unit && unit->CanWait();
}

// ---- The end ---------------------------------------------------------------------------

int32_t iBattleEngine::CheckBattleState() const {
    // The defender is tested first, so if both armies are dead the assaulter wins.
    if (!m_defenderArmy.AnyAlive()) return ASSAULTER_WON;
    if (!m_assaulterArmy.AnyAlive()) return DEFENDER_WON;
    return GOING_ON;
}

// Fills in the winner, loser, losses and experience. The caller must have set winnerSide and
// resultKind before, as the first picks the sides and the second the worth of a beaten hero.
void iBattleEngine::PrepareBattleResult(iBattleResult& result) const {
    const iBattleArmy* winnerArmy = nullptr;
    const iBattleArmy* loserArmy = nullptr;
    if (result.winnerSide == ASSAULTER_WON) {
        result.winner = m_info.assaulter;
        result.loser = m_info.defender;
        winnerArmy = &m_assaulterArmy;
        loserArmy = &m_defenderArmy;
    } else if (result.winnerSide == DEFENDER_WON) {
        result.winner = m_info.defender;
        result.loser = m_info.assaulter;
        winnerArmy = &m_defenderArmy;
        loserArmy = &m_assaulterArmy;
    } else {
        LOG_WARN(kLogGroup, "a result with winner side %d names no side", result.winnerSide);
        return;
    }

    // The damage the winner dealt is the base, and the additions for hero and town go on top of
    // it.
    int64_t experience = result.winner ? result.winner->DamageDealt() : 0;
    result.winnerLosses = SumCasualties(*winnerArmy);
    result.loserLosses = SumCasualties(*loserArmy);
    result.loserHitPoints = LostHitPoints(*loserArmy);

    // A beaten hero is worth its level; one that left the field alive half as much.
    if (const iHero* hero = HeroOfHeroSide(result.loser)) {
        const int64_t rate = result.resultKind == iBattleResult::DESTROYED ? 500 : 250;
        // A hero of level 4 adds 2000 when its army was destroyed, and 1000 when it retreated or
        // surrendered.
        experience += rate * hero->Level();
    }
    if (const auto* side = DynamicCast<iBattleMember_Castle>(result.loser); side && side->GetCastle()) {
        const iCastle* castle = side->GetCastle();
        // A town adds 1000 for each step of its size and 500 for each level of a visiting hero:
        // size 2 with a level 3 visitor gives 2000 + 1500 = 3500.
        if (castle->Proto()) experience += 1000 * int64_t{castle->Proto()->Size()};
        if (const iHero* visitor = castle->Visitor()) experience += 500 * int64_t{visitor->Level()};
    }
    // Comes last, so the learning percentage applies to the whole sum: 2000 with a skill of 10
    // becomes 2200.
    if (const iHero* hero = HeroOfHeroSide(result.winner))
        experience += experience * hero->FurtSkill(FSK_LEARNING) / 100;
    result.experience = Saturate(experience);
}

// The side of the unit whose turn it is gives up, and the other side wins. On false the result is
// untouched and the caller must not finish the battle with it.
bool iBattleEngine::StartLeavingResult(iBattleResult& result, int32_t kind, iCastle* castle) const {
    const iBattleUnit* unit = m_turnSeq.CurUnit();
    if (!unit || !unit->Owner()) {
        LOG_WARN(kLogGroup, "no side of a current unit can leave the battle");
        return false;
    }
    result.winnerSide = unit->Owner()->GetSide() == iBattleMember::ASSAULTER ? DEFENDER_WON : ASSAULTER_WON;
    result.resultKind = kind;
    result.castle = castle;
    return true;
}

void iBattleEngine::Retreat(iCastle* castle) {
    // A battle that is already over must not be finished a second time.
    if (m_over) return;
    iBattleResult result;
    if (!StartLeavingResult(result, iBattleResult::RETREATED, castle)) return;
    PrepareBattleResult(result);
    Finish(result);
}

void iBattleEngine::Surrender(iCastle* castle) {
    if (m_over) return;
    iBattleResult result;
    if (!StartLeavingResult(result, iBattleResult::SURRENDERED, castle)) return;
    PrepareBattleResult(result);
    // Needs PrepareBattleResult to have run, since that is what names the loser.
    result.cost = GetSurrenderCost(result.loser);
    Finish(result);
}

// The price is the army's cost less the diplomacy skill in percent: a cost of 2000 at a skill of
// 30 gives 1400. A skill above 100 gives 0, not a negative price.
int32_t iBattleEngine::GetSurrenderCost(const iBattleMember* side) const {
    if (!side) {
        LOG_WARN(kLogGroup, "the surrender price of no side");
        return 0;
    }
    const int64_t cost = ArmyOf(side->GetSide()).Cost();
    const int64_t diplomacy = side->FurtSkills()[FSK_DIPLOMACY];
    if (diplomacy == 0) return Saturate(cost);
    return Saturate(std::max<int64_t>(0, cost - cost * diplomacy / 100));
}

void iBattleEngine::Finish(iBattleResult& result) {
    // Set before the driver is told, so a call to update, Retreat or Surrender made from within
    // its EndBattle returns at once.
    m_over = true;
    m_wrapper->EndBattle(result);
}

void iBattleEngine::EndBattle(iBattleResult& result) {
    m_over = true;
    iBattleMember* assaulter = m_info.assaulter;
    iBattleMember* defender = m_info.defender;
    const bool standstill = result.resultKind == iBattleResult::STANDSTILL;
    // Armies are written back only for a decided battle or a standstill; a battle broken off
    // leaves them as they were. This comes before the outcome calls below, so those find the
    // armies with their losses already applied.
    if ((result.winner && result.loser) || standstill) {
        if (assaulter) m_assaulterArmy.Synchronize(assaulter->ArmyOwner());
        // A map event's guards are never written back: they stay as they were.
        if (defender && defender->GetType() != iBattleMember::MapEvent)
            m_defenderArmy.Synchronize(defender->ArmyOwner());
    }
    if (standstill) {
        for (iBattleMember* side : {assaulter, defender})
            if (side) side->OnStandstill();
    } else if (result.winner && result.loser) {
        result.winner->OnWin(result);
        result.loser->OnLose(result);
    } else {
        LOG_INFO(kLogGroup, "a battle ends without winner and loser: no outcome applied");
    }
    // The fort goes only after the outcome has been applied to both sides.
    m_fort.reset();
    // The driver's clean-up deletes the sides next.
    m_info = iBattleInfo();
}

// Any side other than DEFENDER gets the assaulter's army. ArmyOfSide follows the same rule for
// callers that change the army.
const iBattleArmy& iBattleEngine::ArmyOf(iBattleMember::Side side) const {
    return side == iBattleMember::DEFENDER ? m_defenderArmy : m_assaulterArmy;
}

iBattleArmy& iBattleEngine::ArmyOfSide(iBattleMember::Side side) {
    return side == iBattleMember::DEFENDER ? m_defenderArmy : m_assaulterArmy;
}

// ---- Spells ----------------------------------------------------------------------------

void iBattleEngine::SelectSpellTargets(const iCombatSpell* spell, std::vector<iBattleGroup*>& out) const {
    // The spell is cast for the side that owns the current unit, whatever that unit is. A
    // temporary hero unit stands in as the caster for this query only; without a spell or an
    // owner, out is left as it was.
    const iBattleUnit* unit = m_turnSeq.CurUnit();
    if (!spell || !unit || !unit->Owner()) return;
    const iBattleUnit_Hero caster(unit->Owner());
    ::SelectSpellTargets(*spell, caster, m_assaulterArmy, m_defenderArmy, out);
}

// The level takes no part in the answer.
void iBattleEngine::GetValidSpellTargets(const iCombatSpell* spell, MAGIC_SCHOOL_LEVEL level,
                                         std::vector<iPoint>& out) const {
    (void)level;
    const iBattleUnit* unit = m_turnSeq.CurUnit();
    if (!spell || !unit || !unit->Owner()) return;
    const iBattleUnit_Hero caster(unit->Owner());
    ::GetValidSpellTargets(*spell, caster, m_assaulterArmy, m_defenderArmy, out);
}

void iBattleEngine::GetSpellCovers(const iCombatSpell* spell, MAGIC_SCHOOL_LEVEL level, const iPoint& cell,
                                   std::vector<iPoint>& out) const {
    if (spell) ::GetSpellCovers(*spell, level, cell, out);
}

namespace {

// The log lines of a cast for a driver that shows texts, out of the way of the cast.
[[gnu::noinline, gnu::cold]] void LogCast(iBattleWrapper& wrapper, const iWideString& heroName,
                                          const iCombatSpell& spell, iHero* hero, SPELL_TARGET_MODE mode,
                                          const iBattleGroup* group, const iBattleAct_CastSpell& cast) {
    if (mode == STM_CREAT_GROUP && group) {
        wrapper.AddLogEvent(
            iFormat(gTextMgr[L"MSG_BAT_CASTS_SPELL_TO"].CStr(), heroName, spell.Name(), group->CreatureName(3)));
    } else {
        wrapper.AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_CASTS_SPELL"].CStr(), heroName, spell.Name()));
    }
    // Reports resistance by name only when a single stack resisted and no other was hit.
    if (cast.targets.empty() && cast.resisted.size() == 1)
        wrapper.AddLogEvent(
            iFormat(gTextMgr[L"MSG_BAT_SPELL_RESSPELL"].CStr(), cast.resisted.front()->CreatureName(3)));
    if (const auto* damage = AsKind<iSpell_Damage>(&spell); damage && !cast.targets.empty()) {
        // The estimate is made for the one stack hit; with several targets it gets null and is not
        // tied to a particular stack.
        const iBattleGroup* only = cast.targets.size() == 1 ? cast.targets.front() : nullptr;
        wrapper.AddLogEvent(
            iFormat(gTextMgr[L"MSG_BAT_SPELL_DODAMAGE"].CStr(), spell.Name(), damage->EstimateDamage(hero, only)));
    }
}

}  // namespace

// Returns false when there is nothing to cast on, before anything is queued. On true the act has
// begun, and update runs it to its end. No other act may be running at the call, because
// StepAction would end that one instead.
bool iBattleEngine::CastSpell(const iCombatSpell* spell, const iPoint& cell, iBattleGroup* group,
                              const DebugMgr& debug) {
    const iBattleUnit* unit = m_turnSeq.CurUnit();
    if (!spell || !unit || !unit->Owner()) {
        LOG_WARN(kLogGroup, "a spell cast without %s", spell ? "a side to cast for" : "a spell");
        return false;
    }
    auto caster = std::make_unique<iBattleUnit_Hero>(unit->Owner());
    auto act = std::make_unique<iBattleAct_CastSpell>(caster.get(), spell, cell);
    // Stays valid after the act has moved into the list, which owns it from then on. The first
    // StepAction only begins the act, so LogCast can still read its targets.
    iBattleAct_CastSpell* cast = act.get();
    iHero* hero = caster->GetHero();
    const MAGIC_SCHOOL_LEVEL level = iBaseSpell::GetSchoolLevel(spell->Id(), hero);
    const SPELL_TARGET_MODE mode = spell->TargetMode(level);
    const bool texts = m_wrapper->ShowsTexts();
    const iWideString heroName = texts ? BattleHeroName(hero) : iWideString();

    if (mode == STM_EARTHQUAKE) [[unlikely]] {
        // The id is checked before it indexes the descriptor table; an id outside it brings down
        // no walls.
        const bool known = spell->Id() >= 0 && spell->Id() < MSP_COUNT;
        const int32_t walls = known ? SPELL_DESCRIPTORS[spell->Id()].levels[level].param1 : 0;
        if (m_fort) PickEarthquakeElements(*m_fort, walls, cast->fortElements);
        // With no fort or nothing left to hit the spell fails, unless the debug switch forces it
        // to play anyway.
        if (!debug.IsOn(EARTHQUAKE_ALWAYS_SWITCH) && cast->fortElements.empty()) return false;
        // The act keeps a plain pointer to the caster, so the turn order takes ownership and keeps
        // it alive while the act runs.
        m_turnSeq.SetSpellCaster(std::move(caster));
        m_acts.PushBack(std::move(act));
        StepAction();
        if (texts) m_wrapper->AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_CASTS_SPELL"].CStr(), heroName, spell->Name()));
        return true;
    }

    // Kept for its capacity; read only before the act runs.
    static thread_local std::vector<iBattleGroup*> candidates;
    candidates.clear();
    CollectSpellCandidates(*spell, *caster, level, cell, group, m_assaulterArmy, m_defenderArmy, candidates);
    // Leaves before the favourites or the turn order are touched, and the unused caster and act
    // are freed on return.
    if (candidates.empty()) return false;
    if (hero) hero->SpellBook().AddFavorite(static_cast<uint16_t>(spell->Id()));
    // Must come before ResolveResistance, which sorts the candidates into the act's lists of
    // stacks hit and stacks that resisted.
    cast->UseLists(m_castLists);
    ResolveResistance(*spell, candidates, cast->targets, cast->resisted);

    m_turnSeq.SetSpellCaster(std::move(caster));
    m_acts.PushBack(std::move(act));
    StepAction();

    if (texts) [[unlikely]]
        LogCast(*m_wrapper, heroName, *spell, hero, mode, group, *cast);
    return true;
}

void iBattleEngine::Summon(iBattleMember::Side side, const iCreatGroup& creatures, const iPoint& cell) {
    iBattleGroup* group = ArmyOfSide(side).Summon(creatures, cell);
    // A stack summoned during the battle has to join the running turn order as well as the army.
    // When the army returns none, the order stays as it is.
    if (group) m_turnSeq.AddNewGroup(group);
}

void iBattleEngine::MakePassMap(iMapT<uint8_t>& out) {
    // Lays the fort and the stacks of both armies over the field's own map, and m_passMap itself
    // stays free of stacks.
    MakeBattlePassMap(out, m_passMap, m_fort.get(), m_assaulterArmy, m_defenderArmy);
}
