// The hero's walk along its planned path: a call of Step announces a step or arrives
// at the announced one, pays for it, meets what stands there and announces the next;
// the stops between, and the move button that starts a walk or visits the
// construction the hero stands on.
#include <algorithm>
#include <cstdint>

#include "ai/AI_Player.h"
#include "core/DebugMgr.h"
#include "core/Log.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Path.h"
#include "world/Player.h"

namespace {

constexpr const char* kLogGroup = "vd";

// Debug switch 18: a walk stops only when the path or the move points run out.
constexpr int kDbgPlainStops = 18;

// Some object of the list the set names stands on a cell of the path. The set is
// looked up for the live objects, never followed: it may name objects gone since.
template <class List>
bool AnyOnPath(const List& list, const iPlayer::VisItems& seen, const iPath& path) {
    for (const auto& object : list) {
        if (!seen.Contains(reinterpret_cast<uintptr_t>(object.get()))) continue;
        const iPoint& pos = object->Pos();
        for (const iPath::iStep& step : path.Steps())
            if (step.Pos() == pos) return true;
    }
    return false;
}

bool NewlySeenOnPath(const iPlayer::VisItems& seen, const iPath& path) {
    if (seen.IsEmpty() || path.IsEmpty()) return false;
    const iGameWorld& world = Game().World();
    if (AnyOnPath(world.MapItems(), seen, path) || AnyOnPath(world.MapGuards(), seen, path) ||
        AnyOnPath(world.VisCnsts(), seen, path) || AnyOnPath(world.OwnCnsts(), seen, path) ||
        AnyOnPath(world.Castles(), seen, path) || AnyOnPath(world.Ships(), seen, path))
        return true;
    for (const auto& player : world.Players()) {
        if (AnyOnPath(player->Ownerables(), seen, path) || AnyOnPath(player->Castles(), seen, path) ||
            AnyOnPath(player->Heroes(), seen, path))
            return true;
    }
    return false;
}

}  // namespace

bool iHero::OnShore() const {
    const iMapT<signed char>& pass = Game().World().PassMap();
    return pass.IsValidPos(m_Pos.x, m_Pos.y) && pass.GetAt(m_Pos.x, m_Pos.y) == PASS_SHORE;
}

bool iHero::AnnounceStep() {
    const iPath::iStep first = m_path.First();
    StartMoving();
    m_angle = static_cast<int8_t>(m_path.GetAngle());
    m_nextStepTarget = first.Pos();
    if (m_pShip) m_pShip->SetAngle(static_cast<uint8_t>(m_angle));
    return Game().OnHeroMoveTo(this, first);
}

bool iHero::InitiateDestionationPoint() {
    if (!m_path.IsEmpty()) {
        Step();
        return true;
    }
    if (m_pLocation && m_pOwner && m_moves >= 1) {
        m_pOwner->SetActed(true);
        ActivateConstruction(m_pLocation);
        // A hero the visit took out of play went back to the pool with fresh points.
        if (!m_bRemoved) m_moves -= 1;
        return true;
    }
    return false;
}

bool iHero::Step(const DebugMgr& debug) {
    for (;;) {
        bool goesOn = false;
        if (!HalfStep(debug, goesOn)) return false;
        // The map view animates the move and calls again when it is done.
        if (!goesOn) return true;
    }
}

bool iHero::HalfStep(const DebugMgr& debug, bool& goesOn) {
    // A hero out of play or without a step is refused wherever it stands; on shore the
    // points were paid for the whole stretch before the hero set foot on it.
    const bool refused = m_bRemoved || !m_pOwner || m_path.IsEmpty() ||
                         (!OnShore() && m_moves < m_path.GetStepCostTillValid(Game().World().PassMap()));
    if (refused) {
        StopMoving();
        if (IsActor()) Game().RequestEndOfTurn();
        return false;
    }
    iPlayer* owner = m_pOwner;
    owner->SetActed(true);
    const iPath::iStep first = m_path.First();
    if (first.Pos() != m_nextStepTarget) {
        goesOn = AnnounceStep();
        return true;
    }

    m_bCanDig = false;
    SetMoves(static_cast<uint32_t>(std::max(0, m_moves - first.cost)));
    bool ended = false;
    switch (first.action) {
        case PATH_ACT_MOVE:
        case PATH_ACT_ENTER:
            if (!ArriveByMove(first)) return false;
            break;
        case PATH_ACT_LEAVE_SHIP:
            m_path.DumpPath();
            m_path.PopFirstStep();
            if (m_pShip) m_pShip->Leave(this, first.Pos());
            // Landed: the player sees around the shore and the map shows the hero there.
            if (!m_pShip && m_Pos == first.Pos()) {
                owner->UpdateFogMap(false);
                Game().OnHeroPosChanged(this, m_Pos);
            }
            break;
        case PATH_ACT_BOARD: {
            m_path.PopFirstStep();
            StopMoving();
            const iMapT<iBaseMapObject*>& cells = Game().World().CellObjects();
            iBaseMapObject* object = cells.IsValidPos(first.x, first.y) ? cells.GetAt(first.x, first.y) : nullptr;
            if (auto* ship = dynamic_cast<iShip*>(object); ship && !ship->IsOccupied()) {
                ship->Occupy(this);
                m_angle = static_cast<int8_t>(ship->Angle());
            }
            ended = true;
            break;
        }
        case PATH_ACT_ATTACK:
        case PATH_ACT_TOUCH:
        case PATH_ACT_MEET:
            m_path.PopFirstStep();
            ended = MeetCellObject(first.Pos(), first.action);
            break;
        default:
            // Walking on would pay for the same step again and again.
            LOG_WARN(kLogGroup, "hero at (%d,%d): path step to (%d,%d) with action %d dropped", m_Pos.x, m_Pos.y,
                     first.x, first.y, first.action);
            StopMoving();
            ResetPath();
            return false;
    }
    // An encounter may have taken the hero out of play.
    if (m_bRemoved || ended) return false;

    // A visit on arrival may have sent the hero elsewhere (a teleport): the event is the
    // one where it stands now.
    const bool entered = first.action == PATH_ACT_MOVE || first.action == PATH_ACT_ENTER;
    const iPoint reached = entered ? m_Pos : m_nextStepTarget;
    if (iMapEvent* event = Game().World().FindMapEvent(reached, owner->PlayerId())) {
        if (event->IsTriggeredBy(owner->PlayerType())) {
            // The event may be gone once it has fired.
            event->Activate(this, owner->PlayerType() == PT_HUMAN, true);
            if (m_bRemoved || !m_bMoving) return false;
        }
    }

    if (debug.IsOn(kDbgPlainStops)) {
        if (m_path.IsEmpty() || m_moves < m_path.First().cost) {
            StopMoving();
            return false;
        }
    } else if (ProcessStopConditions()) {
        StopMoving();
        return false;
    }
    if (m_path.IsEmpty()) {
        // Only a hero left on shore without a step gets here: there is nothing to
        // announce, and waiting for a move that never comes would hold the game.
        m_angle = 0;
        StopMoving();
        return false;
    }
    goesOn = AnnounceStep();
    return true;
}

