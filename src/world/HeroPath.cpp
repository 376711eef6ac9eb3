// The hero's path planning: what a tapped cell means for the hero, and the route there
// over its owner's pass map, on land, at sea, onto ships and into harbours.
#include <cstdint>

#include "core/MapDesc.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "objects/VisCnstKinds.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/PathFinder.h"
#include "world/Player.h"

namespace {

// Directions a path may enter a construction's or a castle's cell by, and leave the
// hero's own cell by when it stands on one: only from below.
constexpr uint8_t kAnyDirection = 255;
constexpr uint8_t kCnstEntry = 131;
constexpr uint8_t kCastleEntry = 130;
constexpr uint8_t kCnstExit = 56;
constexpr uint8_t kCastleExit = 40;
// What an object's cell costs while a land route is searched to it.
constexpr signed char kObjectCellCost = 5;

uint8_t Action(PATH_ACTION action) {
    return static_cast<uint8_t>(action);
}

// A range test, so it depends on the order of the item types in the enumeration.
bool IsTouchableItem(MAP_ITEM_TYPE type) {
    return type >= MAPITEM_MINERAL && type <= MAPITEM_KEYGUARD;
}

// A slot counts as filled when either its type or its count is set.
bool HasGarrison(const iCastle& castle) {
    for (uint32_t slot = 0; slot < 7 - 1; ++slot) {
        const iCreatGroup& group = castle.Army()[slot];
        if (group.Type() != CREAT_UNKNOWN || group.Count() != 0) return true;
    }
    return false;
}

// Puts a pass-map cell to another value for the length of one search.
class ScopedPassValue {
public:
    // The cell has to lie on the map, as nothing is checked here. m_saved is initialised before
    // the body overwrites the cell, so it holds the old value, and the destructor puts that back
    // on every way out of the scope.
    ScopedPassValue(iMapT<signed char>& map, const iPoint& cell, signed char value)
        : m_value(map.GetAt(cell.x, cell.y)), m_saved(m_value) {
        m_value = value;
    }
    ~ScopedPassValue() { m_value = m_saved; }
    // A copy would write the saved value back a second time, possibly over a later change.
    ScopedPassValue(const ScopedPassValue&) = delete;
    ScopedPassValue& operator=(const ScopedPassValue&) = delete;

private:
    signed char& m_value;
    signed char m_saved;
};

}  // namespace

// Gives the action for the last step of a path to the cell and the directions it may be entered
// by. The hero test comes before the castle test, so a hero standing in a castle is met or
// attacked itself, with the castle's entry directions.
iHero::PathTarget iHero::GetTarget(int16_t x, int16_t y, bool ignoreFog) const {
    const iGameWorld& world = Game().World();
    const iMapT<iBaseMapObject*>& cells = world.CellObjects();
    iBaseMapObject* object = cells.IsValidPos(x, y) ? cells.GetAt(x, y) : nullptr;
    if (!object) return {Action(PATH_ACT_MOVE), kAnyDirection};
    if (auto* other = dynamic_cast<iHero*>(object)) {
        // A hero under fog is treated as an empty cell, so planning a path does not give it away.
        // Only heroes get this test.
        if (!ignoreFog && m_pOwner && m_pOwner->FogMap().IsHidden(iPoint(x, y)))
            return {Action(PATH_ACT_MOVE), kAnyDirection};
        const uint8_t action = Action(other->Owner() == m_pOwner ? PATH_ACT_MEET : PATH_ACT_ATTACK);
        iMapCnst* location = other->Location();
        if (dynamic_cast<iCastle*>(location)) return {action, kCastleEntry};
        if (location) return {action, kCnstEntry};
        return {action, kAnyDirection};
    }
    if (dynamic_cast<iMapGuard*>(object)) return {Action(PATH_ACT_ATTACK), kAnyDirection};
    if (auto* item = dynamic_cast<iMapItem*>(object)) {
        return {Action(IsTouchableItem(item->Type()) ? PATH_ACT_TOUCH : PATH_ACT_MOVE), kAnyDirection};
    }
    if (dynamic_cast<iVisCnst*>(object) || dynamic_cast<iOwnCnst*>(object)) return {Action(PATH_ACT_ENTER), kCnstEntry};
    if (auto* castle = dynamic_cast<iCastle*>(object)) {
        const bool own = m_pOwner && castle->Owner() == m_pOwner->PlayerId();
        // A foreign castle with nobody in the slots looked at is entered like an own one;
        // otherwise it is attacked.
        return {Action(own || !HasGarrison(*castle) ? PATH_ACT_ENTER : PATH_ACT_ATTACK), kCastleEntry};
    }
    // A hero already aboard can do nothing with another ship, and MakePath refuses such a target.
    if (dynamic_cast<iShip*>(object)) return {Action(m_pShip ? PATH_ACT_NONE : PATH_ACT_BOARD), kAnyDirection};
    return {Action(PATH_ACT_MOVE), kAnyDirection};
}

