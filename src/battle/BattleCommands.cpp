/*
 * Turns a battle's orders, such as a move, a strike or a shot, into acts on the host's list and
 * has the host play them through StepAction. Routes come from iBattlePF, and AppendSteps turns
 * each of their steps into an act. A command queues its acts before it starts them, so code that
 * needs a later position or facing takes it from the list, from the planned cell or from a count
 * of turns. Wait, and Defend outside the moat, queue nothing and pass the turn through the turn
 * sequence. The queries at the end only read the armies and the fort.
 */
#include "battle/BattleCommands.h"

#include <utility>

#include "battle/BattleAct.h"
#include "battle/BattleActList.h"
#include "battle/BattleArmy.h"
#include "battle/BattleGroup.h"
#include "battle/BattleMember.h"
#include "battle/BattlePF.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "battle/TurnSeq.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/TextMgr.h"

namespace {

constexpr const char* kLogGroup = "battle_engine";
constexpr int32_t kFarShot = 7;       // beyond this range a shot does half damage
constexpr int32_t kWallRadius = 3;    // how close a shot's line may pass a standing element
constexpr int32_t kShotSpecFlag = 0;  // the ultimate artifact's ability that removes shot penalties

// The point a shot leaves or reaches, in the units the wall test measures in.
iPoint CellCentre(const iPoint& cell) {
    // Odd rows lie half a cell to the left. With whole-number division cell 0,0 gives 5,2 and cell
    // 0,1 gives 2,6. kWallRadius is in these same units, so a change of scale here must change it
    // too.
    return {((cell.x + 1) * 22 - 11 * (cell.y & 1)) / 4, (cell.y * 17 + 10) / 4};
}

int32_t TransportOf(const iBattleGroup& group) {
    return group.Desc().transtype;
}

// A null side lets groups of both armies through.
bool SameSideAs(const iBattleGroup& group, const iBattleMember* side) {
    return side == nullptr || group.Member() == side;
}

// Looks at the group's own perks, not at any spell. FindAllGroups uses it to choose which dead may
// be raised, and the lich's cloud to choose whom it spares.
bool RaisedByUndeadSpell(const iBattleGroup& group) {
    return group.HasPerk(CPERK_UNDEAD) || group.HasPerk(CPERK_LIFELESS);
}

// The walk or flight being queued, emptied: every move makes one, and its acts are
// queued before the next. One for the thread, so that no battle sets up its storage.
iBattleSteps& QueuedSteps() {
    static thread_local iBattleSteps steps;
    steps.clear();
    return steps;
}

template <class Act, class... Args>
void Append(iBattleActList& list, Args&&... args) {
    list.PushBack(std::make_unique<Act>(std::forward<Args>(args)...));
}

}  // namespace

iBattleCommandHost::~iBattleCommandHost() = default;

// Null when the current unit is not a creature group, such as a tower or the catapult, so callers
// test it before use.
iBattleGroup* iBattleCommands::CurrentGroup() const {
    const auto* unit = DynamicCast<iBattleUnit_CreatGroup>(m_host.CurUnit());
    return unit ? unit->GetCreatGroup() : nullptr;
}

// An empty list gets one delay, so that StepAction has an act to play even when a command was
// refused or changed nothing.
void iBattleCommands::RunActs() {
    iBattleActList& acts = m_host.Acts();
    if (acts.IsEmpty()) Append<iBattleAct_Delay>(acts);
    m_host.StepAction();
}

// Returns how many rotations it queued. Melee needs only whether that is odd: two turns leave the
// stack facing as it did, one or three do not.
uint32_t iBattleCommands::AppendSteps(iBattleGroup& group, const iBattleSteps& path, iBattleActList& list) {
    uint32_t turns = 0;
    for (const iBattlePathStep& step : path) {
        switch (step.kind) {
            case iBattlePathStep::BEGIN_MOVING:
                Append<iBattleAct_BeginMoving>(list, &group);
                break;
            case iBattlePathStep::ROTATE:
                Append<iBattleAct_Rotate>(list, &group);
                ++turns;
                break;
            case iBattlePathStep::MOVE:
                Append<iBattleAct_Move>(list, &group, step.cell);
                break;
            case iBattlePathStep::END_MOVING:
                Append<iBattleAct_EndMoving>(list, &group);
                break;
        }
    }
    return turns;
}