bool iHero::ArriveByMove(const iPath::iStep& step) {
    iGameWorld& world = Game().World();
    const iPoint cell = step.Pos();
    // What the path was planned for no longer stands there (a hero or a guard came,
    // a castle took a garrison): walking in would put the hero over it.
    if (!world.CellObjects().IsValidPos(cell.x, cell.y) ||
        GetTarget(static_cast<int16_t>(cell.x), static_cast<int16_t>(cell.y), true).action != step.action) {
        StopMoving();
        ResetPath();
        return false;
    }
    const bool wasOnShip = m_pShip != nullptr;
    m_path.PopFirstStep();
    if (step.action == PATH_ACT_ENTER && m_pShip) {
        m_pShip->Leave(this, cell);
    } else {
        const iPoint from = m_Pos;
        SetPos(cell);
        world.MoveHero(from, cell);
    }
    m_pOwner->UpdateFogMap(false);
    Game().OnHeroPosChanged(this, cell);
    if (m_path.IsEmpty()) {
        // A sailor landing on a harbour only lands.
        if (step.action == PATH_ACT_ENTER && !wasOnShip) {
            StopMoving();
            VisitLocation();
        }
        return true;
    }
    const iPath::iStep& last = m_path.Last();
    if (last.action != PATH_ACT_MOVE &&
        GetTarget(static_cast<int16_t>(last.x), static_cast<int16_t>(last.y), false).action != last.action) {
        StopMoving();
        ResetPath();
        return false;
    }
    return true;
}

void iHero::VisitLocation() {
    iMapCnst* location = m_pLocation;
    if (auto* castle = dynamic_cast<iCastle*>(location)) {
        if (castle->Owner() == m_pOwner->PlayerId()) {
            EnterCastle(castle);
        } else {
            CaptureCastle(castle, true);
        }
        return;
    }
    ActivateConstruction(location);
}

bool iHero::MeetCellObject(const iPoint& cell, int32_t action) {
    const iMapT<iBaseMapObject*>& cells = Game().World().CellObjects();
    iBaseMapObject* object = cells.IsValidPos(cell.x, cell.y) ? cells.GetAt(cell.x, cell.y) : nullptr;
    if (!object) return false;
    if (auto* other = dynamic_cast<iHero*>(object)) {
        // A hero now standing where an item was to be touched is passed by.
        if (action == PATH_ACT_MEET) {
            StopMoving();
            MeetHero(other);
            return true;
        }
        if (action != PATH_ACT_ATTACK) return false;
        StopMoving();
        if (auto* castle = dynamic_cast<iCastle*>(other->Location())) {
            SiegeCastle(castle);
        } else {
            AttackHero(other);
        }
        return true;
    }
    if (auto* guard = dynamic_cast<iMapGuard*>(object)) {
        StopMoving();
        TouchMapGuard(guard, false);
        return true;
    }
    if (auto* item = dynamic_cast<iMapItem*>(object)) {
        if (GetTarget(static_cast<int16_t>(cell.x), static_cast<int16_t>(cell.y), true).action != PATH_ACT_TOUCH)
            return false;
        StopMoving();
        TouchMapItem(item, false);
        return true;
    }
    if (auto* castle = dynamic_cast<iCastle*>(object)) {
        StopMoving();
        SiegeCastle(castle);
        return true;
    }
    return false;
}

bool iHero::ProcessStopConditions() {
    if (OnShore() || !m_pOwner) return false;
    if (m_pOwner->NeedStopHero()) {
        if (m_pOwner->EncounteredHero()) ResetPath();
        ProcessItemChanges();
        m_pOwner->ResetVistItemChanges();
    }
    if (m_path.IsEmpty()) return true;
    if (m_moves >= m_path.First().cost) return false;
    if (IsActor()) Game().RequestEndOfTurn();
    return true;
}

void iHero::ProcessItemChanges() {
    if (!m_pOwner) return;
    if (auto* ai = dynamic_cast<iAI_Player*>(m_pOwner)) {
        StopMoving();
        ResetPath();
        ai->ProcessItemChanges();
        return;
    }
    if (NewlySeenOnPath(m_pOwner->NewVisItems(), m_path)) {
        StopMoving();
        ResetPath();
    }
}