// Depends on where the hero stands now, not on the target; a hero on open ground may leave in any
// direction.
uint8_t iHero::ExitMask() const {
    if (dynamic_cast<const iCastle*>(m_pLocation)) return kCastleExit;
    if (dynamic_cast<const iVisCnst*>(m_pLocation) || dynamic_cast<const iOwnCnst*>(m_pLocation)) return kCnstExit;
    return kAnyDirection;
}

// Fills path with a route to the cell and returns whether there is one. There are three cases:
// sailing, walking, and walking to a ship, with harbours handled by their own helpers. It is no
// pure query: it refreshes the owner's pass map, resets m_nextStepTarget and may activate the
// construction the hero stands on.
bool iHero::MakePath(iPath& path, int16_t x, int16_t y) {
    if (!m_pOwner) return false;
    iGameWorld& world = Game().World();
    // Has to come before the map is read, because the passability is brought up to date for this
    // particular hero.
    m_pOwner->UpdatePassMapFor(this);
    const iPoint target(x, y);
    // Choosing the hero's own cell on land re-enters its construction. This succeeds with path
    // left as it was, so a caller cannot take true to mean there are steps.
    if (target == m_Pos && !m_pShip) {
        ActivateConstruction(m_pLocation);
        return true;
    }
    iMapT<signed char>& passMap = m_pOwner->PassMap();
    // The cell is read from both maps below, so it has to be valid in each.
    if (!passMap.IsValidPos(x, y) || !world.CellObjects().IsValidPos(x, y)) return false;
    const signed char value = passMap.GetAt(x, y);
    if (value == PASS_UNDISCOVERED || value == PASS_SHORE) return false;
    const PathTarget t = GetTarget(x, y, false);
    if (value == PASS_OBJECT && t.action == PATH_ACT_NONE) return false;

    const uint8_t exitMask = ExitMask();
    iPathFinder finder(passMap);
    path.Reset(m_Pos);
    iBaseMapObject* object = world.CellObjects().GetAt(x, y);
    const PassMapView worldPass(world.PassMap());
    bool found = false;

    if (m_pShip) {
        auto* harbor = dynamic_cast<iVisCnst_Harbor*>(object);
        // The harbour has to be the object shown at its own position; when another object is
        // there, the special landing is not used.
        if (harbor && world.CellObjects().IsValidPos(harbor->Pos().x, harbor->Pos().y) &&
            world.CellObjects().GetAt(harbor->Pos().x, harbor->Pos().y) == harbor) {
            return MakeHarborLanding(path, *harbor, finder, exitMask, t.entryMask);
        }
        // From a ship, a target off open water can only be a plain move, so a castle on land, for
        // instance, cannot be entered straight from the deck.
        if (!world.GetAt(x, y).IsOpenWater() && t.action != PATH_ACT_MOVE) return false;
        {
            // An object's cell is blocked in the pass map, so it passes for open water while the
            // search runs. Any other value is written back unchanged.
            const ScopedPassValue water(passMap, target,
                                        value == PASS_OBJECT ? static_cast<signed char>(PASS_OPEN_WATER) : value);
            found = finder.FindPathForShip(m_Pos, target, path, exitMask, t.entryMask) == 1;
        }
        if (found) path.Last().action = t.action;
        path.ProcessShipOperations(m_moves, worldPass);
    } else if (t.action != PATH_ACT_BOARD) {
        {
            // An object blocks its own cell, so the cell gets a walkable cost just for this
            // search; left that way, later paths could run through it.
            const ScopedPassValue cost(passMap, target, value == PASS_OBJECT ? kObjectCellCost : value);
            found = finder.FindPath(m_Pos, target, path, exitMask, t.entryMask, false) == 1;
        }
        // The finder only supplies the steps; what happens on arrival is set on the last one.
        if (found) path.Last().action = t.action;
    } else {
        auto* ship = dynamic_cast<iShip*>(object);
        uint32_t dock = 0;
        iVisCnst_Harbor* harbor = ship ? ship->GetHarborCnst(dock) : nullptr;
        // When the hero stands in the harbour, its cell may show the hero instead, so the position
        // is compared first. If something else occupies the harbour, boarding falls back to the
        // ordinary search to the ship.
        if (harbor &&
            (m_Pos == harbor->Pos() || (world.CellObjects().IsValidPos(harbor->Pos().x, harbor->Pos().y) &&
                                        world.CellObjects().GetAt(harbor->Pos().x, harbor->Pos().y) == harbor))) {
            return MakeHarborBoarding(path, *harbor, target, finder, exitMask);
        }
        {
            const ScopedPassValue water(passMap, target, PASS_OPEN_WATER);
            found = finder.FindPathToShip(m_Pos, target, path, exitMask, t.entryMask) == 1;
        }
        if (found) {
            path.Last().action = PATH_ACT_BOARD;
            path.ProcessShipOperations(m_moves, worldPass);
        }
    }
    m_nextStepTarget = m_Pos;
    return found;
}