// When no path is found it returns false with list and turns untouched. Otherwise the path's
// rotations are added to turns, which may already hold some.
bool iBattleCommands::AppendWalk(iBattleGroup& group, const iPoint& dest, uint8_t facing, iBattleActList& list,
                                 uint32_t& turns) {
    iBattleSteps& steps = QueuedSteps();
    if (!iBattlePF(&group).MakePath(dest, facing, steps)) return false;
    turns += AppendSteps(group, steps, list);
    return true;
}

// The start is given apart from the group because a flight may be queued from a cell the group has
// not reached yet, as FlyBack does.
bool iBattleCommands::AppendFlight(iBattleGroup& group, const iPoint& from, const iPoint& to, uint8_t facing,
                                   iBattleActList& list, uint32_t& turns) {
    iBattleSteps& steps = QueuedSteps();
    if (!iBattlePF(&group).MakeDirectPath(from, to, facing, steps)) return false;
    turns += AppendSteps(group, steps, list);
    return true;
}

// The moat strikes as a unit of the defender's side. The unit is made for this one act, which
// takes it over.
std::unique_ptr<iBattleAct> iBattleCommands::NewMoatDamage(iBattleGroup* group) {
    auto moat = std::make_unique<iBattleUnit_Moat>(m_host.DefenderArmy().Member(), m_host.Wrapper());
    return std::make_unique<iBattleAct_MoatDmg>(std::move(moat), group);
}

// Counts the group's rotations over the whole list, so it must come after the acts that may turn
// the group. One turn towards the target gets a second one back; an even count gets none.
void iBattleCommands::TurnBack(iBattleGroup* group, iBattleActList& list) {
    if (list.CountRotates(group) % 2 != 0) Append<iBattleAct_Rotate>(list, group);
}

// Move -------------------------------------------------------------------------------

void iBattleCommands::Move(const iPoint& cell, uint8_t facing) {
    LOG_DEBUG(kLogGroup, "iBattleEngine::Move(%d,%d){\r\n", cell.x, cell.y);
    iBattleActList& acts = m_host.Acts();
    iBattleGroup* group = CurrentGroup();
    if (group == nullptr) {
        LOG_WARN(kLogGroup, "a move to %d,%d with no creature group to make it", cell.x, cell.y);
        acts.Clear();
        RunActs();
        return;
    }
    // Emptied before the tests below, so that each early return runs a lone delay and nothing left
    // from before.
    acts.Clear();
    if (cell == group->Pos()) {
        LOG_DEBUG(kLogGroup, "} iBattleEngine::Move(pos == ipos)\r\n");
        // Standing still still ends the turn.
        RunActs();
        return;
    }
    if (!IsBattleCell(cell)) {
        LOG_WARN(kLogGroup, "a move to %d,%d, off the battlefield: the group stays", cell.x, cell.y);
        RunActs();
        return;
    }

    const uint8_t own = uint8_t(group->Facing() & 1);
    // Reduced to 0 or 1 so that it can be compared with own, which is masked to the same range.
    const uint8_t wanted = facing != 0 ? 1 : 0;
    // The turns a move queues need no counting: nothing turns the stack back.
    uint32_t turns = 0;
    switch (TransportOf(*group)) {
        case TRANS_WALK:
            // The walk ends facing the given way; turning back after it keeps the facing
            // the stack had. No walk, no turn.
            if (AppendWalk(*group, cell, wanted, acts, turns) && own != wanted) Append<iBattleAct_Rotate>(acts, group);
            break;
        case TRANS_FLY: {
            const uint8_t orient = BattleCellsOrient(group->Pos(), cell, own);
            iPoint dest = cell;
            if (group->Size() == 2) {
                // The body must fit on free cells beside the chosen head.
                const int32_t t = TAIL_OFFSET[orient & 1];
                // Say t is -1 and the chosen x is 5. With the facing kept, the head goes to 5 if
                // cell 4 is free, else to 6. With the facing changed and cell 6 free, the shift is
                // 1, and the head goes to 6 if cell 5 is free, else to 7.
                int32_t shift = 0;
                if (orient != own && group->CanMove(cell.x - t, cell.y)) shift = -t;
                dest.x = group->CanMove(cell.x + shift + t, cell.y) ? cell.x + shift : cell.x + shift - t;
            }
            // The result is not needed: without a path no step is queued, and the turn still ends
            // through RunActs.
            AppendFlight(*group, group->Pos(), dest, own, acts, turns);
            break;
        }
        default:
            break;
    }
    // Must follow the queued path, whose move acts it reads, and come before good morale, so that
    // the moat's damage is played first.
    ProcessMoat(group);
    if (group->MoraleRoll() == iBattleGroup::MLM_POSITIVE) Append<iBattleAct_GoodMorale>(acts, group);
    RunActs();
    LOG_DEBUG(kLogGroup, "} iBattleEngine::Move()\r\n");
}