// Sails to a dock and then adds one step into the harbour. With the ship already at a dock, the
// path is that single step.
bool iHero::MakeHarborLanding(iPath& path, iVisCnst_Harbor& harbor, iPathFinder& finder, uint8_t exitMask,
                              uint8_t entryMask) {
    // The dock the ship already lies at, else a free one.
    int32_t dock = -1;
    // Both loops stop once dock is set, so the free-dock search runs only if the ship lies at
    // none. A ship at dock 2 keeps dock 2 even when dock 0 is free.
    for (uint32_t d = 0; d < harbor.NumOfDocks() && dock < 0; ++d)
        if (harbor.GetShipPos(static_cast<uint8_t>(d)) == m_Pos) dock = static_cast<int32_t>(d);
    for (uint32_t d = 0; d < harbor.NumOfDocks() && dock < 0; ++d)
        if (!harbor.GetShip(static_cast<uint8_t>(d))) dock = static_cast<int32_t>(d);
    // All docks are taken by other ships, so there is no landing here.
    if (dock < 0) return false;
    const iPoint dockCell = harbor.GetShipPos(static_cast<uint8_t>(dock));
    if (dockCell != m_Pos) {
        iMapT<signed char>& passMap = m_pOwner->PassMap();
        if (!passMap.IsValidPos(dockCell.x, dockCell.y)) return false;
        bool found = false;
        {
            // The dock cell counts as water during the search, whatever the pass map holds for it.
            const ScopedPassValue water(passMap, dockCell, PASS_OPEN_WATER);
            found = finder.FindPathForShip(m_Pos, dockCell, path, exitMask, entryMask) == 1;
        }
        if (!found) {
            // Clears what the failed search may have left, so the caller gets a path without
            // steps.
            path.Reset(m_Pos);
            return false;
        }
        path.Last().action = PATH_ACT_MOVE;
    }
    // Added by hand because the ship search ends at the dock; going ashore costs a water step.
    path.AppendStep({harbor.Pos().x, harbor.Pos().y, SURF_MOVE_COST[SURF_WATER], PATH_ACT_ENTER});
    m_nextStepTarget = m_Pos;
    return true;
}

// The reverse of the landing: walk to the harbour, unless the hero is already in it, then add one
// step onto the ship. Only the walk is searched for, so the ship's cell needs no change in the
// pass map.
bool iHero::MakeHarborBoarding(iPath& path, iVisCnst_Harbor& harbor, const iPoint& shipCell, iPathFinder& finder,
                               uint8_t exitMask) {
    const iPoint& harborPos = harbor.Pos();
    if (m_Pos != harborPos) {
        iMapT<signed char>& passMap = m_pOwner->PassMap();
        if (!passMap.IsValidPos(harborPos.x, harborPos.y)) return false;
        // Asked for the harbour's cell rather than the ship's, since the walk has to enter it from
        // the directions the harbour allows.
        const PathTarget t2 = GetTarget(static_cast<int16_t>(harborPos.x), static_cast<int16_t>(harborPos.y), false);
        const signed char value = passMap.GetAt(harborPos.x, harborPos.y);
        bool found = false;
        {
            const ScopedPassValue cost(passMap, harborPos, value == PASS_OBJECT ? kObjectCellCost : value);
            found = finder.FindPath(m_Pos, harborPos, path, exitMask, t2.entryMask, false) == 1;
        }
        if (!found) {
            path.Reset(m_Pos);
            return false;
        }
    }
    path.AppendStep({shipCell.x, shipCell.y, SURF_MOVE_COST[SURF_WATER], PATH_ACT_BOARD});
    m_nextStepTarget = m_Pos;
    return true;
}

// Keeps its own copy of the path and puts the next-step target back to the hero's cell, so no
// target from an earlier path remains.
void iHero::SetPath(const iPath& path) {
    m_path = path;
    m_nextStepTarget = m_Pos;
}

void iHero::ResetPath() {
    m_path.Reset(m_Pos);
}

// True when no cell within two of the hero can be headed for with the moves left. Each trial goes
// through MakePath, with its effects on the pass map and m_nextStepTarget, but m_path is kept. A
// moving hero is never exhausted.
bool iHero::Exhausted() {
    if (m_bMoving) return false;
    const iGameWorld& world = Game().World();
    for (int32_t dx = -2; dx <= 2; ++dx) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            const int32_t x = m_Pos.x + dx;
            const int32_t y = m_Pos.y + dy;
            // The hero's own cell has to be skipped: MakePath would activate the construction
            // there instead of planning a path.
            if ((dx == 0 && dy == 0) || !world.IsValidPos(x, y)) continue;
            iPath trial(m_Pos);
            // Only the first step has to be affordable, not the whole route. The empty test comes
            // before First(), as a path without steps has no first cost.
            if (MakePath(trial, static_cast<int16_t>(x), static_cast<int16_t>(y)) && !trial.IsEmpty() &&
                m_moves >= trial.First().cost)
                return false;
        }
    }
    return true;
}