// Melee ------------------------------------------------------------------------------

void iBattleCommands::Melee(const iPoint& cell, int32_t dir, iBattleGroup* target) {
    iBattleActList& acts = m_host.Acts();
    iBattleGroup* attacker = CurrentGroup();
    if (attacker == nullptr || target == nullptr || target == attacker || dir < 0 || dir >= MDIR_COUNT) [[unlikely]] {
        RefuseMelee(attacker, target, cell, dir);
        return;
    }
    const iPoint start = attacker->Pos();
    const uint8_t own = uint8_t(attacker->Facing() & 1);
    iPoint pos;
    uint8_t face = 0;
    attacker->GetMeleePosition(target, cell, dir, pos, face);
    // The flying branch may shift pos by a tail's width. The flight home is worked out from the
    // position as first given.
    const iPoint firstPos = pos;
    acts.Clear();
    // The turns queued for each, counted as they are queued: the list starts empty, so
    // these are all it holds when both turn back.
    uint32_t attackerTurns = 0;
    uint32_t targetTurns = 0;

    // Approach.
    switch (TransportOf(*attacker)) {
        case TRANS_WALK: {
            // A stack already on its attack position only turns: a one-cell stack to
            // the attack facing, a two-cell one whose tail lies on the position by
            // turning round onto it.
            const bool oneCell = attacker->Size() == 1;
            const bool twoCell = attacker->Size() == 2;
            if (oneCell && pos == start) {
                if (own != face) {
                    Append<iBattleAct_Rotate>(acts, attacker);
                    attackerTurns = 1;
                }
            } else if (twoCell && pos == iPoint{start.x + TAIL_OFFSET[own], start.y}) {
                Append<iBattleAct_Rotate>(acts, attacker);
                attackerTurns = 1;
            } else if (!twoCell || pos != start) {
                // A one-cell stack that gets here has a way to go. The case left out is a two-cell
                // stack with its head already on the position, which queues nothing.
                AppendWalk(*attacker, pos, face, acts, attackerTurns);
            }
            break;
        }
        case TRANS_FLY: {
            const uint8_t orient = BattleCellsOrient(start, pos, own);
            if (attacker->Size() == 2 && face != orient) pos.x += TAIL_OFFSET[face & 1];
            // A flyer whose body already covers the landing cell does not take off; it turns at
            // most.
            if (!attacker->IsGroupCell(pos)) {
                AppendFlight(*attacker, start, pos, face, acts, attackerTurns);
            } else if (own != face) {
                Append<iBattleAct_Rotate>(acts, attacker);
                attackerTurns = 1;
            }
            break;
        }
        default:
            break;
    }

    // A target showing its back turns to face the attacker first.
    if ((target->Facing() & 1) == face) {
        Append<iBattleAct_Rotate>(acts, target);
        targetTurns = 1;
    }

    // The attacker has not moved yet, so pos, where its approach ends, is handed over for the
    // jousting bonus instead of its present cell.
    MakeMeleeSequence(attacker, target, cell, 1, uint16_t(dir), false, acts, pos);

    // The retaliation count may equal the counterstrike value: with a value of 0 a count of 0
    // still answers and 1 does not, with a value of 1 a count of 1 answers too. CPERK_RETALTOALL
    // lifts only this limit. Blindness and an attacker with CPERK_NONRETALATTACK still prevent the
    // answer.
    const bool answers = (!target->IsBlinded() || target->BlindRetaliation() != 0) &&
                         (target->HasPerk(CPERK_RETALTOALL) ||
                          target->Retaliations() <= std::as_const(*target).FurtSkills().Value(FSK_COUNTERSTRIKE)) &&
                         !attacker->HasPerk(CPERK_NONRETALATTACK);
    if (answers) {
        // BlindRetaliation both allows the answer above and serves as its penalty, so the penalty
        // cannot be 0 here.
        const int32_t penalty = target->IsBlinded() ? target->BlindRetaliation() : 1;
        // The answer is aimed at pos, where the attacker will stand by then, not where it stands
        // now. The direction is moved on by six and wrapped, which keeps it in the range Melee
        // accepts.
        MakeMeleeSequence(target, attacker, pos, penalty, uint16_t((dir + 6) % MDIR_COUNT), true, acts, target->Pos());
    }
    // The second strike comes after the answer and is queued without knowing what the first one
    // will do. When there is no answer to part the two strikes, a delay does it.
    if (attacker->HasPerk(CPERK_DOUBLEATTACK)) {
        if (!answers) Append<iBattleAct_Delay>(acts);
        MakeMeleeSequence(attacker, target, cell, 1, uint16_t(dir), false, acts, pos);
    }

    // Both turn back, the target first.
    if (targetTurns % 2 != 0) Append<iBattleAct_Rotate>(acts, target);
    if (attackerTurns % 2 != 0) Append<iBattleAct_Rotate>(acts, attacker);
    Append<iBattleAct_Delay>(acts);

    // Queued after both stacks have turned back, so the turns of the way home are not part of
    // attackerTurns.
    if (attacker->HasPerk(CPERK_RETURN) && TransportOf(*attacker) == TRANS_FLY)
        FlyBack(*attacker, firstPos, start, own, face);

    ProcessMoat(attacker);
    if (attacker->MoraleRoll() == iBattleGroup::MLM_POSITIVE) Append<iBattleAct_GoodMorale>(acts, attacker);
    RunActs();
}

// Logs the first reason that applies, in the order of the tests, so a null group is named before
// the two are compared. The list is emptied and run, which leaves the host a lone delay to play.
void iBattleCommands::RefuseMelee(const iBattleGroup* attacker, const iBattleGroup* target, const iPoint& cell,
                                  int32_t dir) {
    LOG_WARN(kLogGroup, "no strike at %d,%d from direction %d: %s", cell.x, cell.y, dir,
             attacker == nullptr  ? "no creature group strikes"
             : target == nullptr  ? "no living group stands there"
             : target == attacker ? "the group would strike itself"
                                  : "no such direction");
    m_host.Acts().Clear();
    RunActs();
}

void iBattleCommands::FlyBack(iBattleGroup& attacker, const iPoint& from, const iPoint& start, uint8_t own,
                              uint8_t face) {
    iPoint back = start;
    const uint8_t orient = BattleCellsOrient(from, start, own);
    // For a two-cell stack the head's goal moves over by the tail's offset when the attack facing
    // is not the facing of the way home. The test for being there already must use this shifted
    // cell, not start.
    if (attacker.Size() == 2 && face != orient) back.x = start.x + TAIL_OFFSET[face & 1];
    iBattleActList flight;
    if (from == back) {
        if (own != face) Append<iBattleAct_Rotate>(flight, &attacker);
    } else {
        uint32_t turns = 0;
        // The facing asked for is the opposite of orient, 0 for 1 and 1 for 0. The count of turns
        // is dropped, since nothing turns the stack back after this flight.
        AppendFlight(attacker, from, back, uint8_t(1 - orient), flight, turns);
    }
    m_host.Acts().Append(flight);
}

// Queues one strike with the act that announces its luck, if any, in front of it. Melee calls it
// for the first strike, the answer and the second strike, so each has luck of its own.
void iBattleCommands::MakeMeleeSequence(iBattleGroup* attacker, iBattleGroup* target, const iPoint& cell,
                                        int32_t penalty, uint16_t dir, bool retaliation, iBattleActList& list,
                                        const iPoint& from) {
    if (attacker == nullptr || target == nullptr) return;
    // Asked once and used twice: the same answer picks the announcing act and goes into the
    // strike, so the two agree.
    const iBattleGroup::MORLUCK_MOD luck = attacker->CalcLuck();
    if (luck == iBattleGroup::MLM_POSITIVE) Append<iBattleAct_GoodLuck>(list, attacker);
    if (luck == iBattleGroup::MLM_NEGATIVE) Append<iBattleAct_BadLuck>(list, attacker);
    // A retaliating stack has not charged: its distance map is that of its own last
    // turn, or none at all, and would lend it the charge it made then.
    const uint32_t bonus = retaliation ? 0u : attacker->CalcJoustingBonus(from);
    auto strike = std::make_unique<iBattleAct_Attack>(attacker, cell, target, penalty, bonus, retaliation, luck);

    if (attacker->HasPerk(CPERK_ADJACENTATTACK)) {
        // Where the striker will stand when the strike comes.
        iPoint end = attacker->Pos();
        uint8_t endFacing = uint8_t(attacker->Facing() & 1);
        // The present cell and facing are only starting values. The acts queued so far bring them
        // up to date, so this must run before the strike itself joins the list.
        list.EndDirPos(attacker, end, endFacing);
        const iMapT<unsigned char>& pass = attacker->PassMap();
        for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
            // The offsets of a cell's neighbours differ between even and odd rows.
            const int16_t* d = HEX_MELEE_NEBS1[end.y & 1][k];
            const iPoint neb{end.x + d[0], end.y + d[1]};
            // The map is the striker's own, so an enemy is meant from its side. The bounds are
            // tested first because a striker at the edge has neighbours off the map.
            if (!pass.IsValidPos(neb.x, neb.y) || PassKind(pass.GetAt(neb.x, neb.y)) != BPASS_ENEMY) continue;
            strike->AddTarget(FindGroup(neb, false));
        }
    }
    if (attacker->HasPerk(CPERK_TWOHEXATTACK)) {
        // The stack behind the struck cell is hit whichever side it fights for.
        const iPoint behind = GetThroughHex(cell, dir);
        // The cell beyond may lie off the field, and then no search is made. The test below leaves
        // out only the striker itself; AddTarget is also handed null when nobody stands there.
        iBattleGroup* second = IsBattleCell(behind) ? FindGroup(behind, false) : nullptr;
        if (second != attacker) strike->AddTarget(second);
    }
    list.PushBack(std::move(strike));
}

// Shot -------------------------------------------------------------------------------

void iBattleCommands::Shot(const iPoint& cell, int32_t penalty, iBattleGroup* target) {
    iBattleActList& acts = m_host.Acts();
    iBattleGroup* shooter = CurrentGroup();
    if (shooter == nullptr) {
        // A tower or the catapult has its own commands.
        RunActs();
        return;
    }
    if (target == nullptr || target == shooter) {
        LOG_WARN(kLogGroup, "a shot at %d,%d, where no living group stands", cell.x, cell.y);
        RunActs();
        return;
    }
    const uint8_t own = uint8_t(shooter->Facing() & 1);
    // The turn towards the target is undone by TurnBack after the last shot, not between two
    // shots.
    if (BattleCellsOrient(shooter->Pos(), cell, own) != own) Append<iBattleAct_Rotate>(acts, shooter);
    MakeShootSequence(shooter, target, cell, penalty, acts);
    // Shots are counted when the command is given: the first shot has not been fired.
    if (shooter->HasPerk(CPERK_DOUBLESHOT) && shooter->Shots() > 1) {
        // Two shots left give two volleys, one left gives one. The delay keeps the volleys apart.
        Append<iBattleAct_Delay>(acts);
        MakeShootSequence(shooter, target, cell, penalty, acts);
    }
    TurnBack(shooter, acts);
    Append<iBattleAct_Delay>(acts);
    // A shooter does not leave its cell, so its present place decides and there are no moves for
    // ProcessMoat to look through.
    if (shooter->InMoat()) acts.PushBack(NewMoatDamage(shooter));
    if (shooter->MoraleRoll() == iBattleGroup::MLM_POSITIVE) Append<iBattleAct_GoodMorale>(acts, shooter);
    RunActs();
}

void iBattleCommands::MakeShootSequence(iBattleGroup* shooter, iBattleGroup* target, const iPoint& cell,
                                        int32_t penalty, iBattleActList& list) {
    if (shooter == nullptr || target == nullptr) return;
    // As in a melee, one luck answer serves both the announcing act and the shot; a double shot
    // asks again for its second volley.
    const iBattleGroup::MORLUCK_MOD luck = shooter->CalcLuck();
    if (luck == iBattleGroup::MLM_POSITIVE) Append<iBattleAct_GoodLuck>(list, shooter);
    if (luck == iBattleGroup::MLM_NEGATIVE) Append<iBattleAct_BadLuck>(list, shooter);
    auto shot = std::make_unique<iBattleAct_Shoot>(shooter, cell, target, penalty, luck);
    if (shooter->HasPerk(CPERK_LICHSHOOT)) {
        // The cloud spares the undead and the lifeless around the target, not the target.
        const iMapT<unsigned char>& pass = shooter->PassMap();
        // The cloud covers the cells around the one shot at, not those around the whole body of a
        // two-cell target.
        for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
            const int16_t* d = HEX_MELEE_NEBS1[cell.y & 1][k];
            const iPoint neb{cell.x + d[0], cell.y + d[1]};
            if (!pass.IsValidPos(neb.x, neb.y)) continue;
            const uint8_t kind = PassKind(pass.GetAt(neb.x, neb.y));
            // Both sides suffer from the cloud. Cells of another kind are dropped here, before the
            // longer search through the armies.
            if (kind != BPASS_FRIEND && kind != BPASS_ENEMY) continue;
            iBattleGroup* near = FindGroup(neb, false);
            if (near != nullptr && !RaisedByUndeadSpell(*near)) shot->AddTarget(near);
        }
    }
    list.PushBack(std::move(shot));
}

// Moat -------------------------------------------------------------------------------

void iBattleCommands::ProcessMoat(iBattleGroup* group) {
    const iCastleFort* fort = m_host.Fort();
    if (group == nullptr || fort == nullptr || !fort->HasMoat()) return;
    iBattleActList& acts = m_host.Acts();
    const iMapT<unsigned char>& pass = group->PassMap();
    // Set once a step ends on a cell outside the moat before any moat cell is met. A stack that
    // began in the moat and walked out is then spared the damage at the end.
    bool steppedOut = false;
    for (auto it = acts.begin(); it != acts.end(); ++it) {
        const auto* move = DynamicCast<iBattleAct_Move>(it->get());
        // Other acts, and the moves of other groups, say nothing about this group's path.
        if (move == nullptr || move->group != group) continue;
        const iPoint& c = move->cell;
        if (pass.IsValidPos(c.x, c.y) && PassKind(pass.GetAt(c.x, c.y)) == BPASS_MOAT) {
            // The damage is played right after the step into the moat, before the rest of the
            // path. For steps onto dry ground, moat and moat again, it follows the second step
            // only, as the search stops here.
            acts.InsertAfter(it, NewMoatDamage(group));
            break;
        }
        steppedOut = true;
    }
    // Serves a stack that queued no step, such as one that struck from where it stood in the moat.
    if (!steppedOut && group->InMoat()) acts.PushBack(NewMoatDamage(group));
}

// Wait and defend --------------------------------------------------------------------

void iBattleCommands::Wait() {
    LOG_DEBUG(kLogGroup, "Wait\r\n");
    iBattleGroup* group = CurrentGroup();
    if (group == nullptr) {
        LOG_WARN(kLogGroup, "no creature group to wait");
        return;
    }
    group->Wait();
    // The text is put together only when there is a driver and it shows texts.
    if (iBattleWrapper* driver = m_host.Wrapper(); driver && driver->ShowsTexts())
        driver->AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_WAIT"].CStr(), group->CreatureName(3)));
    // The sequence moves on first, then the distance map is made, and the change is announced
    // last, so that whoever hears of it finds both up to date.
    m_host.TurnSeq().Wait();
    m_host.PrepareDistMap();
    m_host.OnGroupChanged();
}

// True means that the moat's damage is still to be played and the turn has not passed yet. False
// means that the turn has passed, or that there was no group to defend.
bool iBattleCommands::Defend() {
    iBattleGroup* group = CurrentGroup();
    if (group == nullptr) {
        LOG_WARN(kLogGroup, "no creature group to defend");
        return false;
    }
    if (iBattleWrapper* driver = m_host.Wrapper(); driver && driver->ShowsTexts())
        driver->AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_DEFEND"].CStr(), group->CreatureName(3), 1));
    group->Defend();
    if (group->InMoat()) {
        // The turn passes when the moat's damage has run. It is not announced again
        // meanwhile: a second command for the same group would empty the list under
        // the act being played.
        group->SetMoraleRoll(iBattleGroup::MLM_NONE);
        m_host.Acts().PushBack(NewMoatDamage(group));
        m_host.StepAction();
        return true;
    }
    // Null from the sequence starts the next round, and this must happen before the map is made,
    // so that the map and the announcement belong to the new round.
    if (m_host.TurnSeq().Defend() == nullptr) m_host.NextRound();
    m_host.PrepareDistMap();
    m_host.OnGroupChanged();
    return false;
}

// Siege ------------------------------------------------------------------------------

void iBattleCommands::TurretShot(iBattleGroup* group) {
    iBattleActList& acts = m_host.Acts();
    auto* turret = DynamicCast<iBattleUnit_Turret>(m_host.CurUnit());
    if (turret == nullptr || group == nullptr) {
        LOG_WARN(kLogGroup, "%s",
                 turret == nullptr ? "a tower's shot while no tower has the turn" : "a tower's shot at no group");
    } else {
        Append<iBattleAct_Turret>(acts, turret, group);
    }
    // Queued even when the shot was refused, so the host has an act to play. This is why
    // StepAction can be called directly here.
    Append<iBattleAct_Delay>(acts);
    m_host.StepAction();
}

void iBattleCommands::CatapultShot(iCastleFort::ElementType target) {
    iBattleActList& acts = m_host.Acts();
    auto* catapult = DynamicCast<iBattleUnit_Catapult>(m_host.CurUnit());
    iCastleFort* fort = m_host.Fort();
    if (catapult == nullptr || fort == nullptr) {
        LOG_WARN(kLogGroup, "%s",
                 catapult == nullptr ? "a catapult shot while the catapult has no turn"
                                     : "a catapult shot with no fortification");
        RunActs();
        return;
    }
    // ET_INVALID passes without a warning, as the way to leave the choice to the shot. Values
    // outside the range are turned into it.
    if (target < iCastleFort::ET_INVALID || target >= iCastleFort::ET_COUNT) {
        LOG_WARN(kLogGroup, "catapult target %d names no fortification element: the shot picks one", target);
        target = iCastleFort::ET_INVALID;
    }
    const int32_t shots = CatapultProps(CatapultLevel(catapult)).shots;
    iCastleFort::ElementType aim = target;
    // The given target serves the first volley only: with 3 shots, GetTarget picks the element for
    // the other two.
    for (int32_t i = 0; i < shots; ++i) {
        Append<iBattleAct_Delay>(acts);
        Append<iBattleAct_Catapult>(acts, catapult, true);
        Append<iBattleAct_FortDmg>(acts, catapult, fort, aim);
        Append<iBattleAct_Catapult>(acts, catapult, false);
        Append<iBattleAct_Delay>(acts);
        // The next volley's element is chosen now, before any damage is dealt.
        aim = fort->GetTarget(iCastleFort::ET_INVALID, 100);
    }
    RunActs();
}

// Queries ----------------------------------------------------------------------------

int32_t iBattleCommands::CalcShotPenalty(const iBattleGroup& shooter, const iPoint& cell) const {
    // Gives 1 for no penalty and 2 for either distance or a wall, and the two multiply: a shot
    // over 7 cells gives 1, over 8 cells 2, and over 8 cells past a standing wall 4. The ability
    // or the artifact tested first lifts both, but only while the side has a spell caster.
    const iBattleMember* side = shooter.Member();
    if (side != nullptr && side->SpellCaster() != nullptr &&
        (side->CasterHasSpecFlag(kShotSpecFlag) || side->CasterHasArtifact(ARTT_FASTCROSSBOW)))
        return 1;
    const iPoint& pos = shooter.Pos();
    const int32_t range = BattleCellsDelta(pos.x, pos.y, cell.x, cell.y) > kFarShot ? 2 : 1;
    const iCastleFort* fort = m_host.Fort();
    // Walls hinder the assaulter's shots alone; the defender's and those of a group without a side
    // pay for distance only.
    if (fort != nullptr && side != nullptr && side->GetSide() == iBattleMember::ASSAULTER) {
        const iPoint from = CellCentre(pos);
        const iPoint to = CellCentre(cell);
        // The first element in the way settles it, so two walls cost no more than one. Passable
        // elements do not hinder a shot.
        for (int32_t i = 0; i < iCastleFort::ET_COUNT; ++i) {
            const auto type = static_cast<iCastleFort::ElementType>(i);
            if (fort->Element(type).Passable()) continue;
            if (iClipper::IsLineIntersectCircle(CellCentre(iCastleFort::ElCells[i]), kWallRadius, from, to))
                return 2 * range;
        }
    }
    return range;
}

// The living are searched in both armies before any dead, so a living defender is found ahead of a
// dead assaulter on the same cell. Within each pass the assaulter's army comes first, in list
// order. Null when no group fits.
iBattleGroup* iBattleCommands::FindGroup(const iPoint& cell, bool withDead) const {
    const iBattleArmy* armies[2] = {&m_host.AssaulterArmy(), &m_host.DefenderArmy()};
    for (const iBattleArmy* army : armies)
        for (size_t i = 0; i < army->Count(); ++i)
            if (army->At(i)->IsAlive() && army->At(i)->IsGroupCell(cell)) return army->At(i);
    if (!withDead) return nullptr;
    for (const iBattleArmy* army : armies)
        for (size_t i = 0; i < army->Count(); ++i)
            if (!army->At(i)->IsAlive() && army->At(i)->IsGroupCell(cell)) return army->At(i);
    return nullptr;
}

// Gives the living groups of the side on the cell or, when nobody living stands there, those that
// can be raised and whose undead or lifeless nature matches raisesUndead. The result is empty when
// neither kind is found.
std::vector<iBattleGroup*> iBattleCommands::FindAllGroups(const iPoint& cell, const iBattleMember* side,
                                                          bool affectsDead, bool raisesUndead) const {
    (void)affectsDead;
    const iBattleArmy* armies[2] = {&m_host.AssaulterArmy(), &m_host.DefenderArmy()};
    std::vector<iBattleGroup*> found;
    bool living = false;
    for (const iBattleArmy* army : armies) {
        for (size_t i = 0; i < army->Count(); ++i) {
            iBattleGroup* group = army->At(i);
            if (!group->IsAlive() || !group->IsGroupCell(cell)) continue;
            // Noted before the side is tested: a living enemy is not returned, yet it must still
            // keep the dead beneath it from being offered.
            living = true;
            if (SameSideAs(*group, side)) found.push_back(group);
        }
    }
    // A stack raised under a living one of either side would share its cell.
    if (living) return found;
    for (const iBattleArmy* army : armies) {
        for (size_t i = 0; i < army->Count(); ++i) {
            iBattleGroup* group = army->At(i);
            // Being dead needs no test here, since a living group on the cell would have ended the
            // search above.
            if (group->IsGroupCell(cell) && SameSideAs(*group, side) && group->CanResurrect() &&
                RaisedByUndeadSpell(*group) == raisesUndead)
                found.push_back(group);
        }
    }
    return found;
}
